/*
 * Builds the SQL texts for listing, saving and totalling purchase orders and for the lookups
 * around them, and counts the orders of a slaughter day. The list and the totals share one block
 * of search conditions, so they take the same named parameters and both need the order table under
 * the alias C. The save statements take their values from fields named as the list query's
 * aliases, so renaming an alias means changing the column map too. Apart from the day count, which
 * runs its own query, the functions only return text for the caller to bind and open.
 */
#include "ordemcomprasql.h"

#include "database.h"

#include "platform/db/query.h"

namespace purchase_orders {

namespace {

// The search conditions shared by the orders and the totals queries.
QStringList condicoesPesquisa()
{
    // Each filter has a value that turns it off: 0 for line, agent, order and owner, and anything
    // but 1 for the four date switches. Bind these values, not null: a null line makes its
    // condition null and no row passes, while a null date switch acts as if it were 1. The date
    // switches are joined by AND, so with ORDEM_COMPRA and ABATE both 1 an order needs both dates
    // inside the period, and with all four at 0 the period is ignored. A state slot left null
    // matches nothing.
    return {
        // Company and line compared as the integers they are, so the
        // planner's index on them (and its statistics) serves the filter.
        "WHERE C.CODIGO_EMPRESA = CAST(:EMPRESA AS integer)",
        "  AND C.TIPO_REGISTRO = 'C'",
        "  AND (CAST(:ID_LINHA_PRODUCAO AS numeric) = 0 OR C.ID_LINHA_PRODUCAO = CAST(:ID_LINHA_PRODUCAO AS integer))",
        "  AND C.SITUACAO IN (CAST(:SITUACAO1 AS text), CAST(:SITUACAO2 AS text), CAST(:SITUACAO3 AS text),",
        "                     CAST(:SITUACAO4 AS text), CAST(:SITUACAO5 AS text), CAST(:SITUACAO6 AS text))",
        "  AND (CAST(:ORDEM_COMPRA AS numeric) <> 1 OR CAST(C.DATA_COMPRA AS date)",
        "       BETWEEN CAST(:DATA_INICIO AS date) AND CAST(:DATA_FIM AS date))",
        "  AND (CAST(:ABATE AS numeric) <> 1 OR CAST(C.DATA_ABATE AS date)",
        "       BETWEEN CAST(:DATA_INICIO AS date) AND CAST(:DATA_FIM AS date))",
        "  AND (CAST(:FECHAMENTO AS numeric) <> 1 OR CAST(C.DATA_FECHAMENTO AS date)",
        "       BETWEEN CAST(:DATA_INICIO AS date) AND CAST(:DATA_FIM AS date))",
        "  AND (CAST(:EMISSAO AS numeric) <> 1 OR CAST(C.DATA_EMISSAO AS date)",
        "       BETWEEN CAST(:DATA_INICIO AS date) AND CAST(:DATA_FIM AS date))",
        "  AND (CAST(:ASSESSOR AS numeric) = 0 OR COALESCE(C.ID_ENTIDADE_ACESSOR, 0) = CAST(:ASSESSOR AS numeric))",
        "  AND (CAST(:ID_ORDEM_COMPRA_GADO AS numeric) = 0",
        "       OR C.ID_ORDEM_COMPRA_GADO = CAST(:ID_ORDEM_COMPRA_GADO AS numeric))",
        "  AND (CAST(:PROPRIETARIO_NOTA AS numeric) = 1 OR CAST(:PROPRIETARIO AS numeric) = 0",
        "       OR COALESCE(C.ID_ENTIDADE_PROPRIETARIO, 0) = CAST(:PROPRIETARIO AS numeric))",
        "  AND (CAST(:PROPRIETARIO_NOTA AS numeric) <> 1 OR EXISTS (",
        "       SELECT 1 FROM XARVO_PEC.ACERTO A",
        "         JOIN XARVO_PEC.ACERTO_NOTA_FISCAL ANF ON ANF.ID_ACERTO = A.ID_ACERTO",
        "         JOIN XARVO_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = ANF.SEQUENCIAL_NOTA_ENTRADA",
        "        WHERE A.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO",
        "          AND COALESCE(NE.SITUACAO, ' ') <> 'C'",
        "          AND (CAST(:PROPRIETARIO AS numeric) = 0",
        "               OR NE.ID_ENTIDADE_FORNECEDOR = CAST(:PROPRIETARIO AS numeric))))",
    };
}

} // namespace

// Works in two levels: the inner query X gives one row per order that passes the search, and the
// outer one numbers those rows within company, line and slaughter day. Ties on the slaughter time
// go to the lower order number. For example, orders 12 and 10 at 08:00 and order 5 at 10:00 on one
// day get 10 at position 0, 12 at 1 and 5 at 2. The position is worked out on each read and is not
// a stored column.
QStringList ordensCompraSql()
{
    // Joins added here must keep one row per order, or an order would show twice and shift the
    // positions after it. Groups P and R start from a one-row SELECT, so they give a row even when
    // no lookup matches; the item and weighing groups are aggregates without GROUP BY, so an order
    // with no items gets value 0 and one with no weighings gets 0 trips. The forecast and distance
    // joins rely on a single row per line and day, and per property and company. In the item text
    // each operand must be non-null, since one null would blank the whole text.
    QStringList sql{
        "SELECT /*PRG# 3356*/ X.*,",
        // Position of the item in its day: rank among the orders of the same
        // company, line and slaughter date.
        "       CAST(row_number() OVER (PARTITION BY X.\"Empresa\", X.ID_LINHA_PRODUCAO, CAST(X.\"Data Abate\" AS date)",
        "                               ORDER BY X.\"Data Abate\", X.\"Número Ordem Compra\") - 1 AS integer) AS CAMPO_RESOURCE",
        "  FROM (",
        "SELECT C.ID_ORDEM_COMPRA_GADO AS \"Número Ordem Compra\",",
        "       C.ID_ORDEM_COMPRA_GADO,",
        "       C.CODIGO_EMPRESA AS \"Empresa\",",
        "       C.ID_LINHA_PRODUCAO,",
        "       C.DATA_COMPRA AS \"Data\",",
        "       C.DATA_EMISSAO,",
        "       C.USUARIO AS \"Comprador\",",
        "       C.CODIGO_FUNCIONARIO AS \"Código Funcionário\",",
        "       E.NOME_FUNCIONARIO AS \"Comprador Ordem Compra\",",
        "       C.ID_ENTIDADE_ACESSOR,",
        "       P.CODIGO_ASSESSOR AS \"Código Assessor\",",
        "       P.NOME_ASSESSOR AS \"Assessor Pecuário\",",
        "       C.ID_ENTIDADE_PROPRIETARIO,",
        "       P.CODIGO_PECUARISTA AS \"Código Pecuarista\",",
        "       P.NOME_PECUARISTA AS \"Pecuarista\",",
        "       P.ID_PECUARISTA,",
        "       P.TIPO_ENTIDADE,",
        "       P.RG_INSCRICAO,",
        "       P.HABILITADO_UE,",
        "       E.UTILIZA_VALIDADE_OC,",
        "       P.CPF_CNPJ,",
        "       P.PREVIDENCIA,",
        "       C.ID_PROPRIEDADE_RURAL,",
        "       P.DESCRICAO_PROPRIEDADE AS \"Propriedade Rural\",",
        "       P.NUMERO_CAR,",
        "       P.CNPJ_PROPRIEDADE,",
        "       P.LONGITUDE,",
        "       P.LATITUDE,",
        "       P.CIDADE AS \"Cidade\",",
        "       P.UF,",
        "       P.DISTANCIA_TERRA AS \"Distância Terra\",",
        "       P.DISTANCIA_ASFALTO AS \"Distância Asfalto\",",
        "       C.ID_PROPRIEDADE_RURAL_RECEB,",
        "       R.DESC_PROPRIEDADE_RECEBIMENTO,",
        "       C.ID_ENTIDADE_PROPRIETARIO_RECEB,",
        "       R.CODIGO_ENTIDADE_RECEB,",
        "       R.NOME_ENTIDADE_RECEB,",
        "       C.NUMERO_MONIT_TAC_RECEB,",
        "       C.ID_ENTIDADE_RESPONSAVEL_ABATE,",
        "       R.RESPONSAVEL_ABATE,",
        "       R.CODIGO_RESPONSAVEL_ABATE,",
        "       C.ID_DESTINO_ABATE,",
        "       E.SIGLA,",
        "       E.DESCRICAO_DESTINO_ABATE,",
        "       E.EXIGE_CONFERENCIA_ASSINATURA,",
        "       C.DATA_EMBARQUE AS \"Data Embarque\",",
        "       C.DATA_ABATE AS \"Data Abate\",",
        "       C.DATA_VALIDADE,",
        "       C.QUANTIDADE_CAMINHAO AS \"Quantidade Caminhão\",",
        "       PG.VIAGENS AS \"Viagens\",",
        "       C.KM_FRETE,",
        "       COALESCE(C.KM_FRETE, 0) * PG.VIAGENS AS \"Total Km\",",
        "       C.VALOR_TOTAL_FRETE,",
        "       C.TIPO_FRETE AS \"Tipo Frete\",",
        "       C.SEQUENCIAL_TRANSPORTADORA AS \"Código Transportadora\",",
        "       E.RAZAO_SOCIAL AS \"Razão Social Transportadora\",",
        "       C.TIPO_ABATE,",
        "       C.PESAR_BALANCA AS \"Pesar Balança\",",
        "       C.PESO_MORTO AS \"Peso Morto\",",
        "       C.PESO_ORIGEM, C.PESO_LIQUIDO_BALANCAO, C.RENDIMENTO_NEGOCIADO, C.RENDIMENTO_REAL,",
        "       C.QUEBRA_PESO_VIAGEM_CB, C.QUEBRA_SOBRA_CB, C.PREJUIZO_LUCRO_LOTE, C.AUMENTO_DIMINUICAO_CUSTO,",
        "       C.OBSERVACAO_TRANSPORTE,",
        "       COALESCE(EPV.SITUACAO, 'P') AS SITUACAO_ESCALA_OC,",
        "       COALESCE(IT.VALOR_TOTAL, 0) AS \"Valor Total\",",
        "       C.CABECA, C.TOTAL_PAUTA,",
        "       C.ALIQUOTA_ICMS, C.REDUCAO_ICMS, C.VALOR_ICMS, C.ALIQUOTA_FUNRURAL, C.VALOR_FUNRURAL,",
        "       C.FUNRURAL_LIVRE AS \"Funrural\",",
        "       C.PORCENTAGEM_COMISSAO, C.VALOR_COMISSAO,",
        "       C.CODIGO_INDICE AS \"Código Moeda\",",
        "       E.DESCRICAO_MOEDA AS \"Descrição Moeda\",",
        "       C.ID_PRECO_ORIGINACAO, C.JUSTIFICATIVA_ACIMA_TABELA, C.DIAS_PRAZO_NEGOCIADO,",
        "       C.COMPRA_TRANSFERENCIA, C.PARTICIPA_PROGRAMA_BONUS,",
        "       COALESCE(C.DESCONSIDERA_DESPESA_ACESSORIA, 0) AS DESCONSIDERA_DESPESA_ACESSORIA,",
        "       COALESCE(C.RASTREADO, 0) AS RASTREADO,",
        "       C.IMPRIMIR_ETIQUETA_COURO, C.PRIORIDADE_SOLICITACAO,",
        "       C.SITUACAO AS \"Situação\",",
        "       C.SITUACAO,",
        "       substr(XARVO_PEC.PKG_ORDEM_COMPRA_GADO_DESCRICAO_SITUACAO(C.SITUACAO), 1, 10) AS \"Descrição Situação\",",
        "       C.DATA_FECHAMENTO, C.USUARIO_FECHAMENTO, C.DATA_APROVACAO, C.USUARIO_APROVACAO,",
        "       C.JUSTIFICATIVA_CANCELAMENTO,",
        "       C.ID_ORDEM_RECEBIMENTO,",
        "       DAR.SIGLA AS PROCEDENCIA_ORDEM_RECEBIMENTO,",
        "       C.ID_MODIFICA_OC,",
        "       C.NUMERO_MONITORAMENTO_TAC, C.ID_ORDEM_COMPRA_INTEGRACAO,",
        "       MON.STATUS_MONITORAMENTO,",
        "       C.NEGOCIACAO_MERCADO_FUTURO, C.SITUACAO_NEGOCIACAO_M_FUTURO, C.RESPOSTA_NEGOCIACAO_M_FUTURO,",
        "       C.JUSTIFICA_RECUSA_NEGOCIACAO,",
        "       CASE C.SITUACAO_NEGOCIACAO_M_FUTURO",
        "         WHEN 'A' THEN 'Aceita - ' || to_char(C.RESPOSTA_NEGOCIACAO_M_FUTURO, 'DD/MM/YYYY HH24:MI')",
        "         WHEN 'R' THEN 'Recusada - ' || to_char(C.RESPOSTA_NEGOCIACAO_M_FUTURO, 'DD/MM/YYYY HH24:MI')",
        "         ELSE 'Pendente' END AS DESCR_SIT_NEGOCIACAO_M_FUTURO,",
        "       C.OBSERVACAO AS \"Observação\",",
        "       C.OBSERVACAO_RECEBIMENTO AS \"Observação Recebimento\",",
        // Today's date in words: the same for every order, so computed once.
        "       (SELECT to_char(current_date, 'FMDD') || ' de ' ||",
        "               (ARRAY['janeiro','fevereiro','março','abril','maio','junho','julho','agosto','setembro',",
        "                      'outubro','novembro','dezembro'])[extract(month FROM current_date)] ||",
        "               ' de ' || to_char(current_date, 'YYYY')) AS \"Emissão\",",
        "       P.DISTANCIA_TERRA + P.DISTANCIA_ASFALTO AS \"Distância Total\",",
        // The planner's item text: monitoring band, number, producer, agent,
        // head count and the future-market band.
        "       '<p align=\"center\" style=\"background-color:silver\"><b>' ||",
        "       CASE MON.STATUS_MONITORAMENTO",
        "         WHEN 'Liberado' THEN '<font color=\"green\">Liberado</font>'",
        "         WHEN 'Bloqueado' THEN '<font color=\"red\">Bloqueado</font>'",
        "         WHEN 'Em Análise' THEN '<font color=\"blue\">Em Análise</font>'",
        "         ELSE '<font color=\"yellow\">Não Solicitado</font>'",
        "       END || '</b></p>' || chr(13) || chr(10) ||",
        "       'O.C: Nº ' || C.ID_ORDEM_COMPRA_GADO || chr(13) || chr(10) ||",
        "       P.TEXTO_PECUARISTA || chr(13) || chr(10) ||",
        "       P.TEXTO_ASSESSOR || chr(13) || chr(10) ||",
        "       'Cabeças: ' || COALESCE(C.CABECA, 0) ||",
        "       CASE WHEN COALESCE(C.NEGOCIACAO_MERCADO_FUTURO, 0) = 1",
        "                 AND COALESCE(C.SITUACAO_NEGOCIACAO_M_FUTURO, 'P') IN ('A', 'R', 'P') THEN",
        "            chr(13) || chr(10) || '<p align=\"center\" style=\"background-color:' ||",
        "            CASE COALESCE(C.SITUACAO_NEGOCIACAO_M_FUTURO, 'P')",
        "              WHEN 'A' THEN '#9EBD79' WHEN 'R' THEN '#BD7176' ELSE '#FFF493' END ||",
        "            '\"><b><font color=\"black\">Mercado Futuro</font></b></p>'",
        "       ELSE '' END AS NUMERO_DESCRICAO_OC",
        "  FROM XARVO_PEC.ORDEM_COMPRA_GADO C",
        // The lookups read through joins on their tables' keys, grouped by
        // the order columns they depend on. A group is kept a subquery of
        // its own (OFFSET 0) so the server computes it once per distinct
        // key and reuses it for the other orders of the period: the
        // producer's and the agent's columns, the taxpayer number and the
        // names of the item text are the same on most of a day's orders.
        // The currency and the company parameters (inner joins: an order
        // without them is not listed), with the buyer, the slaughter
        // destination and the carrier: few of each in a period.
        "  JOIN LATERAL (",
        "       SELECT IND.DESCRICAO AS DESCRICAO_MOEDA, PAR.UTILIZA_VALIDADE_OC,",
        "              FU.NOME AS NOME_FUNCIONARIO, DA.SIGLA, DA.DESCRICAO AS DESCRICAO_DESTINO_ABATE,",
        "              DA.EXIGE_CONFERENCIA_ASSINATURA, T.RAZAO_SOCIAL",
        "         FROM XARVO_FIN.INDICE IND",
        "         JOIN XARVO_PEC.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
        "         LEFT JOIN XARVO_RH.FUNCIONARIO FU ON FU.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO",
        "         LEFT JOIN XARVO_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = C.ID_DESTINO_ABATE",
        "         LEFT JOIN XARVO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = C.SEQUENCIAL_TRANSPORTADORA",
        "        WHERE IND.CODIGO_INDICE = C.CODIGO_INDICE",
        "       OFFSET 0) E ON TRUE",
        // Agent, producer, rural property and its city and distances
        // (PKG_PROPRIEDADE_RURAL_DISTANC in db/100_purchase_orders.sql).
        "  CROSS JOIN LATERAL (",
        "       SELECT EA.CODIGO_ENTIDADE AS CODIGO_ASSESSOR, EA.NOME AS NOME_ASSESSOR,",
        "              EP.CODIGO_ENTIDADE AS CODIGO_PECUARISTA, EP.NOME AS NOME_PECUARISTA,",
        "              PE.ID_PECUARISTA, EP.TIPO_ENTIDADE, EP.RG_INSCRICAO, EP.HABILITADO_UE,",
        "              CASE WHEN PR.CNPJ IS NOT NULL THEN XARVO.FORMATA_CNPJ(PR.CNPJ)",
        "                   WHEN length(COALESCE(XARVO.SO_NUMERO(EP.CPF_CNPJ), '')) BETWEEN 1 AND 11 THEN",
        "                        substr(lpad(XARVO.SO_NUMERO(EP.CPF_CNPJ), 11, '0'), 1, 3) || '.' ||",
        "                        substr(lpad(XARVO.SO_NUMERO(EP.CPF_CNPJ), 11, '0'), 4, 3) || '.' ||",
        "                        substr(lpad(XARVO.SO_NUMERO(EP.CPF_CNPJ), 11, '0'), 7, 3) || '-' ||",
        "                        substr(lpad(XARVO.SO_NUMERO(EP.CPF_CNPJ), 11, '0'), 10, 2)",
        "                   ELSE XARVO.FORMATA_CNPJ(EP.CPF_CNPJ) END AS CPF_CNPJ,",
        "              CASE PE.PREVIDENCIA_CONTRIBUICAO WHEN 'I' THEN 'Contribuinte Individual'",
        "                   WHEN 'S' THEN 'Segurado Especial' ELSE 'Não Informado' END AS PREVIDENCIA,",
        "              PR.DESCRICAO AS DESCRICAO_PROPRIEDADE, PR.NUMERO_CAR, PR.CNPJ AS CNPJ_PROPRIEDADE,",
        "              PR.LONGITUDE, PR.LATITUDE, CI.DESCRICAO AS CIDADE, CI.UF,",
        "              COALESCE(PRD.DISTANCIA_TERRA, 0) AS DISTANCIA_TERRA,",
        "              COALESCE(PRD.DISTANCIA_ASFALTO, 0) AS DISTANCIA_ASFALTO,",
        // Names are cut first, then escaped: the item text is HTML.
        "              replace(replace(replace(substr('Pec: ' || COALESCE(EP.NOME, ''), 1, 25),",
        "                      '&', '&amp;'), '<', '&lt;'), '>', '&gt;') AS TEXTO_PECUARISTA,",
        "              replace(replace(replace(substr('Ass: ' || COALESCE(EA.NOME, ''), 1, 25),",
        "                      '&', '&amp;'), '<', '&lt;'), '>', '&gt;') AS TEXTO_ASSESSOR",
        "         FROM (SELECT 1) UM",
        "         LEFT JOIN XARVO_VEN.ENTIDADE EA ON EA.ID_ENTIDADE = C.ID_ENTIDADE_ACESSOR",
        "         LEFT JOIN XARVO_VEN.ENTIDADE EP ON EP.ID_ENTIDADE = C.ID_ENTIDADE_PROPRIETARIO",
        "         LEFT JOIN XARVO_PEC.PECUARISTA PE ON PE.ID_ENTIDADE = C.ID_ENTIDADE_PROPRIETARIO",
        "         LEFT JOIN XARVO_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = C.ID_PROPRIEDADE_RURAL",
        "         LEFT JOIN XARVO_FIN.CEP CEP ON CEP.CEP = PR.CEP",
        "         LEFT JOIN XARVO_FIN.CIDADE CI ON CI.ID_CIDADE = CEP.CODIGO_CIDADE",
        "         LEFT JOIN XARVO_PEC.PROPRIEDADE_RURAL_DISTANCIA PRD ON PRD.ID_PROPRIEDADE_RURAL = C.ID_PROPRIEDADE_RURAL",
        "                                                          AND PRD.CODIGO_EMPRESA = C.CODIGO_EMPRESA",
        "       OFFSET 0) P",
        // The receiving property and owner and the party responsible for the
        // slaughter: unset on most orders until the cattle arrive.
        "  CROSS JOIN LATERAL (",
        "       SELECT PRR.DESCRICAO AS DESC_PROPRIEDADE_RECEBIMENTO,",
        "              ER.CODIGO_ENTIDADE AS CODIGO_ENTIDADE_RECEB, ER.NOME AS NOME_ENTIDADE_RECEB,",
        "              ERA.NOME AS RESPONSAVEL_ABATE, ERA.CODIGO_ENTIDADE AS CODIGO_RESPONSAVEL_ABATE",
        "         FROM (SELECT 1) UM",
        "         LEFT JOIN XARVO_PEC.PROPRIEDADE_RURAL PRR ON PRR.ID_PROPRIEDADE_RURAL = C.ID_PROPRIEDADE_RURAL_RECEB",
        "         LEFT JOIN XARVO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = C.ID_ENTIDADE_PROPRIETARIO_RECEB",
        "         LEFT JOIN XARVO_VEN.ENTIDADE ERA ON ERA.ID_ENTIDADE = C.ID_ENTIDADE_RESPONSAVEL_ABATE",
        "       OFFSET 0) R",
        "  LEFT JOIN XARVO_PEC.ORDEM_COMPRA_GADO OREC ON OREC.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_RECEBIMENTO",
        "  LEFT JOIN XARVO_PEC.DESTINO_ABATE DAR ON DAR.ID_DESTINO_ABATE = OREC.ID_DESTINO_ABATE",
        // Forecast state of the day (PKG_ESCALA_ORDEM_COMPRA).
        "  LEFT JOIN XARVO_PEC.ESCALA_PREVISAO EPV ON EPV.ID_LINHA_PRODUCAO = C.ID_LINHA_PRODUCAO",
        "                                       AND EPV.DATA_ABATE = CAST(C.DATA_ABATE AS date)",
        // What the order's own rows give, each read through the index on
        // the order: the items' value, the weighings and the newest
        // monitoring request.
        "  CROSS JOIN LATERAL (",
        "       SELECT round(sum(I.PESO_MEDIO * I.VALOR_ARROBA * I.QUANTIDADE), 2) AS VALOR_TOTAL",
        "         FROM XARVO_PEC.ITEM_ORDEM_COMPRA_GADO I",
        "        WHERE I.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO) IT",
        "  CROSS JOIN LATERAL (",
        "       SELECT count(*) AS VIAGENS FROM XARVO_PEC.PESAGEM_GADO PES",
        "        WHERE PES.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO) PG",
        // The monitoring status of PKG_ORDEM_COMPRA_MONITORAMENTO.STATUS_MONITORAMENTO
        // (db/200_integrations.sql: keep the two alike), as a join: the
        // function is not inlined.
        "  LEFT JOIN LATERAL (",
        "       SELECT CASE",
        "                WHEN M.SITUACAO_SOLICITACAO = 2 THEN",
        "                     CASE M.SITUACAO_MONITORAMENTO WHEN 1 THEN 'Liberado' WHEN 2 THEN 'Alerta'",
        "                                                   WHEN 3 THEN 'Bloqueado' ELSE 'Em Aberto' END",
        "                WHEN M.SITUACAO_SOLICITACAO IN (0, 1) THEN 'Em Análise'",
        "                WHEN M.SITUACAO_SOLICITACAO = 3 THEN 'Dados Insuficientes'",
        "              END AS STATUS_MONITORAMENTO",
        "         FROM XARVO_PEC.ORDEM_COMPRA_MONITORAMENTO M",
        "        WHERE M.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO",
        "        ORDER BY M.ID_ORDEM_COMPRA_MONITORAMENTO DESC",
        "        LIMIT 1) MON ON TRUE",
    };
    // The shared block opens with WHERE, so whatever is appended inside X after it must start with
    // AND. Its owner filter has two readings: normally it compares the order's own owner, but with
    // PROPRIETARIO_NOTA at 1 it looks at the supplier on the invoices of the order's settlement.
    // In that mode an owner of 0 still filters, leaving only orders with at least one settlement
    // invoice whose state is not 'C'.
    sql << condicoesPesquisa();
    // EXISTS instead of a join, so an order with two items of the chosen species is listed once.
    // The order still shows its full value, including items of other species. The adjacent
    // literals form a single line, hence the leading blanks inside them.
    sql << "  AND (CAST(:ID_ESPECIE_GADO AS numeric) = 0 OR EXISTS (SELECT 1 FROM XARVO_PEC.ITEM_ORDEM_COMPRA_GADO IE"
           " WHERE IE.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO"
           " AND IE.ID_ESPECIE_GADO = CAST(:ID_ESPECIE_GADO AS numeric)))";
    // From here on only the names X exposes can be used; aliases such as C or P end with the inner
    // query.
    sql << "       ) X";
    // Plain SQL comments that change nothing when sent as they are. A condition put in this place
    // would have to bring its own WHERE, and would act before the numbering, so the remaining
    // orders would be renumbered from 0.
    sql << "/* Clausula WHERE */";
    sql << "/* Clausula ORDER BY */";
    // By slaughter day first (the same order as by slaughter date): the
    // order of the positions and of the planner's index, so neither the
    // positions nor the rows need a sort.
    sql << "ORDER BY CAST(X.\"Data Abate\" AS date), X.\"Data Abate\", X.\"Número Ordem Compra\"";
    return sql;
}

// Generates the statements from tables of column and field pairs, so that a column in the common
// table reaches both the insert and the update. The left name is the table's column, the right one
// the alias in ordensCompraSql: the pair DATA_COMPRA and Data gives DATA_COMPRA = :"Data" in the
// update, and one entry in each of the insert's two lists. A column to be saved in both cases
// needs just one new pair.
platform::db::UpdateSql ordensCompraUpdateSql()
{
    // Columns written by both the insert and the modify statement, with the
    // field each takes its value from. The state and what goes with it
    // (SITUACAO, who closed and approved the order and when, the
    // justifications of a price above the table and of a cancellation) are
    // the state routines' alone: the record reads them and never writes
    // them, and operators have no right to (994_order_state_rights.sql). A
    // new order is pending by the table's default. The future-market
    // columns stay: the editor's check box sets the deal pending or clears
    // it with the producer's answer.
    static const char *const comuns[][2] = {
        {"DATA_COMPRA", "Data"}, {"USUARIO", "Comprador"}, {"VALOR_TOTAL", "Valor Total"},
        {"CODIGO_EMPRESA", "Empresa"}, {"ID_PROPRIEDADE_RURAL", "ID_PROPRIEDADE_RURAL"},
        {"ID_ENTIDADE_ACESSOR", "ID_ENTIDADE_ACESSOR"}, {"ID_ENTIDADE_PROPRIETARIO", "ID_ENTIDADE_PROPRIETARIO"},
        {"DATA_EMBARQUE", "Data Embarque"}, {"DATA_ABATE", "Data Abate"}, {"PESAR_BALANCA", "Pesar Balança"},
        {"PESO_MORTO", "Peso Morto"}, {"FUNRURAL_LIVRE", "Funrural"}, {"OBSERVACAO", "Observação"},
        {"ALIQUOTA_ICMS", "ALIQUOTA_ICMS"}, {"REDUCAO_ICMS", "REDUCAO_ICMS"}, {"VALOR_ICMS", "VALOR_ICMS"},
        {"VALOR_FUNRURAL", "VALOR_FUNRURAL"}, {"ALIQUOTA_FUNRURAL", "ALIQUOTA_FUNRURAL"},
        {"DATA_EMISSAO", "DATA_EMISSAO"}, {"PORCENTAGEM_COMISSAO", "PORCENTAGEM_COMISSAO"},
        {"VALOR_COMISSAO", "VALOR_COMISSAO"}, {"QUANTIDADE_CAMINHAO", "Quantidade Caminhão"},
        {"KM_FRETE", "KM_FRETE"}, {"VALOR_TOTAL_FRETE", "VALOR_TOTAL_FRETE"}, {"TOTAL_PAUTA", "TOTAL_PAUTA"},
        {"CABECA", "CABECA"}, {"OBSERVACAO_RECEBIMENTO", "Observação Recebimento"},
        {"COMPRA_TRANSFERENCIA", "COMPRA_TRANSFERENCIA"}, {"CODIGO_INDICE", "Código Moeda"},
        {"TIPO_FRETE", "Tipo Frete"}, {"SEQUENCIAL_TRANSPORTADORA", "Código Transportadora"},
        {"TIPO_ABATE", "TIPO_ABATE"}, {"PARTICIPA_PROGRAMA_BONUS", "PARTICIPA_PROGRAMA_BONUS"},
        {"CODIGO_FUNCIONARIO", "Código Funcionário"},
        {"DESCONSIDERA_DESPESA_ACESSORIA", "DESCONSIDERA_DESPESA_ACESSORIA"}, {"RASTREADO", "RASTREADO"},
        {"ID_DESTINO_ABATE", "ID_DESTINO_ABATE"}, {"NUMERO_MONITORAMENTO_TAC", "NUMERO_MONITORAMENTO_TAC"},
        {"ID_ORDEM_COMPRA_INTEGRACAO", "ID_ORDEM_COMPRA_INTEGRACAO"}, {"PESO_ORIGEM", "PESO_ORIGEM"},
        {"RENDIMENTO_NEGOCIADO", "RENDIMENTO_NEGOCIADO"}, {"RENDIMENTO_REAL", "RENDIMENTO_REAL"},
        {"QUEBRA_PESO_VIAGEM_CB", "QUEBRA_PESO_VIAGEM_CB"}, {"QUEBRA_SOBRA_CB", "QUEBRA_SOBRA_CB"},
        {"PREJUIZO_LUCRO_LOTE", "PREJUIZO_LUCRO_LOTE"}, {"OBSERVACAO_TRANSPORTE", "OBSERVACAO_TRANSPORTE"},
        {"AUMENTO_DIMINUICAO_CUSTO", "AUMENTO_DIMINUICAO_CUSTO"},
        {"ID_ENTIDADE_RESPONSAVEL_ABATE", "ID_ENTIDADE_RESPONSAVEL_ABATE"},
        {"PRIORIDADE_SOLICITACAO", "PRIORIDADE_SOLICITACAO"}, {"ID_PRECO_ORIGINACAO", "ID_PRECO_ORIGINACAO"},
        {"ID_PROPRIEDADE_RURAL_RECEB", "ID_PROPRIEDADE_RURAL_RECEB"},
        {"NUMERO_MONIT_TAC_RECEB", "NUMERO_MONIT_TAC_RECEB"},
        {"ID_ENTIDADE_PROPRIETARIO_RECEB", "ID_ENTIDADE_PROPRIETARIO_RECEB"},
        {"NEGOCIACAO_MERCADO_FUTURO", "NEGOCIACAO_MERCADO_FUTURO"},
        {"SITUACAO_NEGOCIACAO_M_FUTURO", "SITUACAO_NEGOCIACAO_M_FUTURO"},
        {"IMPRIMIR_ETIQUETA_COURO", "IMPRIMIR_ETIQUETA_COURO"}, {"DIAS_PRAZO_NEGOCIADO", "DIAS_PRAZO_NEGOCIADO"},
        {"DATA_VALIDADE", "DATA_VALIDADE"},
    };
    // Written by the update alone: the insert does not name these columns, so a new order starts
    // with whatever the table gives them.
    static const char *const soModificacao[][2] = {
        {"RESPOSTA_NEGOCIACAO_M_FUTURO", "RESPOSTA_NEGOCIACAO_M_FUTURO"},
        {"JUSTIFICA_RECUSA_NEGOCIACAO", "JUSTIFICA_RECUSA_NEGOCIACAO"},
    };
    // Written by the insert alone: a line changed later in the row is not stored by the update
    // statement.
    static const char *const soInclusao[][2] = {
        {"ID_LINHA_PRODUCAO", "ID_LINHA_PRODUCAO"},
    };
    // Turns a field name into its parameter, in quotes when the name has a blank or any lower-case
    // letter, so it is read as one name with its case kept. KM_FRETE becomes :KM_FRETE, while
    // Funrural and Código Moeda become :"Funrural" and :"Código Moeda". The test for a blank is
    // needed for names wholly in capitals, which the case test would let through unquoted.
    auto param = [](const char *field) {
        const QString f = QString::fromUtf8(field);
        return f.contains(QLatin1Char(' ')) || f != f.toUpper() ? QStringLiteral(":\"%1\"").arg(f)
                                                                  : QStringLiteral(":%1").arg(f);
    };

    platform::db::UpdateSql update;
    // Columns the orders query reads through an expression: a changed value
    // is compared with the same expression. The total is the items' sum,
    // written as computed.
    update.comparedAs.insert(QStringLiteral("RASTREADO"), QStringLiteral("COALESCE(RASTREADO, 0)"));
    // The list shows a stored null as 0. Compared with the bare column, that 0 would not equal
    // null and the row would seem changed, so the expression here must stay the same as the one in
    // the list query.
    update.comparedAs.insert(QStringLiteral("DESCONSIDERA_DESPESA_ACESSORIA"),
                             QStringLiteral("COALESCE(DESCONSIDERA_DESPESA_ACESSORIA, 0)"));
    // The row's "Valor Total" comes from the sum of the items and not from this column, so the
    // stored value may differ from the one that was read.
    update.comparedAs.insert(QStringLiteral("VALOR_TOTAL"), QString());
    update.modifySql << "UPDATE /*PRG# 3356*/ XARVO_PEC.ORDEM_COMPRA_GADO SET";
    // Collected from both tables before any line is written, because the place of the commas
    // depends on the length of the joined list.
    QStringList sets;
    for (const auto &c : comuns)
        sets << QStringLiteral("  %1 = %2").arg(QString::fromUtf8(c[0]), param(c[1]));
    for (const auto &c : soModificacao)
        sets << QStringLiteral("  %1 = %2").arg(QString::fromUtf8(c[0]), param(c[1]));
    // Puts a comma after each assignment but the last, as one before WHERE would be a syntax
    // error. With three assignments, indexes 0 and 1 get a comma and index 2 does not.
    for (int i = 0; i < sets.size(); ++i)
        update.modifySql << sets.at(i) + (i + 1 < sets.size() ? QStringLiteral(",") : QString());
    // Finds the row by the number it had when read. The number is not among the assignments, so
    // this statement cannot renumber an order. The name is quoted by hand because it does not pass
    // through param.
    update.modifySql << "WHERE ID_ORDEM_COMPRA_GADO = :\"OLD_Número Ordem Compra\"";

    // The two lists run in parallel: SQL pairs columns and values by position, so add to both in
    // the same step and the same order. The key is put in here and not in the common table, which
    // keeps it out of the update's SET.
    QStringList colunas{QStringLiteral("ID_ORDEM_COMPRA_GADO")};
    QStringList valores{QStringLiteral(":\"Número Ordem Compra\"")};
    for (const auto &c : comuns) {
        colunas << QString::fromUtf8(c[0]);
        valores << param(c[1]);
    }
    for (const auto &c : soInclusao) {
        colunas << QString::fromUtf8(c[0]);
        valores << param(c[1]);
    }
    update.insertSql << "INSERT /*PRG# 3356*/ INTO XARVO_PEC.ORDEM_COMPRA_GADO"
                     << QStringLiteral("  (%1)").arg(colunas.join(QStringLiteral(", ")))
                     << QStringLiteral("VALUES (%1)").arg(valores.join(QStringLiteral(", ")));

    // Matches by the key alone. The order's modification requests are removed beforehand by
    // MainTableBeforeDelete in ordemcomprarecord.cpp.
    update.deleteSql << "DELETE /*PRG# 3356*/ FROM XARVO_PEC.ORDEM_COMPRA_GADO"
                     << "WHERE ID_ORDEM_COMPRA_GADO = :\"OLD_Número Ordem Compra\"";
    return update;
}

// Reads one row per item, which is why orders are counted with DISTINCT. An order with 10 males at
// weight 15 and price 200 and 5 females at 12 and 180 gives 1 order, 10, 5 and 30000 + 10800 =
// 40800. The value is rounded once over the whole sum while the list rounds each order, so the two
// can differ by cents: two orders of 10.004 show 10.00 each in the list but total 20.01. With
// nothing found there is still one row, all zeros.
QStringList totalOrdemCompraSql()
{
    QStringList sql{
        "SELECT /*PRG# 3356*/ count(DISTINCT C.ID_ORDEM_COMPRA_GADO) AS QUANTIDADE,",
        "       COALESCE(sum(CASE WHEN E.SEXO = 'M' THEN I.QUANTIDADE END), 0) AS \"TOTAL BOI\",",
        "       COALESCE(sum(CASE WHEN E.SEXO = 'F' THEN I.QUANTIDADE END), 0) AS \"TOTAL VACA\",",
        "       round(COALESCE(sum(I.PESO_MEDIO * I.VALOR_ARROBA * I.QUANTIDADE), 0), 2) AS \"TOTAL REAIS\"",
        "  FROM XARVO_PEC.ORDEM_COMPRA_GADO C",
        "  LEFT JOIN XARVO_PEC.ITEM_ORDEM_COMPRA_GADO I ON I.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO",
        "  LEFT JOIN XARVO_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = I.ID_ESPECIE_GADO",
    };
    // Here the block filters rows that are already joined to the items, so its conditions may only
    // speak of the order, not of the number of rows.
    sql << condicoesPesquisa();
    // Unlike the list's EXISTS, this drops the items of other species. An order with 10 head of
    // species 3 and 5 of species 4, filtered by 3, counts as one order with 10 head. Orders
    // without items reach this point through the left join with a null species: they are counted
    // when the filter is 0 and left out otherwise.
    sql << "  AND (CAST(:ID_ESPECIE_GADO AS numeric) = 0"
           " OR COALESCE(I.ID_ESPECIE_GADO, 0) = CAST(:ID_ESPECIE_GADO AS numeric))";
    return sql;
}

// Lists the active lines of process type 'M' in companies the session may use, those of the
// session's current company first. CAMPO_ORDEM is 1 for that company and 2 for the others, so the
// rest are sorted by description with their companies mixed; if the session's company is null, all
// get 2. The join to EMPRESA supplies no column and only drops lines whose company has no record.
// There is nothing to bind.
QStringList linhasProducaoSql()
{
    return {
        "SELECT L.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, L.DESCRICAO, L.PESAGEM_ITEM_RECEBIMENTO,",
        "       L.UTILIZA_INTEG_API_CORVANTA,",
        "       CASE WHEN L.CODIGO_EMPRESA = XARVO.PKG_XARVO_GET_EMPRESA() THEN 1 ELSE 2 END AS CAMPO_ORDEM",
        "  FROM XARVO_PCP.LINHA_PRODUCAO L",
        "  JOIN XARVO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = L.CODIGO_EMPRESA",
        " WHERE L.ATIVA = 1",
        "   AND L.TIPO_PROCESSO = 'M'",
        "   AND XARVO.PERMISSAO_EMPRESA(L.CODIGO_EMPRESA) = 1",
        " ORDER BY CAMPO_ORDEM, L.DESCRICAO",
    };
}

// Only ATIVA_ALCADA_COMPRA is protected from null, so the reader must expect null in the other
// columns. A company without a parameter record gives no row at all, not a row of defaults.
QStringList parametrosSql()
{
    return {
        "SELECT FILTRA_ORDEM_FECHADA, APROVACAO_ORDEM_COMPRA, BLOQ_NEGOCIACAO_OC_APROVADA,",
        "       IMPRIME_DESPESAS_ACESSORIAS_OC, COALESCE(ATIVA_ALCADA_COMPRA, 0) AS ATIVA_ALCADA_COMPRA",
        "  FROM XARVO_PEC.PARAMETROS",
        " WHERE CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS numeric)",
    };
}

// Reads a different table from parametrosSql, so a company may have a row in one and none in the
// other. Unit 'A' is returned as '@'; other units, and null, come back as stored. Code that
// compares the unit must therefore look for '@'.
QStringList parametroCompraSql()
{
    return {
        "SELECT CODIGO_EMPRESA, CATEGORIA_ENTRADA_CT,",
        "       CASE WHEN UNIDADE_COMPRA = 'A' THEN '@' ELSE UNIDADE_COMPRA END AS UNIDADE_COMPRA,",
        "       VISUALIZA_COMPRA_TRANSFERENCIA, UTILIZA_LIBERACAO_PRECO, PROGRAMA_BONUS,",
        "       VALIDA_CADAST_AMBIENTAL_RURAL, INFORMAR_COMPRADOR_OC, CONTROLE_DESCONTO,",
        "       CONTA_BANCARIA_FAVORECIDO, UTILIZA_FECHAMENTO_PREVISAO, UTILIZA_INTEGRACAO_NICEPLANET,",
        "       NICEPLANET_CODIGO_UNIDADE, VISUALIZA_NEGOCIACAO_PESO_VIVO, VALIDAR_COTA_OC, VALIDAR_COTA_METODO,",
        "       COTA_ABATE_DATA_DIGITACAO, APROVACAO_PRECO_ACIMA_WF, SEGMENTAR_ACERTO_VIVO_DESTINO,",
        "       ACEITE_NEGOCIACAO_FUTURA, NEGOCIACAO_PESO_VIVO_LOTE,",
        "       COALESCE(INFORMAR_GUIA_RECOLHIMENTO, 0) AS INFORMAR_GUIA_RECOLHIMENTO,",
        "       OBRIGAT_NUMERO_MONITORAMENTO, INFORMAR_PRECO_TABELA_OC",
        "  FROM XARVO_PEC.PARAMETRO_ORDEM_COMPRA_GADO",
        " WHERE CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS numeric)",
    };
}

// The answer is whether a row comes back: no row means the user is not on the company's approval
// list. Both names are trimmed, so blanks padding either side do not matter, but upper and lower
// case still do.
QStringList permissaoSql()
{
    return {
        "SELECT /*PRG# 3356*/ trim(USUARIO) AS USUARIO",
        "  FROM XARVO_PEC.PERMISSAO_APROVACAO",
        " WHERE CODIGO_EMPRESA = CAST(:EMPRESA AS numeric)",
        "   AND trim(USUARIO) = trim(CAST(:USUARIO AS text))",
    };
}

namespace {

// The other orders of a company and line on a slaughter date.
QStringList posicaoNoDiaSql()
{
    // Both dates are cut to the day, so orders at 08:00 and 10:00 count together. The order's own
    // number is left out, which lets the same query serve a new order and one that is already
    // stored. A null in any of the four parameters makes its comparison null and the count 0.
    return {
        "SELECT /*PRG# 7184*/ count(*) AS QUANTIDADE",
        "  FROM XARVO_PEC.ORDEM_COMPRA_GADO",
        " WHERE CAST(DATA_ABATE AS date) = CAST(:data_abate AS date)",
        "   AND CODIGO_EMPRESA = CAST(:empresa AS integer)",
        "   AND ID_LINHA_PRODUCAO = CAST(:linha AS integer)",
        "   AND ID_ORDEM_COMPRA_GADO <> CAST(:ordem AS numeric)",
    };
}

} // namespace

// Gives the position after the day's other orders, counting from 0. If three orders are stored on
// the day, a new one gets 3, while one of those three gets 2, the last place. Orders that other
// users have not saved yet are not counted, so two new orders may get the same number; the list
// query works out the positions afresh when it is read.
int posicaoNoDia(const QVariant &dataAbate, const QVariant &empresa, const QVariant &linha,
                 const QVariant &ordem)
{
    platform::db::Query posicao(framework::DataBase());
    posicao.setSql(posicaoNoDiaSql());
    posicao.setParam(QStringLiteral("data_abate"), dataAbate);
    posicao.setParam(QStringLiteral("empresa"), empresa);
    posicao.setParam(QStringLiteral("linha"), linha);
    posicao.setParam(QStringLiteral("ordem"), ordem);
    posicao.open();
    // A count without GROUP BY returns exactly one row, so the field is read without testing for
    // an empty result.
    return posicao.field(0).asInteger();
}

} // namespace purchase_orders
