#pragma once

#include "platform/db/updatesql.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform::db {
class Query;
}

namespace purchase_orders {

// The instalments of an order ("Q_Forma_Pagamento"), parameters
// ID_ORDEM_COMPRA_GADO and CODIGO_EMPRESA, and their statements.
QStringList formaPagamentoSql();
platform::db::UpdateSql formaPagamentoUpdateSql();

void Q_Forma_PagamentoAfterOpen(platform::db::Query &parcelas);
// Defaults of a new instalment of the order.
void Q_Forma_PagamentoAfterInsert(platform::db::Query &parcelas, const QVariant &ordem);

// "OK" when the available cash covers the instalment, else "Excedido"
// (compared in whole cents).
QString statusCaixa(double valorParcela, double caixaDisponivel);

// The "Percentual" label of a row: "> 100" above 100.
bool percentualExcedido(double percentual);

// What the instalment rules need of the order and the company.
struct ContextoPagamento {
    platform::db::Query *ordem = nullptr;   // the planner's order row
    int empresaLinha = 0;                   // company of the planner's production line
    bool ativaAlcadaCompra = false;         // ATIVA_ALCADA_COMPRA = 1
    int validarCotaOc = 0;
    int informarPrecoTabelaOc = 0;
    QVariant empenhoTransferencia;          // EMPENHO_TRANSFERENCIA of the company
    bool atualizandoSituacao = false;       // a state operation is writing the order
    QVariant loteAtual;                     // ID_LOTE_ABATE of the editor's current lot (null: none)
};

// CalculaParcelaFormaPagamento: the day's available cash, the instalment's
// value (percentage of the order value) and its cash status, while the
// instalment is being edited.
void CalculaParcelaFormaPagamento(platform::db::Query &parcelas, const ContextoPagamento &contexto);

// Fills the instalment from a payment form (code typed or chosen): code,
// description, kind and days; the due date unless it is kept (it had one and
// the days did not change). With the daily purchase limit the due date is
// the company's working day on or after slaughter date + days.
void AplicaFormaPagamento(platform::db::Query &parcelas, const QVariant &codigo, const ContextoPagamento &contexto);

// Fills the title species by its code; refuses ("Atenção, Espécie é um
// campo necessário") when it does not exist.
void AplicaEspecieTitulo(platform::db::Query &parcelas, const QString &codigo);

// The checks before an instalment is posted (a refusal shows its message and
// aborts). The percentage limit adds the new value to the order's other
// stored instalments, summed by the server.
void Q_Forma_PagamentoBeforePost(platform::db::Query &parcelas, const ContextoPagamento &contexto);

// The payment forms the order may use (a search statement): every form, or
// with negotiated prices and payment days only those with at least that
// many days.
QString formasPagamentoPesquisaSql(const ContextoPagamento &contexto);

} // namespace purchase_orders
