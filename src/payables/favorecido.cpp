/*
 * Holds the SQL that ties a title's supplier to its payees and contracts, plus a search of
 * enrolments by company. The three constants are search texts with named parameters; leFavorecido
 * and contratoDoFornecedor query the database directly for one payee or one contract. Each direct
 * query follows the same joins and conditions as its search, so a change to one side usually has
 * to be made to the other.
 */
#include "favorecido.h"

#include "platform/db/result.h"
#include "platform/db/session.h"

namespace payables {

// In the account table ID_ENTIDADE is the title supplier's entity and ID_ENTIDADE_FAVORECIDO the
// payee's. There is one row per account, so a payee with two accounts is listed twice. COALESCE is
// needed because joining text with a null digit would make the whole column null.
const char *const kPesquisaFavorecidos =
    "SELECT /*PRG #4044*/ F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\","
    "       CCE.CONTA || '-' || COALESCE(CCE.DIGITO_CONTA, '') \"Conta\","
    "       CCE.AGENCIA || '-' || COALESCE(CCE.DIGITO_AGENCIA, '') \"Agência\", F.CGC \"CNPJ\""
    "  FROM XARVO_FIN.CONTA_CORRENTE_ENTIDADE CCE"
    "  JOIN XARVO_MAT.FORNECEDOR F ON F.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO"
    " WHERE CCE.ID_ENTIDADE = (SELECT F2.ID_ENTIDADE FROM XARVO_MAT.FORNECEDOR F2"
    "                           WHERE F2.CODIGO_FORNECEDOR = CAST(:p_fornecedor AS integer))";

// A contract without a supplier takes the parameter's value in the filter and so matches whichever
// supplier is given; the column shown falls back to the supplier of the contract type instead. A
// null parameter matches nothing.
const char *const kPesquisaContratos =
    "SELECT /*PRG #4044*/ C.CODIGO_EMPRESA \"Empresa\", C.ID_CONTRATO \"Contrato\","
    "       COALESCE(C.CODIGO_FORNECEDOR, TC.CODIGO_FORNECEDOR_TIT) \"Fornecedor\","
    "       C.DATA_EMISSAO \"Emissão\", C.DATA_VENCIMENTO \"Vencimento\", C.VALOR \"Valor\""
    "  FROM XARVO_FIN.CONTRATO C"
    "  JOIN XARVO_FIN.TIPO_CONTRATO TC ON TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO"
    " WHERE TC.TIPO IN ('FO', 'DP', 'CG')"
    "   AND COALESCE(C.CODIGO_FORNECEDOR, CAST(:p_fornecedor AS integer)) = CAST(:p_fornecedor AS integer)"
    " ORDER BY C.ID_CONTRATO";

// The outer join keeps enrolments with no person record, which then show and sort by the name
// stored in the enrolment. The company is reached through the grade's course.
const char *const kPesquisaMatriculas =
    "SELECT /*PRG #4044*/ M.NUMERO_MATRICULA \"Matricula\", M.ANO \"Ano\", P.ID_PESSOA \"Código\","
    "       COALESCE(P.NOME, M.NOME_ALUNO) \"Aluno\", M.SITUACAO \"Situação\""
    "  FROM XARVO_ACAD.MATRICULA M"
    "  JOIN XARVO_ACAD.SERIE S ON S.ID_SERIE = M.ID_SERIE"
    "  JOIN XARVO_ACAD.CURSO C ON C.ID_CURSO = S.ID_CURSO"
    "  LEFT JOIN XARVO_ACAD.PESSOA P ON P.ID_PESSOA = M.ID_PESSOA"
    " WHERE C.CODIGO_EMPRESA = CAST(:p_empresa AS integer)"
    " ORDER BY COALESCE(P.NOME, M.NOME_ALUNO), M.ANO";

// F is the payee and F2 the title's supplier, joined through the account between their entities.
// The lowest account id wins, so repeated calls agree while the data is unchanged. The outer join
// on the bank keeps an account whose bank is not registered, with an empty bank name.
std::optional<DadosFavorecido> leFavorecido(platform::db::Session &db, const QVariant &favorecido,
                                            const QVariant &fornecedor)
{
    const auto r = db.exec(
        QStringLiteral("SELECT /*PRG #4044*/ CCE.ID_CONTA_CORRENTE_ENTIDADE, F.RAZAO_SOCIAL, F.CGC, CCE.CODIGO_BANCO,"
                       "       B.NOME AS NOME_BANCO, CCE.AGENCIA, CCE.DIGITO_AGENCIA, CCE.CONTA, CCE.DIGITO_CONTA,"
                       "       CCE.TIPO_PESSOA AS TIPO_PESSOA_FAVORECIDO"
                       "  FROM XARVO_MAT.FORNECEDOR F"
                       "  JOIN XARVO_FIN.CONTA_CORRENTE_ENTIDADE CCE ON CCE.ID_ENTIDADE_FAVORECIDO = F.ID_ENTIDADE"
                       "  JOIN XARVO_MAT.FORNECEDOR F2 ON F2.ID_ENTIDADE = CCE.ID_ENTIDADE"
                       "  LEFT JOIN XARVO_FIN.BANCO B ON B.CODIGO_BANCO = CCE.CODIGO_BANCO"
                       " WHERE F.CODIGO_FORNECEDOR = CAST($1 AS integer)"
                       "   AND F2.CODIGO_FORNECEDOR = CAST($2 AS integer)"
                       " ORDER BY CCE.ID_CONTA_CORRENTE_ENTIDADE LIMIT 1"),
        {favorecido, fornecedor});
    if (r.rowCount() == 0)
        return std::nullopt;
    DadosFavorecido d;
    // Values are read by position, so the SELECT list and these indexes must change together.
    d.idContaCorrenteEntidade = r.value(0, 0);
    d.razaoSocial = r.value(0, 1).toString();
    d.cgc = r.value(0, 2).toString();
    d.codigoBanco = r.value(0, 3);
    d.nomeBanco = r.value(0, 4).toString();
    d.agencia = r.value(0, 5).toString();
    d.digitoAgencia = r.value(0, 6).toString();
    d.conta = r.value(0, 7).toString();
    d.digitoConta = r.value(0, 8).toString();
    d.tipoPessoaConta = r.value(0, 9).toString();
    return d;
}

// The query selects the constant 1, so a null result means that no contract matched. A contract
// with no supplier passes for any non-null supplier, as in kPesquisaContratos.
bool contratoDoFornecedor(platform::db::Session &db, const QVariant &contrato, const QVariant &fornecedor)
{
    return !db.scalar(QStringLiteral("SELECT /*PRG #4044*/ 1 FROM XARVO_FIN.CONTRATO C"
                                     "  JOIN XARVO_FIN.TIPO_CONTRATO TC ON TC.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO"
                                     " WHERE C.ID_CONTRATO = CAST($1 AS integer) AND TC.TIPO IN ('FO', 'DP', 'CG')"
                                     "   and    COALESCE(C.codigo_fornecedor, CAST($2 AS integer)) = CAST($2 AS integer)"),
                      {contrato, fornecedor})
                .isNull();
}

} // namespace payables
