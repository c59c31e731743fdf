#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace platform::db {
class Query;
}

namespace purchase_orders {

// What the checks need to know of the order editor, when one is open, and
// what they leave for the save to do.
struct ContextoChecagem {
    // A state operation is writing the state: no checks.
    bool atualizandoSituacao = false;
    // The editor is showing the row.
    bool editorAberto = false;
    // The row is being saved under a modification request.
    bool modifica = false;
    // Focuses a control of the editor by its name (a failure is ignored).
    std::function<void(const QString &controle)> foca;
    // Writes the checks accepted that belong to the save: they run in the
    // save's transaction, after the row is written (the saver runs and
    // clears them; a refused save drops them).
    std::vector<std::function<void()>> aposGravar;
};

// The checks before an order row is posted (from the planner's drag, the
// editor or a state operation). A refusal shows its message and aborts the
// post silently (platform::ui::Abort), leaving the row in edit with its
// values. The planner position and the item text of the row are set here.
void MainTableBeforePost(platform::db::Query &mainTable, ContextoChecagem &contexto);

// True when the property belongs to the producer; otherwise shows
// "ATENÇÃO! A proriedade rural informada não pertence a este produtor." and
// returns false.
bool ValidaPropriedade(double idPropriedade, double idProprietario);

// True when a slaughter lot of the order has a closing date.
bool VerificaExisteEscalaAbate(const QVariant &ordem);
// True when a lot of the order has a carcass weighing released for entry.
bool VerificaExisteAbate(const QVariant &ordem);
// True when the order has no settlement.
bool ValidaSeExistenciaAcerto(const QVariant &ordem);
// True when a receipt of the order still carries the stored property and owner.
bool ValidaNecessidadeAtualizaRecebimento(const QVariant &ordem, const QVariant &propriedade,
                                          const QVariant &proprietario);
// True when an entry invoice refers to the order.
bool ValidaNecessidadeAtualizaNotaFiscal(const QVariant &ordem);
// False for slaughter by another party ('T') of a producer without a
// warehouse of stock held on the producer's behalf.
bool validarOCTerceiro(const QString &tipoAbate, const QVariant &codigoPecuarista);
// The payment terms before closing: 100 % and, with the daily purchase
// limit, no instalment above the cash of its day. Aborts after its message.
void validaFormaPagamento(double idOrdemCompra, int codigoEmpresa, bool ativaAlcadaCompra);
// False (after its message) when a transport plan of the order is finished.
bool ValidaPlanejamentos(const QVariant &ordem);
// False (after its message) when automatic approval of prices within the
// tolerance is on without the approval of orders.
bool validarParametrizacaoAprovacaoPrecoAcimaTabela(int codigoEmpresa);
// False (after its message) when an origin that demands signature checks is
// given to an order with a receipt whose documents were not accepted.
bool ValidaProcedenciaAssinatura(platform::db::Query &ordemCompra);

} // namespace purchase_orders
