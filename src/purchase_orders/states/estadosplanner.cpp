// The planner's bottom buttons: close, cancel, calculate and approve the
// current order, or undo them. Every check and question comes before the
// routine; the routine runs in one transaction; the planner then shows the
// order as the database holds it.
#include "estadosplanner.h"

#include "U_LoginOrdemCompra.h"
#include "U_OrdemCompra.h"
#include "justificativas.h"
#include "pdfordem.h"

#include "database.h"
#include "globalroutines.h"
#include "historicoaprovacao.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/modalrunner.h"

namespace purchase_orders {

using platform::db::Query;
using platform::ui::Messages;

namespace {

// Only a Yes counts; another way of closing the question is taken as a refusal.
bool confirma(OperacaoOrdem operacao, QWidget *parent)
{
    return Messages::confirmation(confirmacao(operacao), platform::ui::MessageButtons::YesNo, parent)
           == platform::ui::mrYes;
}

// Gives a single boolean: true when a cattle receipt or a producer's invoice points at the order,
// false when neither does.
bool temRecebimentoOuNota(double ordem)
{
    return framework::DataBase()
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM xarvo_pec.recebimento_gado WHERE id_ordem_compra_gado = $1)"
                               "    OR EXISTS (SELECT 1 FROM xarvo_pec.nota_fiscal_produtor"
                               "                WHERE id_ordem_compra_gado = $1)"),
                {ordem})
        .toBool();
}

} // namespace

