/*
 * Turns an order's state and the user's rights into a list of which editor controls are on, off or
 * left alone, with no access to widgets or the database. The branch of the order's state fills the
 * result first. The approval lock then runs over that same result and overwrites what the branch
 * gave, so it has to stay after the table. An optional that neither step sets remains empty, which
 * tells the caller to leave that control alone.
 */
#include "botoesdetalhe.h"

namespace purchase_orders {

namespace {

const QString kFecha = QStringLiteral("Fecha Ordem Compra");
const QString kCancela = QStringLiteral("Cancela Aprovação");
const QString kAprova = QStringLiteral("Aprova Ordem Compra");

EstadoBotao botao(std::optional<bool> habilitado, bool desfazer, const QString &dica)
{
    return EstadoBotao{habilitado, desfazer, dica};
}

// Shared by Pendente and by a Fechada order with a positive idModificaOc. pagamentoEditavel is not
// part of it: Pendente sets that itself, while the other branch leaves it empty.
void itensLivres(RegrasBotoesDetalhe &r)
{
    r.itemInclui = r.itemAltera = r.itemExclui = true;
    r.precoNegociadoEditavel = true;
    r.alteraPrecoNegociado = true;
    r.pagamentoIncluiExclui = true;
}

} // namespace

RegrasBotoesDetalhe regrasBotoesDetalhe(const EntradaBotoesDetalhe &e)
{
    RegrasBotoesDetalhe r;
    const QString &s = e.situacao;
    // An empty id and an id of 0 are different cases: empty takes the first Fechada branch, above
    // 0 the second. With 0 or less neither matches, and such an order gets just what the approval
    // lock sets.
    const bool modificacao = e.idModificaOc && *e.idModificaOc > 0;

    if (s == Situacao::Pendente) {
        r.fechar = botao(true, false, kFecha);
        r.cancelar = botao(true, false, kCancela);
        r.aprovar = botao(false, false, kAprova);
        r.descontoInclui = r.descontoAltera = true;
        r.mercadoFuturo = true;
        itensLivres(r);
        r.pagamentoEditavel = true;
    } else if (s == Situacao::Fechada && !e.idModificaOc) {
        // The second argument marks the button as the undo of its action, so the same button
        // closes an order and reopens it.
        r.fechar = botao(true, true, QStringLiteral("Desfazer fechamento"));
        r.cancelar = botao(e.podeCancelar, false, kCancela);
        r.aprovar = botao(e.podeAprovar, false, kAprova);
        r.modificar = false;
        r.descontoInclui = r.descontoAltera = e.podeAlterarDesconto;
        r.mercadoFuturo = false;
    } else if (s == Situacao::Fechada && modificacao) {
        r.fechar = botao(false, false, QStringLiteral("Desfazer fechamento"));
        r.cancelar = botao(e.podeCancelar, false, kCancela);
        r.aprovar = botao(e.podeAprovar, false, kAprova);
        r.modificar = false;
        r.descontoInclui = r.descontoAltera = e.podeAlterarDesconto;
        r.mercadoFuturo = false;
        itensLivres(r);
    } else if (s == Situacao::Cancelada) {
        r.fechar = botao(false, false, kFecha);
        r.cancelar = botao(true, true, QStringLiteral("Desfazer cancelamento"));
        r.aprovar = botao(false, false, kAprova);
        r.modificar = false;
        r.descontoInclui = r.descontoAltera = true;
        r.mercadoFuturo = false;
    } else if (s == Situacao::Calculada) {
        r.fechar = botao(false, false, kFecha);
        r.cancelar = botao(false, false, kCancela);
        r.aprovar = botao(false, false, kAprova);
        r.modificar = false;
        r.descontoInclui = r.descontoAltera = true;
        r.mercadoFuturo = false;
    } else if (s == Situacao::Aprovada) {
        r.fechar = botao(false, false, kFecha);
        r.cancelar = botao(e.podeCancelar, false, kCancela);
        r.aprovar = botao(e.podeAprovar, true, QStringLiteral("Desfazer aprovação"));
        r.modificar = true;
        r.descontoInclui = r.descontoAltera = e.podeAlterarDesconto;
        r.mercadoFuturo = false;
    } else if (s == Situacao::Recebida) {
        r.fechar = botao(false, false, kFecha);
        r.cancelar = botao(false, false, kCancela);
        r.aprovar = botao(false, false, kAprova);
        r.modificar = true;
        r.descontoInclui = r.descontoAltera = e.podeAlterarDesconto;
        r.mercadoFuturo = false;
        // Changing and removing items is open here, but it lasts only while the company's approval
        // rule is off: the lock below sets both back to false.
        r.itemInclui = e.habilitaBotaoInclui;
        r.precoNegociadoEditavel = false;
        r.alteraPrecoNegociado = false;
        r.itemAltera = r.itemExclui = true;
    }

    // An order under approval: its parties and items are fixed.
    const bool sobAprovacao = s == Situacao::Aprovada || s == Situacao::Recebida || s == Situacao::Fechada;
    if (e.aprovacaoOrdemCompra && sobAprovacao) {
        r.itemInclui = e.habilitaBotaoInclui;
        r.precoNegociadoEditavel = false;
        r.alteraPrecoNegociado = false;
        r.itemAltera = r.itemExclui = false;
        r.partes = false;
        if (s == Situacao::Recebida || s == Situacao::Aprovada)
            r.pagamentoIncluiExclui = false;
        r.datas = false;
        r.pagamentoEditavel = false;
        // This choice has the last word on payments, whatever the table or the lines above
        // decided. Negotiation and payments open together or close together, and the blocked case
        // opens the dates.
        if (!e.bloqueiaNegociacaoAprovada) {
            r.negociacao = true;
            r.pagamentoIncluiExclui = true;
            r.pagamentoEditavel = true;
        } else {
            r.negociacao = false;
            r.pagamentoIncluiExclui = false;
            r.pagamentoEditavel = false;
            r.datas = true;
        }
    }
    return r;
}

} // namespace purchase_orders
