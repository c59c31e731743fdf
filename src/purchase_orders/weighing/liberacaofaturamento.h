#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace platform::db {
class Query;
class Session;
}

namespace purchase_orders::weighing {

// What the release of a lot for billing needs of the order editor.
struct ContextoLiberacao {
    QVariant idLote;
    QVariant idOrdem;              // "Número Ordem Compra"
    int empresaLinha = 0;          // company of the planner's production line
    QDate dataAbate;               // the order's "Data Abate"
    int pesoMorto = 1;             // the order's "Peso Morto": 1 carcass, 0 live
    bool comissaoVisivel = false;  // the commission edit is shown
    QVariant valorComissao;        // the order's "Valor_Comissao"
    int controleDesconto = 0;      // CONTROLE_DESCONTO of the line's company
    // The lot's prices with the user's pending edits (may be null): a row
    // being typed is posted without its after-post (so not written), and
    // the pending rows are applied inside the release's transaction, before
    // its checks; a refusal rolls them back and leaves them pending in the
    // data set.
    platform::db::Query *precosLote = nullptr;
    // The quota check (ValidaCotaOrdemCompra); it throws Abort on refusal.
    std::function<void()> validaCota;
    // What a quota refusal writes for good (the order's items waiting for a
    // price release), run after the release's transaction was rolled back.
    std::function<void()> aposRecusaCota;
    // The checks of the lot list; the ones below when not given.
    std::function<bool()> verificaCurralNaoAlocado;   // true: pens reported (told)
    std::function<bool()> validaLoteEncerrado;        // false: refused (told)
};

enum class ResultadoLiberacao { Liberado, Desfeito, Desistiu };

// The release (`liberado_faturamento` True): the pens and the closing, the
// confirmation, then in one transaction the pending price edits, the
// discount, price, species, quantity, commission and quota checks and the
// release routine, committed. A refusal is a warning "Atenção" and Abort,
// with the database as it was.
ResultadoLiberacao liberaFaturamento(const ContextoLiberacao &contexto, QWidget *parent = nullptr);

// The undo of a release, confirmed, in its own transaction.
ResultadoLiberacao desfazLiberacaoFaturamento(const ContextoLiberacao &contexto, QWidget *parent = nullptr);

// What the order editor does around a release or an undo: the lot's price
// and negotiation locks after a release (login flag cleared, classification
// grid locked, "Altera Preços do Lote" off, the undo glyph and hint, the
// lot list re-read, the commission locked), the reverse after an undo, and
// the receiving-link buttons refreshed at the end of either (also after a No).
struct EfeitosLiberacao {
    std::function<void()> liberado;
    std::function<void()> desfeito;
    std::function<void()> aoFinal;
};

// The handler of the release button: releases when `liberar` (the editor's
// `liberado_faturamento`) is true, else undoes the release;
// `vLiberandoFaturamento` is true for the whole handler, also when a
// refusal aborts it.
void b_LiberaFaturamentoClick(bool liberar, const ContextoLiberacao &contexto, const EfeitosLiberacao &efeitos,
                              bool &vLiberandoFaturamento, QWidget *parent = nullptr);

// The first reason the stored rows of a lot refuse its release (checks 4 to
// 8), as its message; nothing when they pass.
std::optional<QString> recusaLiberacao(platform::db::Session &db, const ContextoLiberacao &contexto);

// Pens of the order's receivings slaughtered that day and allocated to no
// lot: shown in a warning, true when there are any.
bool VerificaCurralNaoAlocado(const QVariant &idOrdemCompraGado, int codigoEmpresa, const QDate &dataAbate,
                              QWidget *parent = nullptr);
// Whether the lot was closed at slaughter; a warning and false when not.
bool ValidaLoteEncerrado(const QVariant &idLoteAbate, QWidget *parent = nullptr);

} // namespace purchase_orders::weighing
