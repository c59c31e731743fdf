/*
 * Decides which lot buttons and price cells are open and works out net weights, prices and yields,
 * with no database access and no state kept between calls. The caller gathers the focused lot or
 * row into plain values and applies the answer itself. In the button rules an unset optional means
 * "leave as it is", so a branch sets just what it decides. Amounts are rounded half to even, while
 * the net-weight functions return unrounded figures.
 */
#include "regraslote.h"

#include "platform/db/numeric.h"

#include <QVariant>

#include <cmath>

namespace purchase_orders::lotes {

using platform::db::roundHalfEven;

BotoesLote botoesDoLote(const LoteFocado &lote)
{
    BotoesLote b;
    if (!lote.existe) {
        b.alteraPrecos = b.geraPesagem = b.romaneio = b.reclassifica = b.liberaFaturamento = b.comissao = false;
        return b;
    }
    if (lote.acertoEncerrado) {
        b.alteraPrecos = b.geraPesagem = b.reclassifica = b.liberaFaturamento = b.comissao = false;
        b.romaneio = b.imprimeAcerto = true;
        return b;
    }
    // A closed lot, or any lot of a live order, can be released; an open carcass lot falls to the
    // last branch and cannot.
    if (lote.encerrado || !lote.pesoMorto) {
        if (!lote.liberado) {
            b.alteraPrecos = b.liberaFaturamento = b.comissao = true;
            b.liberaAvanca = true;
            b.liberadoFaturamento = true;
        } else {
            b.alteraPrecos = b.comissao = false;
            if (lote.temAcerto) {
                b.liberaFaturamento = false;
            } else {
                // Released but not settled: the button stays enabled and turns into the undo of
                // the release.
                b.liberaFaturamento = true;
                b.liberaAvanca = false;
                b.liberadoFaturamento = false;
            }
        }
    } else {
        b.alteraPrecos = b.liberaFaturamento = b.comissao = false;
    }
    // reclassifica stays unset on this path, so that button keeps its state.
    b.geraPesagem = b.romaneio = b.imprimeAcerto = true;
    return b;
}

double unitarioCalculado(double original, double descontoPercentual, const QString &tipoBonus, double valorBonus)
{
    const double bonus = tipoBonus == QLatin1String("V") ? valorBonus : original * valorBonus / 100;
    // 200 with 1.5 % discount and a 2 % bonus gives 200 - 3.00 + 4.00 = 201.00.
    return original - roundHalfEven(original * descontoPercentual / 100, 2) + roundHalfEven(bonus, 2);
}

double totalPreco(double pesoLiquido, double unitario, bool arroba)
{
    // Rounded once, after the division: 300 kg at 250 per arroba is 75000 / 15 = 5000.00.
    return roundHalfEven(arroba ? pesoLiquido * unitario / 15 : pesoLiquido * unitario, 2);
}

double pesoLiquidoVivo(double peso, double descontoEfetuado, double aproveitamento, double descontoPeso)
{
    // 10000 kg, 2 % discount, 50 % yield and 30 kg off: 9800 * 0.5 - 30 = 4870.
    return (peso - peso * descontoEfetuado / 100) * aproveitamento / 100 - descontoPeso;
}

double pesoLiquidoGradeVivo(double peso, double descontoEfetuado, double descontoTipificacao, double descontoPeso)
{
    const double d = descontoEfetuado > 0 ? descontoEfetuado : (descontoTipificacao > 0 ? descontoTipificacao : 0);
    return peso - peso * d / 100 - descontoPeso;
}

double pesoLiquidoCarcaca(double pesoCarcacas, double descontoEfetuado, double descontoPeso)
{
    double liquido = pesoCarcacas;
    if (descontoEfetuado != 0)
        liquido -= pesoCarcacas * descontoEfetuado / 100;
    return liquido - descontoPeso;
}

double aliquotaFunruralPreco(std::optional<double> aliquotaDeterminada)
{
    return aliquotaDeterminada ? *aliquotaDeterminada / 100 : 0.023;
}

ColunasEditaveis colunasEditaveis(const ContextoColunas &c, bool relogin)
{
    ColunasEditaveis e;
    const bool vivo = !c.pesoMorto;
    const bool linhaViva = vivo && c.linhaViva;
    const bool q1 = c.validarCotaOc == 1 && c.utilizaLiberacaoPreco == 0;
    const bool cd0 = c.controleDesconto == 0;

    if (relogin) {
        e.especiePauta = e.especieNota = true;
    } else {
        e.especiePauta = c.pesoMorto ? !c.liberado : (c.linhaViva ? true : !c.liberado);
        e.especieNota = c.pesoMorto ? !c.liberado : true;
    }
    e.descontoEfetuado = cd0 && !(linhaViva && c.condenada);
    e.quantidadeAcerto = !(linhaViva && c.condenada);
    e.funrural = true;
    e.pesoBruto = linhaViva && !c.pesagemItemRecebimento;
    e.classificacao = linhaViva && !c.condenada;
    e.tipificacao = e.classificacao;
    e.quantidade = relogin ? linhaViva && !c.condenada
                           : linhaViva && !c.pesagemItemRecebimento && !c.condenada;
    if (vivo) {
        if (q1)
            e.unitario = false;
        else if (c.validarCotaOc != 2)
            e.unitario = cd0;
        else
            e.unitario = relogin ? c.permiteAlterarPrecos && cd0 : false;
    } else if (relogin) {
        // The lot flag opens even when q1 keeps the price closed; a later row change tests q1
        // again beside that flag.
        if (c.permiteAlterarPrecos && cd0) {
            e.unitario = !q1;
            e.permiteAlterarPrecosLote = true;
        } else {
            e.unitario = false;
            e.permiteAlterarPrecosLote = false;
        }
    } else {
        e.unitario = c.permiteAlterarPrecosLote && !q1 && c.validarCotaOc != 2;
    }
    // Must stay last, as it closes cells that the rules above may have opened.
    if (vivo && c.segmentarAcertoVivoDestino) {
        e.tipificacao = e.quantidade = e.pesoBruto = false;
    }
    return e;
}

NegociacaoLote calculaNegociacaoLote(double pesoFazenda, double descontoQuilos, double pesoAbate)
{
    NegociacaoLote n;
    n.pesoFazendaLiquido = pesoFazenda > 0 ? pesoFazenda - descontoQuilos : 0;
    // 10000 kg less 200 kg leaves 9800; 5000 kg slaughtered yields 51.02 %. Without both weights
    // the yield stays 0.
    if (pesoFazenda > 0 && pesoAbate > 0 && n.pesoFazendaLiquido != 0)
        n.rendimento = roundHalfEven(pesoAbate / n.pesoFazendaLiquido * 100, 2);
    return n;
}

namespace {
bool mudou(const QVariant &a, const QVariant &b)
{
    if (a.isNull() != b.isNull())
        return true;
    if (a.isNull())
        return false;
    // Compared at four decimals, so 52.10001 equals 52.1 but 52.1001 does not. Null against 0 was
    // already a change above.
    return std::llround(a.toDouble() * 10000) != std::llround(b.toDouble() * 10000);
}
} // namespace

bool negociacaoAlterada(const QVariant &pesoAntes, const QVariant &pesoDepois, const QVariant &rendimentoAntes,
                        const QVariant &rendimentoDepois)
{
    return mudou(pesoAntes, pesoDepois) || mudou(rendimentoAntes, rendimentoDepois);
}

} // namespace purchase_orders::lotes
