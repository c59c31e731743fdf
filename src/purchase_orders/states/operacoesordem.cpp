/*
 * Moves a purchase order from one state to another by running a database routine, and holds the
 * checks made around such a step. A button and the order's current state pick the step through
 * direcao; rotina and argumentos turn the step into a call, and executaOperacao runs it in one
 * transaction with the caller's extra work and, for approvals, the webhook notification. The
 * commit comes last, so a failure in one of these keeps the state change from being committed
 * here.
 */
#include "operacoesordem.h"

#include "globalroutines.h"
#include "ordemcompraanimais.h"

#include "platform/db/numeric.h"
#include "platform/db/result.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

#include <stdexcept>

namespace purchase_orders {

using platform::db::Session;

// Only the state an operation leads to selects its undo. Fechar on "FE " gives DesfazerFechar
// because the text is trimmed first; Fechar on "AP" still gives Fechar, and accepting or refusing
// that is left to the database routine.
OperacaoOrdem direcao(TipoOperacao tipo, const QString &situacao)
{
    const QString s = situacao.trimmed();
    switch (tipo) {
    case TipoOperacao::Fechar:
        return s == QLatin1String("FE") ? OperacaoOrdem::DesfazerFechar : OperacaoOrdem::Fechar;
    case TipoOperacao::Cancelar:
        return s == QLatin1String("CA") ? OperacaoOrdem::DesfazerCancelar : OperacaoOrdem::Cancelar;
    case TipoOperacao::Calcular:
        return s == QLatin1String("AC") ? OperacaoOrdem::DesfazerCalcular : OperacaoOrdem::Calcular;
    case TipoOperacao::Aprovar:
        return s == QLatin1String("AP") ? OperacaoOrdem::DesfazerAprovar : OperacaoOrdem::Aprovar;
    }
    return OperacaoOrdem::Fechar;
}

QString confirmacao(OperacaoOrdem operacao)
{
    switch (operacao) {
    case OperacaoOrdem::Fechar: return QStringLiteral("Deseja fechar a ordem selecionada?");
    case OperacaoOrdem::DesfazerFechar: return QStringLiteral("Deseja desfazer o fechamento?");
    case OperacaoOrdem::Cancelar: return QStringLiteral("Deseja cancelar a ordem selecionada?");
    case OperacaoOrdem::DesfazerCancelar: return QStringLiteral("Deseja desfazer o cancelamento?");
    case OperacaoOrdem::Calcular: return QStringLiteral("Deseja calcular a ordem selecionada?");
    case OperacaoOrdem::DesfazerCalcular: return QStringLiteral("Deseja desfazer o calculo de acerto?");
    case OperacaoOrdem::Aprovar: return QStringLiteral("Deseja aprovar a ordem selecionada?");
    case OperacaoOrdem::DesfazerAprovar: return QStringLiteral("Deseja desfazer aprovação?");
    }
    return {};
}

bool eAprovacao(OperacaoOrdem operacao)
{
    return operacao == OperacaoOrdem::Aprovar || operacao == OperacaoOrdem::DesfazerAprovar;
}

QString operacaoWebhook(OperacaoOrdem operacao)
{
    // Everything but DesfazerAprovar maps to "I", so the value has meaning only for steps that
    // pass eAprovacao, as executaOperacao checks first.
    return operacao == OperacaoOrdem::DesfazerAprovar ? QStringLiteral("D") : QStringLiteral("I");
}

QString EnviaWebhookOrdemCompra(const QString &idOrdem, const QString &operacao)
{
    // A disabled resource must answer "OK", because executaOperacao takes any other text as a
    // failed notification and drops the approval.
    if (!framework::RecursoApiHabilitado(QStringLiteral("CorvantaWebhooks"), QStringLiteral("OrdemCompraAnimais")))
        return QStringLiteral("OK");
    integrations::TOrdemCompraAnimais notificacao;
    return notificacao.Post_OrdemCompraAnimais(idOrdem, operacao, QStringLiteral("N"));
}

namespace {

// The number of placeholders has to match the list argumentos builds for the same step; change the
// two together.
QString rotina(OperacaoOrdem operacao)
{
    switch (operacao) {
    case OperacaoOrdem::Fechar: return QStringLiteral("xarvo_pec.pkg_ordem_compra_gado_fechar($1, $2)");
    case OperacaoOrdem::DesfazerFechar: return QStringLiteral("xarvo_pec.pkg_ordem_compra_gado_desfazer_fechar($1)");
    case OperacaoOrdem::Cancelar: return QStringLiteral("xarvo_pec.pkg_ordem_compra_gado_cancelar($1, $2)");
    case OperacaoOrdem::DesfazerCancelar: return QStringLiteral("xarvo_pec.pkg_ordem_compra_gado_desfazer_cancelar($1)");
    case OperacaoOrdem::Calcular: return QStringLiteral("xarvo_pec.pkg_ordem_compra_gado_calcular($1, $2)");
    case OperacaoOrdem::DesfazerCalcular: return QStringLiteral("xarvo_pec.pkg_ordem_compra_gado_desfazer_calcular($1)");
    case OperacaoOrdem::Aprovar: return QStringLiteral("xarvo_pec.pkg_ordem_compra_gado_aprovar($1)");
    case OperacaoOrdem::DesfazerAprovar: return QStringLiteral("xarvo_pec.pkg_ordem_compra_gado_desfazer_aprovar($1)");
    }
    return {};
}

QVariantList argumentos(const PedidoOperacao &pedido)
{
    switch (pedido.operacao) {
    case OperacaoOrdem::Fechar:
    case OperacaoOrdem::Cancelar:
        // A blank reason goes to the routine as SQL NULL; one with text is sent as typed,
        // untrimmed.
        return {pedido.ordem, pedido.justificativa.trimmed().isEmpty() ? QVariant() : QVariant(pedido.justificativa)};
    case OperacaoOrdem::Calcular:
        return {pedido.ordem, pedido.empresa};
    default:
        return {pedido.ordem};
    }
}

} // namespace

QString executaOperacao(Session &session, const PedidoOperacao &pedido, const NotificaAprovacao &notifica,
                        const CompletaOperacao &completa)
{
    platform::db::Transaction tx(session);
    const QString situacao =
        session.scalar(QStringLiteral("SELECT ") + rotina(pedido.operacao), argumentos(pedido)).toString();
    // Runs before the webhook, so an exception here leaves the transaction uncommitted and the
    // webhook not called.
    if (completa)
        completa(session);
    if (eAprovacao(pedido.operacao) && notifica) {
        QString resultado;
        try {
            // The cast to qint64 writes the id in full digits: QString::number on the double
            // 1234567 would give "1.23457e+06".
            resultado = notifica(QString::number(qint64(pedido.ordem)), operacaoWebhook(pedido.operacao));
        } catch (const std::exception &e) {
            // A thrown error becomes plain text, so both ways of failing end in the single throw
            // below.
            resultado = QString::fromUtf8(e.what());
        }
        if (resultado != QLatin1String("OK"))
            throw std::runtime_error(("Erro ao comunicar com o WebHooks \r" + resultado).toStdString());
    }
    tx.commit();
    return situacao;
}

std::optional<QString> ValidaNumeroMonitoramento(int utilizaIntegracao, int obrigatorio, const QString &numero)
{
    if (utilizaIntegracao == 1 && obrigatorio == 1 && numero.trimmed().isEmpty())
        return QStringLiteral("Atenção! É necessário informar o campo \"Nº. Monitoramento TAC\" ");
    return std::nullopt;
}

std::optional<QString> recusaFormasPagamento(Session &session, double ordem)
{
    // An aggregate without GROUP BY returns one row even when nothing matches, so reading row 0 is
    // valid; COALESCE then turns the NULL sum into 0.
    const auto r = session.exec(QStringLiteral("SELECT /*PRG# 3362*/ count(*), COALESCE(sum(PORCENTAGEM), 0)"
                                               "  FROM XARVO_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA"
                                               " WHERE ID_ORDEM_COMPRA_GADO = $1"),
                                {ordem});
    if (r.value(0, 0).toInt() == 0)
        return QStringLiteral("É necessário cadastrar as Formas de Pagamento! ");
    const double soma = r.value(0, 1).toDouble();
    // Terms of 50 and 49 stop here, 50 and 51 at the next test, and 50 and 50 pass both.
    if (platform::db::compareCents(soma, 100) < 0)
        return QStringLiteral("A soma dos Percentuais das Formas de Pagamento não atingiu 100%! ");
    if (platform::db::compareCents(soma, 100) > 0)
        return QStringLiteral("A soma dos Percentuais das Formas de Pagamento ultrapassou 100%! ");
    return std::nullopt;
}

bool exigeJustificativaPreco(Session &session, double ordem)
{
    return session.scalar(QStringLiteral("SELECT xarvo_pec.pkg_ordem_compra_gado_exige_justificativa($1)"), {ordem})
        .toBool();
}

} // namespace purchase_orders
