#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace platform::db {
class Session;
}

namespace purchase_orders {

// The four buttons that move an order between its states.
enum class TipoOperacao { Fechar, Cancelar, Calcular, Aprovar };

// One step: an operation or its undo.
enum class OperacaoOrdem {
    Fechar, DesfazerFechar,
    Cancelar, DesfazerCancelar,
    Calcular, DesfazerCalcular,
    Aprovar, DesfazerAprovar,
};

// The step a button takes on an order in a state: the undo on the state the
// operation leads to ("FE", "CA", "AC", "AP"), the operation otherwise.
OperacaoOrdem direcao(TipoOperacao tipo, const QString &situacao);

// The question asked before the step ("Deseja fechar a ordem selecionada?"...).
QString confirmacao(OperacaoOrdem operacao);

// True for approve and its undo, which notify the webhook and write history.
bool eAprovacao(OperacaoOrdem operacao);

// "I" for an approval, "D" for its undo: the webhook's operation.
QString operacaoWebhook(OperacaoOrdem operacao);

// Tells the webhook of an approval; returns "OK" or the error text.
using NotificaAprovacao = std::function<QString(const QString &idOrdem, const QString &operacao)>;

// The webhook notification of the installation: nothing to do ("OK") when
// the resource "OrdemCompraAnimais" of "CorvantaWebhooks" is not enabled;
// otherwise posts the order through the notification module.
QString EnviaWebhookOrdemCompra(const QString &idOrdem, const QString &operacao);

struct PedidoOperacao {
    OperacaoOrdem operacao;
    double ordem = 0;
    int empresa = 0;
    // Close: the price justification; cancel: the reason.
    QString justificativa;
};

// What runs after the routine, in its transaction, before the commit (the
// documents of a close); a failure keeps nothing of the step.
using CompletaOperacao = std::function<void(platform::db::Session &)>;

// Runs the step's routine in the session's transaction (one of its own when
// none is open) and returns the order's new state. An approval and its undo
// notify the webhook before the commit; a notification that fails throws
// "Erro ao comunicar com o WebHooks \r" + its text and the transaction it
// began keeps nothing. A refused step throws the routine's message
// (platform::db::DbError) and changes nothing.
QString executaOperacao(platform::db::Session &session, const PedidoOperacao &pedido,
                        const NotificaAprovacao &notifica = EnviaWebhookOrdemCompra,
                        const CompletaOperacao &completa = {});

// A step asked for and confirmed, ready to run: the routine's request and
// what runs with it in its transaction.
struct OperacaoPreparada {
    PedidoOperacao pedido;
    CompletaOperacao completa;
};

// The monitoring number before a close (ValidaNumeroMonitoramento): with
// the traceability integration on and the number compulsory, an order
// without one gives the warning to show; nothing otherwise.
std::optional<QString> ValidaNumeroMonitoramento(int utilizaIntegracao, int obrigatorio, const QString &numero);

// The payment terms before a close: the error to show when there is none
// or their percentages do not sum to 100; nothing when they do.
std::optional<QString> recusaFormasPagamento(platform::db::Session &session, double ordem);

// True when closing the order needs the justification of its prices.
bool exigeJustificativaPreco(platform::db::Session &session, double ordem);

} // namespace purchase_orders
