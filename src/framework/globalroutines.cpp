/*
 * Gives the forms small database reads and writes, plus helpers for query texts and record state.
 * A typical function runs one statement through DataBase() and turns a missing row into a plain
 * value such as 0, an empty text or a null QVariant. Where a caller's table or column name becomes
 * part of the SQL, it is checked first and an exception stops the call before any statement runs;
 * the values looked up are bound as parameters. GravaLogAuditoria reads its conditions on
 * DataBase() but inserts through SideConnection().
 */
#include "globalroutines.h"

#include "database.h"
#include "sqltext.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <QRegularExpression>

#include <memory>
#include <stdexcept>

using platform::db::DbError;
using platform::db::Query;

namespace framework {

bool FormularioListaCriado = false;

namespace {

const QRegularExpression &nameExpression()
{
    // One name or two joined by a dot: "EMPRESA" and "XARVO_FIS.EMPRESA" match, "1A", "A.B.C" and
    // an empty text do not.
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    return re;
}

// A column or a simple function of one column: upper(X), substr(X, 1, 20)...
bool isSqlColumnExpression(const QString &text)
{
    // An optional function, one column, then constant arguments that are digits or quoted text
    // without a quote or semicolon inside. "substr(X, 1, 20)" matches; "substr(X, Y)" does not,
    // because Y is no constant.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(?:(?:upper|lower|trim|substr|coalesce)\\s*\\(\\s*)?"
                       "[A-Za-z_][A-Za-z0-9_$]*(?:\\.[A-Za-z_][A-Za-z0-9_$]*)?"
                       "(?:\\s*,\\s*(?:\\d+|'[^';]*'))*\\s*\\)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return false;
    // Both brackets are optional in the pattern, so "upper(X" gets through it; the counts, 1
    // against 0, refuse it here.
    return t.count(QLatin1Char('(')) == t.count(QLatin1Char(')'));
}

void requireName(const QString &text, const char *what)
{
    // Only the check trims: " EMPRESA " passes, and the caller then uses the text with its blanks,
    // which SQL ignores.
    if (!isSqlName(text.trimmed()))
        throw std::invalid_argument(std::string(what) + " is not a name: " + text.toStdString());
}

// Conditions are program constants; still, nothing that could end the
// statement or hide the rest of it.
void requireCondition(const QString &condicao)
{
    // A plain text search that knows nothing of SQL quotes: a condition such as "NOME = 'a;b'" is
    // refused as well.
    if (condicao.contains(QLatin1Char(';')) || condicao.contains(QLatin1String("--"))
        || condicao.contains(QLatin1String("/*")))
        throw std::invalid_argument("condition text not allowed: " + condicao.toStdString());
}

QStringList lookupSql(const QString &tabela, const QString &campos, const QString &campoChave,
                      const QString &condicao)
{
    // The three texts go in with one arg call, so a "%2" inside one of them is not taken for a
    // placeholder. For table T, column A and key K the line is "SELECT A FROM T WHERE K = :1".
    QStringList sql{QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :1").arg(campos, tabela, campoChave)};
    // The brackets keep an OR inside the condition from undoing the key test: "X = 1 OR X = 2"
    // still applies only to rows with the wanted key.
    if (!condicao.isEmpty())
        sql << QStringLiteral("AND (%1)").arg(condicao);
    return sql;
}

} // namespace

bool isSqlName(const QString &text)
{
    // Nothing is trimmed here, so " EMPRESA" is refused; callers that accept blanks around a name
    // trim it first.
    return nameExpression().match(text).hasMatch();
}

QString RetornaUsuario()
{
    return DataBase().scalar(QStringLiteral("SELECT xarvo.usuario() AS \"USER\"")).toString();
}

int RetornaCodigoUsuario()
{
    // session_user is the role that logged in and stays the same after a SET ROLE, unlike
    // current_user.
    return DataBase()
        .scalar(QStringLiteral("SELECT oid::integer AS codigo_user FROM pg_roles WHERE rolname = session_user"))
        .toInt();
}

int RetornaEmpresa()
{
    return DataBase().scalar(QStringLiteral("SELECT xarvo.pkg_xarvo_get_empresa() AS empresa")).toInt();
}

QDateTime DataHoraServidor()
{
    return DataBase().scalar(QStringLiteral("SELECT xarvo.sysdate() AS \"Data\"")).toDateTime();
}

QString RetornaNomeEmpresa(double codigo)
{
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    Query q(DataBase());
    q.setSqlText(QStringLiteral("select RAZAO_SOCIAL NOME from XARVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.setParam(QStringLiteral("empresa"), codigo);
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

QImage RetornaLogotipo()
{
    try {
        const QVariant logo = DataBase().scalar(QStringLiteral(
            "SELECT LOGOTIPO FROM XARVO_FIS.EMPRESA WHERE CODIGO_EMPRESA = XARVO.PKG_XARVO_GET_EMPRESA()"));
        if (logo.isNull())
            return {};
        // The image format is recognised from the bytes themselves; data that cannot be decoded
        // also gives a null image, without an exception.
        return QImage::fromData(logo.toByteArray());
    } catch (const std::exception &) {
        return {};
    }
}

QString LeParametrosSessao()
{
    Query q(DataBase());
    q.setSqlText(QStringLiteral("select * from xarvo.xarvo_session where name like '*BDE*%' order by n_value"));
    q.open();
    QStringList linhas;
    // In LIKE only "%" and "_" are wildcards, so the asterisks are matched as they stand. A row
    // named "*BDE*KEY" with c_value "5" becomes the line "KEY=5".
    for (q.first(); !q.eof(); q.next())
        linhas << SubstituiTexto(q.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("*BDE*"), {})
                      + QLatin1Char('=') + q.fieldByName(QStringLiteral("c_value")).asString();
    // Deleted only after every row has been copied to linhas, so an error while reading leaves the
    // rows in place. The delete belongs to the caller's transaction: a rollback brings the rows
    // back.
    DataBase().command(QStringLiteral("delete from xarvo.xarvo_session where name like '*BDE*%'"));
    return linhas.join(QLatin1Char('\n'));
}

QVariant BuscaValor(const QString &tabela, const QString &campo, const QString &campoChave,
                    const QString &condicao, const QVariant &valor)
{
    requireName(tabela, "table");
    requireName(campoChave, "key column");
    if (!isSqlColumnExpression(campo))
        throw std::invalid_argument("column is not a name: " + campo.toStdString());
    requireCondition(condicao);
    Query q(DataBase());
    q.setSql(lookupSql(tabela, campo, campoChave, condicao));
    // A null stays null instead of becoming an empty text. Since "K = NULL" is never true in SQL,
    // looking up a null finds no row.
    q.setParam(QStringLiteral("1"), valor.isNull() ? QVariant() : QVariant(valor.toString()));
    q.open();
    if (q.isEmpty())
        return {};
    // A null column and a missing row look the same to the caller; BuscaRegistro tells them apart.
    return q.field(0).value();
}

std::optional<QList<CampoRegistro>> BuscaRegistro(const QString &tabela, const QStringList &campos,
                                                  const QString &campoChave, const QString &condicao,
                                                  const QVariant &valor)
{
    requireName(tabela, "table");
    requireName(campoChave, "key column");
    for (const QString &c : campos)
        requireName(c, "column");
    requireCondition(condicao);
    Query q(DataBase());
    q.setSql(lookupSql(tabela, campos.join(QStringLiteral(", ")), campoChave, condicao));
    q.setParam(QStringLiteral("1"), valor);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // Only the first row is read, with its fields in the order of campos. The statement has no
    // ORDER BY, so the key and condition should identify a single record.
    QList<CampoRegistro> registro;
    for (int i = 0; i < q.fieldCount(); ++i) {
        const auto f = q.field(i);
        registro.append({f.fieldName(), f.typeOid(), f.isNull() ? QString() : f.asString()});
    }
    return registro;
}

QVariant ValorConfiguracao(const QString &coluna)
{
    requireName(coluna, "column");
    Query q(DataBase());
    q.setSqlText(QStringLiteral("SELECT %1 FROM XARVO.CONFIG_XARVO").arg(coluna));
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(0).value();
}

int EntidadeAtiva(double idEntidade)
{
    Query q(DataBase());
    q.setSqlText(QStringLiteral("select ativa from xarvo_ven.entidade where id_entidade = :id_entidade"));
    q.setParam(QStringLiteral("id_entidade"), idEntidade);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

bool RecursoApiHabilitado(const QString &nomeApi, const QString &nomeRecurso)
{
    Query q(DataBase());
    // The resource name must match whole, the API name only in part, both ignoring case: nomeApi
    // "fre" finds an API named "Frete". A "%" or "_" inside nomeApi works as a wildcard.
    q.setSql({QStringLiteral("select 1 from xarvo_mat.integracao_api ia, xarvo_mat.integracao_recurso ir"),
              QStringLiteral("where upper(ir.nome_recurso) = upper(:NomeRecurso)"),
              QStringLiteral("and ir.id_integracao_api = ia.id_integracao_api"),
              QStringLiteral("and upper(ia.nome) like ('%'||upper(:nomeApi)||'%')"),
              QStringLiteral("and ia.url is not null")});
    q.setParam(QStringLiteral("NomeRecurso"), nomeRecurso);
    q.setParam(QStringLiteral("nomeApi"), nomeApi);
    q.open();
    return !q.isEmpty();
}

int LiberacaoVencimentoPagar(double codigoEmpresa, double codigoFornecedor, const QString &numeroTitulo,
                             const QString &usuarioLiberado, const QDateTime &dataVencimento)
{
    Query q(DataBase());
    // The CAST gives the date argument a fixed type, so the server picks the function by timestamp
    // however the parameter is sent.
    q.setSqlText(QStringLiteral(
        "select xarvo_fin.pkg_titulo_pagar_liberacaovencimentopagar(:codigo_empresa, :codigo_fornecedor, "
        ":numero_titulo, :usuario_liberado, CAST(:data_vencimento AS timestamp)) liberacao from xarvo.dual"));
    q.setParam(QStringLiteral("codigo_empresa"), codigoEmpresa);
    q.setParam(QStringLiteral("codigo_fornecedor"), codigoFornecedor);
    q.setParam(QStringLiteral("numero_titulo"), numeroTitulo);
    q.setParam(QStringLiteral("usuario_liberado"), usuarioLiberado);
    q.setParam(QStringLiteral("data_vencimento"), dataVencimento);
    q.open();
    return q.fieldByName(QStringLiteral("liberacao")).asInteger();
}

double ProximoSequencial(const QString &sequence)
{
    // The error text is prepared first because a malformed name and a failed nextval report the
    // same message.
    const QString nome = sequence.trimmed();
    const QString erro = QStringLiteral("Sequence %1 não existe!").arg(nome);
    if (!isSqlName(nome))
        throw std::runtime_error(erro.toStdString());
    try {
        // The name is bound and converted by regclass, which folds unquoted letters to lower case:
        // "XARVO.SEQ_A" means xarvo.seq_a. A number taken is not given back by a rollback, so gaps
        // are normal. A double holds whole numbers exactly up to 2^53.
        return DataBase()
            .scalar(QStringLiteral("SELECT nextval($1::regclass) AS sequencial"), {nome})
            .toDouble();
    } catch (const DbError &) {
        throw std::runtime_error(erro.toStdString());
    }
}

void GravaLogAuditoria(const QString &log, const QString &acao, const QString &formulario)
{
    const QVariant ativa = ValorConfiguracao(QStringLiteral("ativa_log_auditoria"));
    // Zero lets the row be written. A null, which also stands for an empty configuration table,
    // counts as not zero and ends the call.
    if (ativa.isNull() || ativa.toDouble() != 0.0)
        return;
    // These reads run outside the try block, so their database errors do reach the caller.
    if (RetornaUsuario() == QLatin1String("XARVO") || !FormularioListaCriado)
        return;
    try {
        // The values are listed in column order, FORM, ACTION, OBSERVACAO, which is the reverse of
        // this function's parameters. User and date come from the server.
        SideConnection().command(
            QStringLiteral("INSERT INTO XARVO.LOG_XARVO (USUARIO, DATA, FORM, ACTION, OBSERVACAO) "
                           "VALUES (xarvo.usuario(), xarvo.sysdate(), $1, $2, $3)"),
            {formulario, acao, log});
    } catch (const std::exception &) {
        // An audit row that cannot be written never stops the user's work.
    }
}

void ApagaClausulaIn(int chave)
{
    // Removes all the values stored under chave. GravaClausulaIn only adds rows, so values from an
    // earlier use of the same key remain until this runs.
    Query q(DataBase());
    q.setSqlText(QStringLiteral("DELETE FROM XARVO.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.setParam(QStringLiteral("Chave"), chave);
    q.execSql();
}

void GravaClausulaIn(int chave, const QVariant &valor)
{
    QString coluna;
    // The type held by the variant chooses the column, not what the value looks like: the number
    // 42 goes to NUMERO, the text "42" to CARACTER.
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
        coluna = QStringLiteral("NUMERO");
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        coluna = QStringLiteral("DATA");
        break;
    case QMetaType::QString:
        coluna = QStringLiteral("CARACTER");
        break;
    default:
        throw std::invalid_argument("Tipo de dado inválido!");
    }
    Query q(DataBase());
    // coluna is one of the three constants set above, never a caller's text, so it can be put into
    // the statement directly.
    q.setSqlText(QStringLiteral("INSERT INTO XARVO.CLAUSULA_IN ( CHAVE , %1 ) VALUES ( :CHAVE , :DADOS )").arg(coluna));
    q.setParam(QStringLiteral("CHAVE"), chave);
    q.setParam(QStringLiteral("DADOS"), valor);
    q.execSql();
}

bool RegistroAlterado(const Query *query)
{
    // With no query, a closed one or no current row there is nothing to compare, which counts as
    // unchanged.
    if (!query || !query->isActive() || query->currentRow() < 0)
        return false;
    auto *q = const_cast<Query *>(query);
    for (int i = 0; i < q->fieldCount(); ++i) {
        const auto f = q->field(i);
        // Fields of another kind than Data take no part in the answer.
        if (f.kind() != platform::db::FieldKind::Data)
            continue;
        if (q->state() == Query::State::Edit) {
            // Compared as text, so a null and an empty text are equal: clearing a field that was
            // loaded as null is no change.
            if (f.value().toString() != f.oldValue().toString())
                return true;
        } else if (q->state() == Query::State::Insert) {
            // Here an empty text that is not null does count, as does a value filled in by the
            // program before the user typed anything.
            if (!f.isNull())
                return true;
        }
    }
    // In states other than Edit and Insert the loop finds nothing, so the answer is false.
    return false;
}

void AlternaBlocosSQL(Query &query, const QStringList &nomes, bool ativa)
{
    // The QString argument selects the overload that works on plain text, not this one again.
    query.setSqlText(framework::AlternaBlocosSQL(query.sqlText(), nomes, ativa));
}

void TrocaTextoSQL(Query &query, const QString &antigo, const QString &novo)
{
    // linhas is a copy that the call below edits in place, so it must be handed back with setSql
    // to take effect.
    QStringList linhas = query.sql();
    framework::TrocaTextoSQL(linhas, antigo, novo);
    query.setSql(linhas);
}

Query *AbreQuery(const QString &sql)
{
    // Held by the unique_ptr until open() has succeeded: if it throws, the query is freed and the
    // caller has nothing to delete.
    auto query = std::make_unique<Query>(DataBase());
    query->setSqlText(sql);
    query->open();
    return query.release();
}

QVariant IIf(bool condicao, const QVariant &seVerdadeiro, const QVariant &seFalso)
{
    // Both values are worked out before the call, unlike with the ?: operator, so neither may
    // depend on condicao being true or false to be valid.
    return condicao ? seVerdadeiro : seFalso;
}

} // namespace framework
