/*
 * Fills in a planner order row that has just been inserted and clears the requests that hang on an
 * order about to be deleted. The insert part only sets fields and posts nothing, so the caller
 * still has to save the row. The order number is drawn first because the day's position is worked
 * out against it. The delete part must run while the row is still current, since it reads the
 * number from the row.
 */
#include "ordemcomprarecord.h"

#include "ordemcomprasql.h"
#include "situacaoordem.h"

#include "database.h"
#include "globalroutines.h"

#include "platform/db/query.h"
#include "platform/db/session.h"

#include <QDateTime>

using platform::db::Query;

namespace purchase_orders {

void MainTableAfterInsert(Query &mainTable, int empresa, int linha)
{
    const double numero = framework::ProximoSequencial(QStringLiteral("XARVO_PEC.SQ_ORDEM_COMPRA_GADO"));
    // Both fields show the same key; the insert statement takes it from "Número Ordem Compra".
    mainTable.fieldByName(QStringLiteral("Número Ordem Compra")).setValue(numero);
    mainTable.fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(numero);
    mainTable.fieldByName(QStringLiteral("Empresa")).setValue(empresa);
    mainTable.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(linha);
    // Neither field is written by the insert in ordemcomprasql.cpp; they only make the unsaved row
    // look pending.
    mainTable.fieldByName(QStringLiteral("Situação")).setValue(Situacao::Pendente);
    mainTable.fieldByName(QStringLiteral("SITUACAO")).setValue(Situacao::Pendente);

    // The server's clock dates the order, not the workstation's.
    const QDateTime hoje(framework::DataHoraServidor().date(), QTime(0, 0));
    for (const char *campo : {"Data", "DATA_EMISSAO", "Data Embarque", "Data Abate"})
        mainTable.fieldByName(QString::fromUtf8(campo)).setValue(hoje);
    mainTable.fieldByName(QStringLiteral("Comprador")).setValue(framework::RetornaUsuario());

    // Static, so built on the first call alone: values that depend on company, user or day must be
    // set outside it.
    static const std::pair<const char *, QVariant> padroes[] = {
        {"Peso Morto", 1}, {"Funrural", 0}, {"Pesar Balança", 1}, {"ALIQUOTA_FUNRURAL", 0},
        {"ALIQUOTA_ICMS", 0}, {"REDUCAO_ICMS", 0}, {"VALOR_FUNRURAL", 0}, {"VALOR_ICMS", 1},
        {"Valor Total", 0}, {"KM_FRETE", 0}, {"VALOR_TOTAL_FRETE", 0}, {"TOTAL_PAUTA", 0}, {"CABECA", 0},
        {"COMPRA_TRANSFERENCIA", 0}, {"Código Moeda", 1}, {"Tipo Frete", QStringLiteral("C")},
        {"TIPO_ABATE", QStringLiteral("P")}, {"PARTICIPA_PROGRAMA_BONUS", 0},
        {"DESCONSIDERA_DESPESA_ACESSORIA", 0}, {"RASTREADO", 0}, {"PRIORIDADE_SOLICITACAO", 0},
        {"NEGOCIACAO_MERCADO_FUTURO", 0}, {"IMPRIMIR_ETIQUETA_COURO", 0},
    };
    for (const auto &[campo, valor] : padroes)
        mainTable.fieldByName(QString::fromUtf8(campo)).setValue(valor);

    // The company's use of a validity date, which the row reads from its
    // parameters once stored: a new order shows the date to fill in too.
    mainTable.fieldByName(QStringLiteral("UTILIZA_VALIDADE_OC"))
        .setValue(framework::DataBase().scalar(
            QStringLiteral("SELECT UTILIZA_VALIDADE_OC FROM XARVO_PEC.PARAMETROS WHERE CODIGO_EMPRESA = $1"), {empresa}));

    // With three other orders on today's date for this company and line the result is 3, as
    // positions start at 0. It needs the slaughter date set above to be the same day.
    mainTable.fieldByName(QStringLiteral("CAMPO_RESOURCE")).setValue(posicaoNoDia(hoje.date(), empresa, linha, numero));
}

void MainTableBeforeDelete(Query &mainTable)
{
    const QVariant ordem = mainTable.fieldByName(QStringLiteral("Número Ordem Compra")).value();
    auto &db = framework::DataBase();
    // Keyed by the order, so all its requests go; an order without requests deletes nothing.
    db.command(QStringLiteral("DELETE FROM XARVO_PEC.MODIFICA_OC_ITEM WHERE ID_ORDEM_COMPRA_GADO = $1"), {ordem});
    db.command(QStringLiteral("DELETE FROM XARVO_PEC.MODIFICA_OC_PRAZO WHERE ID_ORDEM_COMPRA_GADO = $1"), {ordem});
    db.command(QStringLiteral("DELETE FROM XARVO_PEC.MODIFICA_OC WHERE ID_ORDEM_COMPRA_GADO = $1"), {ordem});
}

} // namespace purchase_orders
