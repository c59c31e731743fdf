/*
 * Builds the SQL that reads, inserts, updates and deletes the payment-modality rows of a payable
 * title, and prepares a query to use it. One column list, colunasModalidade, feeds the SELECT,
 * INSERT and UPDATE texts, so a column added there reaches all three. A second, shorter list marks
 * the columns whose shown value may come from the supplier instead of the row; these get their own
 * expressions in the SELECT and their own entries in the update object. configuraQueryModalidade
 * ties the pieces to a query, and valoresNovaModalidade fills a row newly added to it.
 */
#include "modalidadesql.h"

#include "framework/database.h"
#include "framework/globalroutines.h"

#include "platform/db/query.h"

namespace modalidade {

// The names serve both as table columns and as parameter names, so each entry must match the
// table's column exactly. The key ID_TITULO_PAGAR_MODALIDADE belongs in the list because the
// INSERT writes it, while the UPDATE filters it out. The list is built on the first call and
// shared afterwards.
const QStringList &colunasModalidade()
{
    static const QStringList colunas = {
        "ID_TITULO_PAGAR_MODALIDADE", "SEQUENCIAL_TITULO_PAGAR", "VALOR", "CODIGO_INDICE", "CODIGO_EMPRESA_LOCAL",
        "CODIGO_BANCO_MODALIDADE", "MODALIDADE_PAGAMENTO", "DESCRICAO_MODALIDADE", "CODIGO_COMPENSACAO",
        "FINALIDADE_DOC", "FINALIDADE_TED", "COMP_TIPO_SERVICO", "INDICATIVO_FORMA_PAGAMENTO", "HORA_CONSULTA_SALDO",
        "INSTRUCAO", "CODIGO_FILIAL", "RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO", "CNPJ_CPF_FAVORECIDO",
        "CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
        "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR", "TIPO_CONTA", "TIPO_DOCUMENTO", "CAMPO_LIVRE",
        "TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE", "CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BOLETO", "ID_TIPO_CODBAR",
        "CODIGO_BANCO", "MOEDA", "DIGITO_CODIGO_BARRA", "FATOR_VENCIMENTO", "VALOR_DOCUMENTO", "NOSSO_NUMERO",
        "CARTEIRA", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO", "RAZAO_SOCIAL_PAGADOR", "TIPO_PESSOA_PAGADOR",
        "CNPJ_CPF_PAGADOR", "RAZAO_SOCIAL_SACADOR", "TIPO_PESSOA_SACADOR", "CNPJ_CPF_SACADOR",
        "RECONHECIMENTO_DIVIDA", "CODIGO_MOTIVO_ALEGACAO", "CODIGO_RASTREAMENTO", "TIPO_CONTRIBUINTE",
        "ID_CONTRIBUINTE", "NOME_CONTRIBUINTE", "CODIGO_RECEITA_TRIBUTO", "NUMERO_REFERENCIA_TRIBUTO",
        "CODIGO_DIVIDA_ATIVA", "INSCRICAO_ESTADUAL", "NUMERO_PARCELA_NOTIFICACAO", "EXERCICIO",
        "VALOR_RECEITA_BRUTA_ACUMULADA", "VALOR_OUTRAS_ENTIDADES", "VALOR_HONORARIO", "PAGAMENTO_FGTS", "ID_FGTS",
        "NUMERO_LACRE_CONECT_SOCIAL", "DIGITO_LACRE_CONECT_SOCIAL", "ID_PARAMETRO_PAGAMENTO_INSS", "RENAVAM",
        "NOVO_RENAVAM", "PLACA", "UNIDADE_FEDERATIVA", "CODIGO_MUNICIPIO"};
    return colunas;
}

namespace {

// Columns the reading query derives (defaults from the supplier): written
// back as shown, without comparing them with the stored value.
const QStringList &colunasComPadrao()
{
    // A name listed here is left out of the plain M. columns in sqlModalidadesTitulo, so it needs
    // an expression with the same alias written there by hand. Without one the column would vanish
    // from the result while INSERT and UPDATE still refer to it.
    static const QStringList colunas = {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR",
                                        "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR",
                                        "DIGITO_CONTA_FORNECEDOR", "TIPO_PESSOA_FAVORECIDO", "TIPO_CHAVE", "CHAVE_PIX"};
    return colunas;
}

} // namespace

// Each row comes with its fallbacks already resolved. For the account columns COALESCE takes the
// row's own value, then the supplier's, then that of the supplier entity's active account with the
// lowest ID; person type and PIX key stop at the supplier. The fallback works column by column.
// The LEFT JOINs keep a modality row even when the supplier, account or bank is absent, whereas
// the inner join to TITULO_PAGAR requires the title.
QStringList sqlModalidadesTitulo()
{
    QStringList proprias;
    // Skips the columns with a default, so that each name appears once in the result and a lookup
    // by field name is unambiguous.
    for (const QString &c : colunasModalidade())
        if (!colunasComPadrao().contains(c))
            proprias << QStringLiteral("M.") + c;
    // The three VALOR_TOTAL columns sum over the whole title, not over the current row, so they
    // repeat on each of its rows; COALESCE turns a sum over no rows into 0. The paid and rejected
    // totals join the electronic payment items and filter on RETORNO 'O' or 'R', while the entered
    // total needs no item. The typed line is cut into four blocks of 12 starting at 1, 13, 25 and
    // 37, which covers 48 characters. The bank name join repeats the same COALESCE as the bank
    // code, so name and code agree.
    return {
        QStringLiteral("SELECT /*PRG #4044*/"),
        QStringLiteral("       COALESCE(M.CODIGO_BANCO_FORNECEDOR, F.CODIGO_BANCO, CC.CODIGO_BANCO) AS CODIGO_BANCO_FORNECEDOR,"),
        QStringLiteral("       CAST(COALESCE(M.CODIGO_AGENCIA_FORNECEDOR, F.CODIGO_AGENCIA, CC.AGENCIA) AS varchar(10)) AS CODIGO_AGENCIA_FORNECEDOR,"),
        QStringLiteral("       COALESCE(M.DIGITO_AGENCIA_FORNECEDOR, F.DIGITO_AGENCIA, CC.DIGITO_AGENCIA) AS DIGITO_AGENCIA_FORNECEDOR,"),
        QStringLiteral("       CAST(COALESCE(M.CONTA_CORRENTE_FORNECEDOR, F.CONTA_CORRENTE, CC.CONTA) AS varchar(20)) AS CONTA_CORRENTE_FORNECEDOR,"),
        QStringLiteral("       COALESCE(M.DIGITO_CONTA_FORNECEDOR, F.DIGITO_CONTA_CORRENTE, CC.DIGITO_CONTA) AS DIGITO_CONTA_FORNECEDOR,"),
        QStringLiteral("       COALESCE(M.TIPO_PESSOA_FAVORECIDO, F.TIPO_PESSOA) AS TIPO_PESSOA_FAVORECIDO,"),
        QStringLiteral("       COALESCE(M.TIPO_CHAVE, F.TIPO_CHAVE) AS TIPO_CHAVE,"),
        QStringLiteral("       COALESCE(M.CHAVE_PIX, F.CHAVE_PIX) AS CHAVE_PIX,"),
        QStringLiteral("       ") + proprias.join(QStringLiteral(", ")) + QLatin1Char(','),
        QStringLiteral("       BF.NOME AS BANCO_CREDITO, BM.NOME AS BANCO_MODALIDADE, BM.LEIAUTE_PAGFOR,"),
        QStringLiteral("       PI.CODIGO_PAGAMENTO AS CODIGO_PARAMETRO_PAG_INSS, SUBSTR(PI.DESCRICAO, 1, 250) AS DESCRICAO_PARAMETRO_PAG_INSS,"),
        QStringLiteral("       (SELECT COALESCE(SUM(M2.VALOR), 0) FROM XARVO_FIN.TITULO_PAGAR_MODALIDADE M2"),
        QStringLiteral("          JOIN XARVO_FIN.ITEM_PAGAMENTO_ELETRONICO I ON I.ID_TITULO_PAGAR_MODALIDADE = M2.ID_TITULO_PAGAR_MODALIDADE"),
        QStringLiteral("         WHERE M2.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR AND I.RETORNO = 'O') AS VALOR_TOTAL_LIQUIDADO,"),
        QStringLiteral("       (SELECT COALESCE(SUM(M2.VALOR), 0) FROM XARVO_FIN.TITULO_PAGAR_MODALIDADE M2"),
        QStringLiteral("          JOIN XARVO_FIN.ITEM_PAGAMENTO_ELETRONICO I ON I.ID_TITULO_PAGAR_MODALIDADE = M2.ID_TITULO_PAGAR_MODALIDADE"),
        QStringLiteral("         WHERE M2.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR AND I.RETORNO = 'R') AS VALOR_TOTAL_REJEITADO,"),
        QStringLiteral("       (SELECT COALESCE(SUM(M2.VALOR), 0) FROM XARVO_FIN.TITULO_PAGAR_MODALIDADE M2"),
        QStringLiteral("         WHERE M2.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR) AS VALOR_TOTAL_LANCADO,"),
        QStringLiteral("       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 1, 12) AS LINHA_DIGITAVEL_BLOCO1,"),
        QStringLiteral("       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 13, 12) AS LINHA_DIGITAVEL_BLOCO2,"),
        QStringLiteral("       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 25, 12) AS LINHA_DIGITAVEL_BLOCO3,"),
        QStringLiteral("       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 37, 12) AS LINHA_DIGITAVEL_BLOCO4"),
        QStringLiteral("  FROM XARVO_FIN.TITULO_PAGAR_MODALIDADE M"),
        QStringLiteral("  JOIN XARVO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("  LEFT JOIN XARVO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"),
        QStringLiteral("  LEFT JOIN LATERAL (SELECT C.CODIGO_BANCO, C.AGENCIA, C.DIGITO_AGENCIA, C.CONTA, C.DIGITO_CONTA"),
        QStringLiteral("                       FROM XARVO_FIN.CONTA_CORRENTE_ENTIDADE C"),
        QStringLiteral("                      WHERE C.ID_ENTIDADE = F.ID_ENTIDADE AND C.ATIVA = 1"),
        QStringLiteral("                      ORDER BY C.ID_CONTA_CORRENTE_ENTIDADE LIMIT 1) CC ON TRUE"),
        QStringLiteral("  LEFT JOIN XARVO_FIN.BANCO BF"),
        QStringLiteral("    ON BF.CODIGO_BANCO = COALESCE(M.CODIGO_BANCO_FORNECEDOR, F.CODIGO_BANCO, CC.CODIGO_BANCO)"),
        QStringLiteral("  LEFT JOIN XARVO_FIN.BANCO BM ON BM.CODIGO_BANCO = M.CODIGO_BANCO_MODALIDADE"),
        QStringLiteral("  LEFT JOIN XARVO_RH.PARAMETRO_PAGAMENTO_INSS PI ON PI.ID_PARAMETRO_PAGAMENTO_INSS = M.ID_PARAMETRO_PAGAMENTO_INSS"),
        QStringLiteral(" WHERE M.SEQUENCIAL_TITULO_PAGAR = CAST(:SEQUENCIAL_TITULO_PAGAR AS integer)"),
        QStringLiteral(" ORDER BY M.ID_TITULO_PAGAR_MODALIDADE"),
    };
}

// Derives the three write statements from the column list. Joined names and totals such as
// BANCO_CREDITO or VALOR_TOTAL_LANCADO are not in that list, so they are read but not written.
platform::db::UpdateSql updateSqlModalidade()
{
    platform::db::UpdateSql sql;
    QStringList valores, atribuicoes;
    for (const QString &c : colunasModalidade()) {
        // Filled in the same loop order as the column list, so the n-th parameter of the VALUES
        // clause belongs to the n-th column.
        valores << QLatin1Char(':') + c;
        // The key stays out of the SET list; an update finds its row by it and does not change it.
        if (c != QLatin1String("ID_TITULO_PAGAR_MODALIDADE"))
            atribuicoes << QStringLiteral("  %1 = :%1").arg(c);
    }
    sql.insertSql << QStringLiteral("INSERT /*PRG #4044*/ INTO XARVO_FIN.TITULO_PAGAR_MODALIDADE")
                  << QStringLiteral("  (") + colunasModalidade().join(QStringLiteral(", ")) + QLatin1Char(')')
                  << QStringLiteral("VALUES")
                  << QStringLiteral("  (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')');
    sql.modifySql << QStringLiteral("UPDATE /*PRG #4044*/ XARVO_FIN.TITULO_PAGAR_MODALIDADE SET");
    // Puts a comma after each assignment except the last, since SQL rejects one before WHERE.
    for (int i = 0; i < atribuicoes.size(); ++i)
        sql.modifySql << atribuicoes.at(i) + (i + 1 < atribuicoes.size() ? QStringLiteral(",") : QString());
    sql.modifySql << QStringLiteral(" WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE");
    sql.deleteSql << QStringLiteral("DELETE /*PRG #4044*/ FROM XARVO_FIN.TITULO_PAGAR_MODALIDADE")
                  << QStringLiteral(" WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE");
    // These columns may show a supplier default that differs from what the row stores, so each
    // gets an entry in comparedAs.
    for (const QString &c : colunasComPadrao())
        sql.comparedAs.insert(c, QString());
    return sql;
}

void configuraQueryModalidade(platform::db::Query &q)
{
    // The query is closed before its statement is replaced, and the caller opens it again after
    // binding SEQUENCIAL_TITULO_PAGAR.
    q.close();
    q.setSql(sqlModalidadesTitulo());
    q.setCachedUpdates(true);
    q.setUpdateSql(updateSqlModalidade());
}

// Writes into the current row of q, so the caller must already have added the new row.
void valoresNovaModalidade(platform::db::Query &q, const QVariant &sequencialTitulo)
{
    // The key is drawn from the sequence up front because the INSERT passes it as a parameter. A
    // number drawn for a row that is later abandoned leaves a gap.
    q.fieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"))
        .setValue(framework::ProximoSequencial(QStringLiteral("XARVO_FIN.SQ_TITULO_PAGAR_MODALIDADE")));
    q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(sequencialTitulo);
    // Code and description are stored in separate columns, so the two lines must be changed
    // together.
    q.fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).setValue(QStringLiteral("01"));
    q.fieldByName(QStringLiteral("DESCRICAO_MODALIDADE")).setValue(QStringLiteral("Crédito Conta Corrente"));
    for (const char *zero : {"VALOR_RECEITA_BRUTA_ACUMULADA", "PAGAMENTO_FGTS", "VALOR_OUTRAS_ENTIDADES"})
        q.fieldByName(QLatin1String(zero)).setValue(0);
    q.fieldByName(QStringLiteral("CODIGO_INDICE")).setValue(1);
}

} // namespace modalidade
