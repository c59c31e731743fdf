/*
 * Keeps the bank accounts of payees, reading and writing both the account registry and the bank
 * data held on the supplier record. The search list merges the two sources and gives each row a
 * key, which leContaEscolhida() turns back into a full ContaFavorecido. On saving,
 * contaRegistrada() tells whether an account is already known, and the caller then either updates
 * it or adds it with registraConta(). Each function runs on the session it is given and opens no
 * transaction itself, so the caller decides what is committed together.
 */
#include "contafavorecido.h"

#include "framework/globalroutines.h"

#include "platform/db/result.h"
#include "platform/db/session.h"

namespace purchase_orders {

using platform::db::Session;

namespace {

// Turns empty text into a database null, so that COALESCE and IS NOT DISTINCT FROM in the queries
// here treat a field left blank as absent and not as an empty string.
QVariant nulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

} // namespace

// Looks for a deactivated account with these details and answers true when there is none. An
// account that is not registered at all therefore passes, and so does one whose ATIVA is null,
// because COALESCE counts it as active. The values are bound by number, so the list order is
// entity, bank, agency, account even though $2 appears first in the text.
bool ValidaContaFavorecido(Session &db, const QVariant &CodEntidade, const QVariant &Banco, const QString &Agencia,
                           const QString &Conta)
{
    return db.scalar(QStringLiteral("SELECT CCE.ID_CONTA_CORRENTE_ENTIDADE"
                                    "  FROM XARVO_FIN.CONTA_CORRENTE_ENTIDADE CCE"
                                    "  JOIN XARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = CCE.ID_ENTIDADE"
                                    " WHERE COALESCE(CCE.ATIVA, 1) = 0"
                                    "   AND CCE.CODIGO_BANCO = CAST($2 AS numeric)"
                                    "   AND CCE.AGENCIA = CAST($3 AS text) AND CCE.CONTA = CAST($4 AS text)"
                                    "   AND E.ID_ENTIDADE = CAST($1 AS numeric) LIMIT 1"),
                     {CodEntidade, Banco, Agencia, Conta})
        .isNull();
}

// Finds the account by entity, bank, agency and number; check digits and the active flag play no
// part. If several rows match, the lowest id is returned, so repeated calls agree, and no match
// gives null.
QVariant contaRegistrada(Session &db, const QVariant &entidade, const QVariant &banco, const QString &agencia,
                         const QString &conta)
{
    return db.scalar(QStringLiteral("SELECT /*PRG# 3362*/ ID_CONTA_CORRENTE_ENTIDADE"
                                    "  FROM XARVO_FIN.CONTA_CORRENTE_ENTIDADE"
                                    " WHERE CODIGO_BANCO = CAST($2 AS numeric) AND CONTA = CAST($4 AS text)"
                                    "   AND AGENCIA = CAST($3 AS text) AND ID_ENTIDADE = CAST($1 AS numeric)"
                                    " ORDER BY ID_CONTA_CORRENTE_ENTIDADE LIMIT 1"),
                     {entidade, banco, agencia, conta});
}

// Inserts the account as active and returns its id, which is drawn from the sequence first so that
// it is known without reading the row back.
QVariant registraConta(Session &db, const QVariant &entidade, const ContaFavorecido &c)
{
    const QVariant id = framework::ProximoSequencial(QStringLiteral("XARVO_FIN.SQ_CONTA_CORRENTE_ENTIDADE"));
    // ATIVA is the literal 1, so from there on the parameter numbers fall one behind the columns:
    // TIPO_CONTA is the thirteenth column and takes $12. A null account type is stored as 1. Keep
    // the list below in step when adding a column.
    db.command(QStringLiteral("INSERT INTO XARVO_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, CODIGO_BANCO,"
                              " ID_ENTIDADE, CONTA, AGENCIA, NOME, ATIVA, TIPO, CNPJ_CPF_FAVORECIDO,"
                              " TIPO_PESSOA_FAVORECIDO, DIGITO_AGENCIA, DIGITO_CONTA, TIPO_CONTA)"
                              " VALUES ($1, CAST($2 AS integer), CAST($3 AS integer), $4, $5, $6, 1, $7, $8, $9, $10,"
                              " $11, COALESCE(CAST($12 AS integer), 1))"),
               {id, c.banco, entidade, c.conta, c.agencia, c.nome, nulo(c.tipo), nulo(c.cnpjCpf), nulo(c.tipoPessoa),
                nulo(c.digitoAgencia), nulo(c.digitoConta), c.tipoConta});
    return id;
}

// An empty tax number leaves the stored one alone instead of erasing it, and a null id means there
// is no account to update.
void gravaCnpjConta(Session &db, const QVariant &idConta, const QString &cnpjCpf)
{
    if (cnpjCpf.isEmpty() || idConta.isNull())
        return;
    db.command(QStringLiteral("UPDATE XARVO_FIN.CONTA_CORRENTE_ENTIDADE SET CNPJ_CPF_FAVORECIDO = $2"
                              " WHERE ID_CONTA_CORRENTE_ENTIDADE = CAST($1 AS integer)"),
               {idConta, cnpjCpf});
}

// Copies the account to the supplier record of the entity, and to the registry only the person
// type. An entity without a supplier record simply matches no row in the first update.
void atualizaFornecedorEConta(Session &db, const QVariant &entidade, const ContaFavorecido &c, const QVariant &idConta)
{
    // TIPO_CONTA is text in this table, unlike the registry, so the value is cast and a missing
    // one becomes '1'.
    db.command(QStringLiteral("UPDATE XARVO_MAT.FORNECEDOR SET CODIGO_BANCO = CAST($2 AS integer),"
                              " CONTA_CORRENTE = $3, CODIGO_AGENCIA = $4, DIGITO_CONTA_CORRENTE = $5,"
                              " DIGITO_AGENCIA = $6, TIPO_CONTA = COALESCE(CAST($7 AS text), '1')"
                              " WHERE ID_ENTIDADE = CAST($1 AS integer)"),
               {entidade, c.banco, c.conta, c.agencia, nulo(c.digitoConta), nulo(c.digitoAgencia), c.tipoConta});
    // A null id means the account has no registry row. An empty person type is written as null,
    // which the searches here read as 'J'.
    if (!idConta.isNull())
        db.command(QStringLiteral("UPDATE XARVO_FIN.CONTA_CORRENTE_ENTIDADE SET TIPO_PESSOA_FAVORECIDO = $2"
                                  " WHERE ID_CONTA_CORRENTE_ENTIDADE = CAST($1 AS integer)"),
                   {idConta, nulo(c.tipoPessoa)});
}

// Lists an entity's active registered accounts first, then the account on its supplier record if
// the registry lacks it. IS NOT DISTINCT FROM makes two null digits count as equal, where a plain
// = would let the same account appear twice. The registry test ignores ATIVA, so a deactivated
// account also hides its supplier copy. The key starts with C and the account id, or F and the
// entity id, such as C15 or F42; leContaEscolhida() depends on that form.
QString sqlPesquisaContas()
{
    return QStringLiteral(
        "SELECT X.\"Banco\", X.\"Descrição\", X.\"Agência\", X.\"Dígito Agência\", X.\"Conta\", X.\"Dígito Conta\","
        "       X.\"Favorecido\", X.\"CNPJ/CPF\", X.\"Tipo Conta\", X.\"Tipo Pessoa\", X.\"Chave\""
        "  FROM (SELECT CCE.CODIGO_BANCO AS \"Banco\", B.NOME AS \"Descrição\", CCE.AGENCIA AS \"Agência\","
        "               CCE.DIGITO_AGENCIA AS \"Dígito Agência\", CCE.CONTA AS \"Conta\", CCE.DIGITO_CONTA AS \"Dígito Conta\","
        "               CCE.NOME AS \"Favorecido\", COALESCE(CCE.CNPJ_CPF_FAVORECIDO, E.CPF_CNPJ) AS \"CNPJ/CPF\","
        "               CCE.TIPO_CONTA AS \"Tipo Conta\", COALESCE(CCE.TIPO_PESSOA_FAVORECIDO, 'J') AS \"Tipo Pessoa\","
        "               'C' || CCE.ID_CONTA_CORRENTE_ENTIDADE AS \"Chave\", 1 AS ORDEM, CCE.ID_CONTA_CORRENTE_ENTIDADE AS ID"
        "          FROM XARVO_FIN.CONTA_CORRENTE_ENTIDADE CCE"
        "          JOIN XARVO_FIN.BANCO B ON B.CODIGO_BANCO = CCE.CODIGO_BANCO"
        "          JOIN XARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = CCE.ID_ENTIDADE"
        "         WHERE CCE.ATIVA = 1 AND CCE.ID_ENTIDADE = CAST(:ID_ENTIDADE AS integer)"
        "        UNION ALL"
        "        SELECT F.CODIGO_BANCO, B.NOME, F.CODIGO_AGENCIA, F.DIGITO_AGENCIA, F.CONTA_CORRENTE,"
        "               F.DIGITO_CONTA_CORRENTE, F.RAZAO_SOCIAL, F.CGC, CASE F.TIPO_CONTA WHEN '2' THEN 2 ELSE 1 END, 'J',"
        "               'F' || F.ID_ENTIDADE, 2, F.CODIGO_FORNECEDOR"
        "          FROM XARVO_MAT.FORNECEDOR F"
        "          JOIN XARVO_FIN.BANCO B ON B.CODIGO_BANCO = F.CODIGO_BANCO"
        "         WHERE F.ID_ENTIDADE = CAST(:ID_ENTIDADE AS integer)"
        "           AND NOT EXISTS (SELECT 1 FROM XARVO_FIN.CONTA_CORRENTE_ENTIDADE C"
        "                            WHERE C.ID_ENTIDADE = F.ID_ENTIDADE AND C.CODIGO_BANCO = F.CODIGO_BANCO"
        "                              AND C.AGENCIA IS NOT DISTINCT FROM F.CODIGO_AGENCIA"
        "                              AND C.DIGITO_AGENCIA IS NOT DISTINCT FROM F.DIGITO_AGENCIA"
        "                              AND C.CONTA IS NOT DISTINCT FROM F.CONTA_CORRENTE"
        "                              AND C.DIGITO_CONTA IS NOT DISTINCT FROM F.DIGITO_CONTA_CORRENTE)) X"
        " ORDER BY X.ORDEM, X.ID");
}

// Reads back the account behind a key from sqlPesquisaContas(). "C15" loads registry account 15
// and "F42" the supplier record of entity 42, while "C", "X15" and "C1a" give no account. On any
// such failure, or when the row is gone, the output pointers are left untouched.
std::optional<ContaFavorecido> leContaEscolhida(Session &db, const QString &chave, QVariant *idConta,
                                                QVariant *idEntidade)
{
    if (chave.size() < 2)
        return std::nullopt;
    const QChar origem = chave.at(0);
    bool ok = false;
    const qint64 id = chave.mid(1).toLongLong(&ok);
    if (!ok || (origem != QLatin1Char('C') && origem != QLatin1Char('F')))
        return std::nullopt;
    const bool registrada = origem == QLatin1Char('C');
    // Both statements must return the same twelve columns in the same order, because the reading
    // below goes by position. The supplier one fills the type and account id with nulls. Its key
    // holds only the entity, so the lowest supplier code is taken when there are several.
    const auto r = db.exec(
        registrada
            ? QStringLiteral("SELECT CCE.CODIGO_BANCO, CCE.AGENCIA, CCE.DIGITO_AGENCIA, CCE.CONTA, CCE.DIGITO_CONTA, CCE.NOME,"
                             "       COALESCE(CCE.CNPJ_CPF_FAVORECIDO, E.CPF_CNPJ), COALESCE(CCE.TIPO_PESSOA_FAVORECIDO, 'J'),"
                             "       CCE.TIPO_CONTA, CCE.TIPO, CCE.ID_CONTA_CORRENTE_ENTIDADE, CCE.ID_ENTIDADE"
                             "  FROM XARVO_FIN.CONTA_CORRENTE_ENTIDADE CCE"
                             "  JOIN XARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = CCE.ID_ENTIDADE"
                             " WHERE CCE.ID_CONTA_CORRENTE_ENTIDADE = $1")
            : QStringLiteral("SELECT CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA, CONTA_CORRENTE, DIGITO_CONTA_CORRENTE,"
                             "       RAZAO_SOCIAL, CGC, 'J', CASE TIPO_CONTA WHEN '2' THEN 2 ELSE 1 END, CAST(NULL AS text),"
                             "       CAST(NULL AS integer), ID_ENTIDADE"
                             "  FROM XARVO_MAT.FORNECEDOR WHERE ID_ENTIDADE = $1"
                             " ORDER BY CODIGO_FORNECEDOR LIMIT 1"),
        {id});
    if (r.rowCount() == 0)
        return std::nullopt;
    ContaFavorecido c;
    c.banco = r.value(0, 0);
    c.agencia = r.value(0, 1).toString();
    c.digitoAgencia = r.value(0, 2).toString();
    c.conta = r.value(0, 3).toString();
    c.digitoConta = r.value(0, 4).toString();
    c.nome = r.value(0, 5).toString();
    c.cnpjCpf = r.value(0, 6).toString();
    c.tipoPessoa = r.value(0, 7).toString();
    c.tipoConta = r.value(0, 8);
    c.tipo = r.value(0, 9).toString();
    // Both outputs are optional. For a supplier key the account id comes back null, which tells
    // the caller that the account is not in the registry.
    if (idConta)
        *idConta = r.value(0, 10);
    if (idEntidade)
        *idEntidade = r.value(0, 11);
    return c;
}

// Picks the CNPJ mask for 'J' and the CPF mask for 'F' from the configuration. Other types match
// no branch, so the null result becomes an empty string.
QString mascaraTipoPessoa(Session &db, const QString &tipo)
{
    return db.scalar(QStringLiteral("SELECT CASE CAST($1 AS text) WHEN 'J' THEN C.MASCARA_CNPJ"
                                    " WHEN 'F' THEN C.MASCARA_CPF END FROM XARVO.CONFIG_XARVO C LIMIT 1"),
                     {tipo})
        .toString();
}

// Does the same from the type stored on the entity, found by its id or by its code depending on
// porId. The two are different columns, so passing one kind of number with the wrong flag can pick
// another entity. An unknown entity gives an empty mask.
QString RetornaMascaraEntidade(Session &db, bool porId, const QVariant &entidade)
{
    return db.scalar(porId ? QStringLiteral("SELECT /*PRG#3357*/ CASE E.TIPO_ENTIDADE WHEN 'J' THEN C.MASCARA_CNPJ"
                                            " WHEN 'F' THEN C.MASCARA_CPF END FROM XARVO_VEN.ENTIDADE E, XARVO.CONFIG_XARVO C"
                                            " WHERE E.ID_ENTIDADE = CAST($1 AS integer) LIMIT 1")
                           : QStringLiteral("SELECT /*PRG#3357*/ CASE E.TIPO_ENTIDADE WHEN 'J' THEN C.MASCARA_CNPJ"
                                            " WHEN 'F' THEN C.MASCARA_CPF END FROM XARVO_VEN.ENTIDADE E, XARVO.CONFIG_XARVO C"
                                            " WHERE E.CODIGO_ENTIDADE = CAST($1 AS integer) LIMIT 1"),
                     {entidade})
        .toString();
}

} // namespace purchase_orders
