/*
 * Manages the discount rows that a purchase order copies from its company's discount tables. Rows
 * enter through copiaTabelaDesconto, called directly for one table or by
 * InsereTabelaDescontoEspecie for a whole species, and leave by species through
 * ExcluiTabelaDescontoEspecie. Once copied, a row has its own percentage, which
 * updateSqlTabelaDescontoOrdem changes without touching the company table. The filter query and
 * the species copy both pass over tables the order already carries, which keeps a table from being
 * offered or copied twice. primeiroLoteLiberado reports the release that closes these rows to
 * change.
 */
#include "tabeladesconto.h"

#include "platform/db/result.h"
#include "platform/db/session.h"

namespace purchase_orders {

using platform::db::Session;

// The percentage shown is the order's own copy, not the company table's. The joins are inner, so a
// row without its company, classification, species, typification or quality would drop out of the
// list. The company code is padded to two digits, 3 becoming "03 - " before the name. The row key
// ends the sort so that rows with equal descriptions keep a fixed order.
QStringList sqlTabelaDescontoOrdem()
{
    return {
        "SELECT OTD.ID_OC_TABELA_DESCONTO, OTD.ID_ORDEM_COMPRA_GADO, TD.ID_TABELA_DESCONTO, TD.CODIGO_EMPRESA,",
        "       to_char(E.CODIGO_EMPRESA, 'FM09') || ' - ' || E.RAZAO_SOCIAL AS DESC_EMPRESA,",
        "       TD.ID_CLASSIFICACAO_PESAGEM, CP.DESCRICAO AS DESC_CLASSIFICACAO_PESAGEM, CP.PESO_INICIAL, CP.PESO_FINAL,",
        "       CP.ID_ESPECIE_GADO, EG.DESCRICAO AS DESC_ESPECIE_GADO, TD.ID_TIPIFICACAO_GADO,",
        "       TG.DESCRICAO AS DESC_TIPIFICACAO_GADO, TD.ID_QUALIDADE_CARCACA, QC.DESCRICAO AS DESC_QUALIDADE_CARCACA,",
        "       OTD.PERCENTUAL_DESCONTO, OTD.DATA_ALTERACAO, OTD.USUARIO_ALTERACAO, OTD.DATA_CRIACAO, OTD.USUARIO_CRIACAO",
        "  FROM XARVO_PEC.ORDEM_COMPRA_TABELA_DESCONTO OTD",
        "  JOIN XARVO_PEC.TABELA_DESCONTO TD ON TD.ID_TABELA_DESCONTO = OTD.ID_TABELA_DESCONTO",
        "  JOIN XARVO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = TD.CODIGO_EMPRESA",
        "  JOIN XARVO_PEC.CLASSIFICACAO_PESAGEM CP ON CP.ID_CLASSIFICACAO_PESAGEM = TD.ID_CLASSIFICACAO_PESAGEM",
        "  JOIN XARVO_PEC.ESPECIE_GADO EG ON EG.ID_ESPECIE_GADO = CP.ID_ESPECIE_GADO",
        "  JOIN XARVO_PEC.TIPIFICACAO_GADO TG ON TG.ID_TIPIFICACAO_GADO = TD.ID_TIPIFICACAO_GADO",
        "  JOIN XARVO_PEC.QUALIDADE_CARCACA QC ON QC.ID_QUALIDADE_CARCACA = TD.ID_QUALIDADE_CARCACA",
        " WHERE OTD.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS integer)",
        " ORDER BY EG.DESCRICAO, CP.DESCRICAO, TG.DESCRICAO, QC.DESCRICAO, OTD.ID_OC_TABELA_DESCONTO",
    };
}

// The insert and delete statements stay unset: an edited list can change rows but has no SQL here
// to add or remove them. The time and user of the stamp come from the database, not from the row.
platform::db::UpdateSql updateSqlTabelaDescontoOrdem()
{
    platform::db::UpdateSql u;
    // Only the percentage is written; the stamp goes with it whenever it is.
    u.modifySql = QStringList{
        "UPDATE XARVO_PEC.ORDEM_COMPRA_TABELA_DESCONTO SET",
        "  PERCENTUAL_DESCONTO = :PERCENTUAL_DESCONTO,",
        "  DATA_ALTERACAO = xarvo.sysdate(),",
        "  USUARIO_ALTERACAO = upper(session_user)",
        "WHERE ID_OC_TABELA_DESCONTO = :OLD_ID_OC_TABELA_DESCONTO",
    };
    return u;
}

// A filter parameter of 0 makes its condition true for all tables, while a null makes both sides
// of the OR unknown and returns no rows, so unused filters must be sent as 0. The company has no
// such wildcard and must be a real code. With species 2 and the other filters 0, the result is
// every table of the company for species 2 that the order lacks.
QStringList sqlConsultaFiltro()
{
    return {
        "SELECT /*PRG# 8968*/ TD.*",
        "  FROM XARVO_PEC.TABELA_DESCONTO TD",
        "  JOIN XARVO_PEC.CLASSIFICACAO_PESAGEM CP ON CP.ID_CLASSIFICACAO_PESAGEM = TD.ID_CLASSIFICACAO_PESAGEM",
        " WHERE (CAST(:ID_ESPECIE_GADO AS integer) = 0 OR CP.ID_ESPECIE_GADO = CAST(:ID_ESPECIE_GADO AS integer))",
        "   AND (CAST(:ID_CLASSIFICACAO_PESAGEM AS integer) = 0",
        "        OR TD.ID_CLASSIFICACAO_PESAGEM = CAST(:ID_CLASSIFICACAO_PESAGEM AS integer))",
        "   AND (CAST(:ID_TIPIFICACAO_GADO AS integer) = 0 OR TD.ID_TIPIFICACAO_GADO = CAST(:ID_TIPIFICACAO_GADO AS integer))",
        "   AND (CAST(:ID_QUALIDADE_CARCACA AS integer) = 0",
        "        OR TD.ID_QUALIDADE_CARCACA = CAST(:ID_QUALIDADE_CARCACA AS integer))",
        "   AND TD.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)",
        "   AND NOT EXISTS (SELECT 1 FROM XARVO_PEC.ORDEM_COMPRA_TABELA_DESCONTO O",
        "                    WHERE O.ID_TABELA_DESCONTO = TD.ID_TABELA_DESCONTO",
        "                      AND O.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS integer))",
        " ORDER BY TD.CODIGO_EMPRESA, CP.ID_ESPECIE_GADO, TD.ID_CLASSIFICACAO_PESAGEM, TD.ID_TIPIFICACAO_GADO,",
        "          TD.ID_QUALIDADE_CARCACA",
    };
}

// Does not check whether the order already has the table; callers choose from queries that exclude
// those. The percentage is stored as passed, so later changes to the company table do not reach
// the order.
void copiaTabelaDesconto(Session &db, const QVariant &idTabela, const QVariant &percentual, const QVariant &ordem)
{
    // The bound list follows the placeholders, with the order second and the percentage third,
    // unlike the function's own argument order.
    db.command(QStringLiteral("INSERT /*PRG# 8968*/ INTO XARVO_PEC.ORDEM_COMPRA_TABELA_DESCONTO"
                              " (ID_OC_TABELA_DESCONTO, ID_TABELA_DESCONTO, ID_ORDEM_COMPRA_GADO, PERCENTUAL_DESCONTO,"
                              "  DATA_CRIACAO, USUARIO_CRIACAO)"
                              " VALUES (nextval('xarvo_pec.sq_ordem_compra_tabela_descont'), CAST($1 AS integer),"
                              "         CAST($2 AS integer), CAST($3 AS numeric), xarvo.sysdate(), upper(session_user))"),
               {idTabela, ordem, percentual});
}

// Because carried tables are excluded, calling it again for the same species adds nothing and
// leaves edited percentages alone. With three tables for the species and one already carried, two
// rows are copied and 2 is returned; a second call returns 0.
int InsereTabelaDescontoEspecie(Session &db, const QVariant &CodigoEmpresa, const QVariant &IdEspecieGado,
                                const QVariant &IdOrdemCompra)
{
    const auto tabelas = db.exec(
        QStringLiteral("SELECT /* Insert*/ TD.ID_TABELA_DESCONTO, TD.PERCENTUAL_DESCONTO"
                       "  FROM XARVO_PEC.TABELA_DESCONTO TD"
                       "  JOIN XARVO_PEC.CLASSIFICACAO_PESAGEM CP ON CP.ID_CLASSIFICACAO_PESAGEM = TD.ID_CLASSIFICACAO_PESAGEM"
                       " WHERE TD.CODIGO_EMPRESA = CAST($1 AS integer) AND CP.ID_ESPECIE_GADO = CAST($2 AS integer)"
                       "   AND NOT EXISTS (SELECT 1 FROM XARVO_PEC.ORDEM_COMPRA_TABELA_DESCONTO O"
                       "                    WHERE O.ID_TABELA_DESCONTO = TD.ID_TABELA_DESCONTO"
                       "                      AND O.ID_ORDEM_COMPRA_GADO = CAST($3 AS integer))"
                       " ORDER BY TD.ID_TABELA_DESCONTO"),
        {CodigoEmpresa, IdEspecieGado, IdOrdemCompra});
    // Columns 0 and 1 are the table key and the percentage, in the order of the SELECT list above.
    for (int i = 0; i < tabelas.rowCount(); ++i)
        copiaTabelaDesconto(db, tabelas.value(i, 0), tabelas.value(i, 1), IdOrdemCompra);
    return tabelas.rowCount();
}

// IdItem is left out of the search so that the item being removed or changed does not keep the
// rows alive by itself. It must not be null: a comparison with null matches no item, and the rows
// would go even while another item needs them.
int ExcluiTabelaDescontoEspecie(Session &db, const QVariant &CodigoEmpresa, const QVariant &IdEspecieGado,
                                const QVariant &IdOrdemCompra, const QVariant &IdItem)
{
    const bool outroItem = !db.scalar(QStringLiteral("SELECT /* Delete*/ 1 FROM XARVO_PEC.ITEM_ORDEM_COMPRA_GADO I"
                                                     " WHERE I.ID_ORDEM_COMPRA_GADO = CAST($1 AS integer)"
                                                     "   AND I.ID_ESPECIE_GADO = CAST($2 AS integer)"
                                                     "   AND I.ID_ITEM_ORDEM_COMPRA_GADO <> CAST($3 AS integer) LIMIT 1"),
                                      {IdOrdemCompra, IdEspecieGado, IdItem})
                               .isNull();
    if (outroItem)
        return 0;
    // The species and company are reached through the company table, since the order's row holds
    // just the table key. Rows copied from another company's tables stay. Percentages edited in
    // the order are lost with the rows.
    return static_cast<int>(db.command(
        QStringLiteral("DELETE FROM XARVO_PEC.ORDEM_COMPRA_TABELA_DESCONTO O"
                       " WHERE O.ID_ORDEM_COMPRA_GADO = CAST($1 AS integer)"
                       "   AND O.ID_TABELA_DESCONTO IN (SELECT TD.ID_TABELA_DESCONTO FROM XARVO_PEC.TABELA_DESCONTO TD"
                       "          JOIN XARVO_PEC.CLASSIFICACAO_PESAGEM CP"
                       "            ON CP.ID_CLASSIFICACAO_PESAGEM = TD.ID_CLASSIFICACAO_PESAGEM"
                       "         WHERE CP.ID_ESPECIE_GADO = CAST($2 AS integer) AND TD.CODIGO_EMPRESA = CAST($3 AS integer))"),
        {IdOrdemCompra, IdEspecieGado, CodigoEmpresa}));
}

// The lot with the lowest SEQUENCIA counts as first, lots without one come last, and the key
// breaks ties. Only that lot's date matters: if lot 1 has no release date and lot 2 has one, the
// answer is false. An order without lots also gives false.
bool primeiroLoteLiberado(Session &db, const QVariant &ordem)
{
    return !db.scalar(QStringLiteral("SELECT L.DATA_LIBERACAO_FAT FROM XARVO_PEC.LOTE_ABATE L"
                                     " WHERE L.ID_ORDEM_COMPRA_GADO = CAST($1 AS integer)"
                                     " ORDER BY L.SEQUENCIA NULLS LAST, L.ID_LOTE_ABATE LIMIT 1"),
                      {ordem})
                .isNull();
}

} // namespace purchase_orders