// Runs the checks and questions of one button and returns the request ready for executaOperacao,
// or nothing when there is no current row, a check refuses or the user backs out. The planner and
// the order editor both call it, so pai tells which window the messages belong to.
std::optional<OperacaoPreparada> TF_OrdemCompra::preparaOperacao(TipoOperacao tipo, QWidget *pai)
{
    Query &linha = *MainTable;
    if (!linha.isActive() || linha.currentRow() < 0)
        return std::nullopt;
    const QVariant numero = linha.fieldByName(QStringLiteral("Número Ordem Compra")).value();
    const double ordem = numero.toDouble();
    const int empresa = linha.fieldByName(QStringLiteral("Empresa")).value().toInt();
    // The state as stored now: another session may have moved the order.
    const OperacaoOrdem operacao = direcao(tipo, situacao_ordem_compra(ordem));
    // pedido refers to the request inside preparo, so a justification put in it below leaves with
    // the returned object.
    OperacaoPreparada preparo{{operacao, ordem, empresa, {}}, {}};
    PedidoOperacao &pedido = preparo.pedido;

    switch (operacao) {
    case OperacaoOrdem::Fechar:
    case OperacaoOrdem::DesfazerFechar: {
        // Checked only when a close is being undone, and before the user is asked.
        if (operacao == OperacaoOrdem::DesfazerFechar && !ValidaPlanejamentos(numero))
            return std::nullopt;
        // With no parameter row the setting counts as off.
        const bool alcada = !m_parametros->isEmpty()
                            && m_parametros->fieldByName(QStringLiteral("ATIVA_ALCADA_COMPRA")).asInteger() == 1;
        // No return value is looked at, so this check can stop the operation only by throwing.
        validaFormaPagamento(ordem, empresa, alcada);
        if (!confirma(operacao, pai))
            return std::nullopt;
        if (operacao == OperacaoOrdem::Fechar) {
            if (const auto recusa = recusaFormasPagamento(framework::DataBase(), ordem)) {
                Messages::error(*recusa, pai);
                return std::nullopt;
            }
            // A missing parameter row gives 0 for both settings.
            if (const auto recusa = ValidaNumeroMonitoramento(
                    m_parametroCompra->isEmpty() ? 0
                        : m_parametroCompra->fieldByName(QStringLiteral("UTILIZA_INTEGRACAO_NICEPLANET")).asInteger(),
                    m_parametroCompra->isEmpty() ? 0
                        : m_parametroCompra->fieldByName(QStringLiteral("OBRIGAT_NUMERO_MONITORAMENTO")).asInteger(),
                    linha.fieldByName(QStringLiteral("NUMERO_MONITORAMENTO_TAC")).asString())) {
                Messages::warning(*recusa, pai);
                return std::nullopt;
            }
            if (!validarParametrizacaoAprovacaoPrecoAcimaTabela(empresa))
                return std::nullopt;
            // The user is asked for a text only when exigeJustificativaPreco says so; giving none
            // stops the close.
            if (exigeJustificativaPreco(framework::DataBase(), ordem)) {
                const auto texto = pedeJustificativaPreco(pai);
                if (!texto)
                    return std::nullopt;
                pedido.justificativa = *texto;
            }
            // Read now: a failed read inside the close's transaction would end it.
            const QImage logo = logoEmpresa();
            // Runs after this function has returned, so the order and the logo are captured by
            // value and the session is the one handed in at that time. The other operations leave
            // completa empty.
            preparo.completa = [ordem, logo](platform::db::Session &s) { documentosFechamento(s, ordem, logo); };
        }
        break;
    }
    case OperacaoOrdem::Cancelar: {
        // Tested before the question, so the user is not asked to confirm a cancel that would then
        // be refused.
        if (temRecebimentoOuNota(ordem)) {
            Messages::information(
                QStringLiteral("Atenção! Existe Recebimento Gado e/ou Nota Fiscal do Produtor lançados para esta Ordem "
                               "de Compra,antes de Cancelar a Ordem de Compra é necessário que o Recebimento e/ou Notas "
                               "Fiscais sejam excluídos!"),
                pai);
            return std::nullopt;
        }
        if (!confirma(operacao, pai))
            return std::nullopt;
        const auto texto = pedeJustificativaCancelamento(
            linha.fieldByName(QStringLiteral("JUSTIFICATIVA_CANCELAMENTO")).asString(), pai);
        if (!texto)
            return std::nullopt;
        pedido.justificativa = *texto;
        break;
    }
    case OperacaoOrdem::Aprovar:
    case OperacaoOrdem::DesfazerAprovar: {
        // Approving and undoing an approval both ask for a login, even though a user is already
        // known. The name that logged in must match m_usuario, in any letter case, and
        // podeAprovar() must hold as well, so logging in as someone else is turned down.
        TF_LoginOrdemCompra login(pai);
        platform::ui::ModalRunner::run(login);
        if (!login.conectou) {
            Messages::warning(QStringLiteral("Usuário e Senha não conferem!"), pai);
            return std::nullopt;
        }
        if (login.current_user.compare(m_usuario, Qt::CaseInsensitive) != 0 || !podeAprovar()) {
            Messages::warning(QStringLiteral("Usuário sem permissão para esta operação!"), pai);
            return std::nullopt;
        }
        if (!confirma(operacao, pai))
            return std::nullopt;
        break;
    }
    // Operations without a case of their own need nothing but the question.
    default:
        if (!confirma(operacao, pai))
            return std::nullopt;
        break;
    }
    return preparo;
}

// Prepares the request, runs it and shows the order again. The same two refresh calls follow
// success and failure, so rows and buttons are renewed even when the routine throws, and the error
// then goes on to the caller.
void TF_OrdemCompra::operacaoEstado(TipoOperacao tipo)
{
    const auto preparo = preparaOperacao(tipo, this);
    if (!preparo)
        return;
    // Taken from the request, so the refresh asks for the order acted on, whichever row is current
    // by then.
    const QVariant numero = preparo->pedido.ordem;
    try {
        executaOperacao(framework::DataBase(), preparo->pedido, EnviaWebhookOrdemCompra, preparo->completa);
    } catch (...) {
        // The order as the database holds it, then the error.
        releOrdens(numero);
        AtivaBotoes(*MainTable);
        throw;
    }
    releOrdens(numero);
    AtivaBotoes(*MainTable);
}

} // namespace purchase_orders
