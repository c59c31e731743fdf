#pragma once

#include "platform/db/updatesql.h"

#include <QStringList>
#include <QVariant>

namespace platform::db {
class Session;
}

namespace purchase_orders {

// The discount rows an order carries (parameter ID_ORDEM_COMPRA_GADO), with
// the descriptions of their company, classification, species, typification
// and quality. Only the percentage is ever changed.
QStringList sqlTabelaDescontoOrdem();
platform::db::UpdateSql updateSqlTabelaDescontoOrdem();

// The company tables matching a filter (0 = any) that the order does not
// carry yet, for the copy dialog. Parameters CODIGO_EMPRESA,
// ID_ESPECIE_GADO, ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO,
// ID_QUALIDADE_CARCACA, ID_ORDEM_COMPRA_GADO.
QStringList sqlConsultaFiltro();

// Copies every company table of the species that the order does not carry
// yet; the number of rows copied. No commit of its own: the caller's
// transaction (the item save) holds the copies.
int InsereTabelaDescontoEspecie(platform::db::Session &db, const QVariant &CodigoEmpresa, const QVariant &IdEspecieGado,
                                const QVariant &IdOrdemCompra);

// Removes the order's rows of the species' company tables unless another
// item of the order (not IdItem) has the species; the rows removed.
int ExcluiTabelaDescontoEspecie(platform::db::Session &db, const QVariant &CodigoEmpresa, const QVariant &IdEspecieGado,
                                const QVariant &IdOrdemCompra, const QVariant &IdItem);

// Copies one company table into the order with its percentage.
void copiaTabelaDesconto(platform::db::Session &db, const QVariant &idTabela, const QVariant &percentual,
                         const QVariant &ordem);

// Whether the order's first slaughter lot has been released for billing
// (the discount tables are closed then).
bool primeiroLoteLiberado(platform::db::Session &db, const QVariant &ordem);

} // namespace purchase_orders
