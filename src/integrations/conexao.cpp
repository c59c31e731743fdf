/*
 * Sends JSON documents to an external API and records how each call ended in the integration log.
 * RequestJson reads the API's address and credentials, sends the request, judges the reply and
 * passes the outcome to GravaLogIntegracao before it returns or throws. The log is written on this
 * class's own session, m_conexao, while the API and resource tables are mostly read through the
 * shared DataBase(). One-letter operation codes choose both the HTTP method and the wording in the
 * log.
 */
#include "conexao.h"

#include "integrationerror.h"
#include "outcome.h"

#include "framework/database.h"
#include "framework/globalroutines.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/http/httpclient.h"
#include "platform/http/httperror.h"

#include <QDateTime>

using platform::db::Session;

namespace integrations {

namespace {

const QByteArray Accept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
const QByteArray UserAgent = "Mozilla/3.0 (compatible; Indy Library)";

// Changes the first match only, where QString::replace would change them all; a text without a
// match comes back as it was.
QString replaceFirst(const QString &text, const QString &before, const QString &after)
{
    const int at = text.indexOf(before);
    if (at < 0)
        return text;
    return text.left(at) + after + text.mid(at + before.size());
}

// Column coluna of the first resource whose column chave matches valor (any
// case), among the APIs with a URL whose name contains nomeApi; valor itself
// when there is none.
QString colunaDoRecurso(const char *coluna, const char *chave, const QString &valor, const QString &nomeApi)
{
    // Column names cannot be bound as parameters, so they are put into the SQL text and must be
    // literals from this code; the values are bound. The API name matches as a part, so "ERP" also
    // finds "ERP2", and the lowest resource id wins.
    const auto rows = framework::DataBase().exec(
        QStringLiteral("SELECT ir.%1 FROM xarvo_mat.integracao_recurso ir"
                       "  JOIN xarvo_mat.integracao_api ia ON ia.id_integracao_api = ir.id_integracao_api"
                       " WHERE upper(ir.%2) = upper($1)"
                       "   AND strpos(upper(ia.nome), upper($2)) > 0 AND ia.url IS NOT NULL"
                       " ORDER BY ir.id_integracao_recurso LIMIT 1")
            .arg(QLatin1String(coluna), QLatin1String(chave)),
        {valor, nomeApi});
    if (rows.rowCount() == 0)
        return valor;
    return rows.value(0, 0).toString();
}

// A JSON value as text: a string as it stands, anything else as JSON.
QString jsonText(const nlohmann::ordered_json &value)
{
    // Taking the string itself avoids the quotes that dump() would add: "abc" gives abc, 12 gives
    // 12, and null gives an empty text.
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QString::fromStdString(value.dump());
}

} // namespace

// The API row RequestJson sends to.
struct TConexao::ApiRow {
    QString url;
    QString usuario;
    QString senha;
};

// A failure of the general path: its message, and the reply when one came.
struct TConexao::Failure {
    QString message;
    QString reply;
    bool hasReply = false;
    bool refused = false;
};

// Opens a second session on the same database as the shared one, so a log entry committed here
// stays even if the shared session rolls back its work.
TConexao::TConexao()
    : TConexao(framework::DataBase().connectionString())
{
}

TConexao::TConexao(const std::string &conninfo)
    : m_conexao(Session::open(conninfo))
{
    // Holds for the whole session, so the call below and all log statements run under this role.
    m_conexao->exec(QStringLiteral("SET ROLE xarvo_user"));
    m_conexao->exec(QStringLiteral("SELECT xarvo.set_nls_parameters()"));
}

TConexao::~TConexao() = default;

// RequestJson copies both values into each request, so a change applies from the next call on.
void TConexao::setTimeouts(int connectMs, int totalMs)
{
    m_connectTimeoutMs = connectMs;
    m_totalTimeoutMs = totalMs;
}

bool TConexao::RecursoHabilitado(const QString &nomeApi, const QString &nomeRecurso) const
{
    return framework::RecursoApiHabilitado(nomeApi, nomeRecurso);
}

// The reverse of RetornaNomeRecurso. A name with no matching resource comes back unchanged.
QString TConexao::RetornaNomeServico(const QString &nomeApi, const QString &nomeRecurso) const
{
    return colunaDoRecurso("stored_procedure", "nome_recurso", nomeRecurso, nomeApi);
}

QString TConexao::RetornaNomeRecurso(const QString &nomeApi, const QString &servico) const
{
    return colunaDoRecurso("nome_recurso", "stored_procedure", servico, nomeApi);
}

// Looks at the first character only and is case-sensitive: "I" and "INSERT" give Insert, while "i"
// and an empty text give Patch.
TConexao::TipoOperacao TConexao::RetornaTipoOperacao(const QString &letra)
{
    switch (letra.isEmpty() ? char16_t(0) : letra.at(0).unicode()) {
    case 'I':
        return TipoOperacao::Insert;
    case 'U':
        return TipoOperacao::Update;
    case 'G':
        return TipoOperacao::Query;
    case 'D':
        return TipoOperacao::Delete;
    default:
        return TipoOperacao::Patch;
    }
}

// Codes other than insert and delete all become "update", including "G", the query code.
QString TConexao::RetornaOperacao(const QString &operacao)
{
    switch (RetornaTipoOperacao(operacao)) {
    case TipoOperacao::Insert:
        return QStringLiteral("insert");
    case TipoOperacao::Delete:
        return QStringLiteral("delete");
    default:
        return QStringLiteral("update");
    }
}

QString TConexao::TextoOperacao(TipoOperacao tipo)
{
    switch (tipo) {
    case TipoOperacao::Insert:
        return QStringLiteral("INCLUSÃO");
    case TipoOperacao::Update:
        return QStringLiteral("ALTERAÇÃO");
    case TipoOperacao::Query:
        return QStringLiteral("CONSULTA");
    case TipoOperacao::Delete:
        return QStringLiteral("EXCLUSÃO");
    // Leaves the switch for the return below. With no default label, compilers can warn when a new
    // enumerator is not handled.
    case TipoOperacao::Patch:
        break;
    }
    return QStringLiteral("PATCH");
}

// The code is "404" whatever the error was. RequestJson returns this text for a missing URL or an
// empty error body and logs it for transport failures.
QString TConexao::RetornaJsonErro(const QString &mensagem)
{
    nlohmann::ordered_json erro;
    erro["errorCode"] = "404";
    erro["status"] = "Erro";
    erro["message"] = mensagem.toStdString();
    return QString::fromStdString(erro.dump());
}

// Ends in one of four ways: the reply text, the word "OK", an error as JSON text, or an
// IntegrationError. A missing URL is the only one of these that does not go through the log. A
// caller must therefore handle both a returned error and an exception.
QString TConexao::RequestJson(const QString &nomeApi, const QString &operacao, const QString &servico,
                              const QString &idIntegracao, const nlohmann::ordered_json &json, int &statusCode,
                              const QString &metodoLog, const QString &jsonRetorno)
{
    statusCode = 0;
    const QByteArray corpo = QByteArray::fromStdString(json.dump());
    const QString envio = QString::fromUtf8(corpo);
    // The two codes are independent: operacao chooses the HTTP method, metodoLog only the wording
    // in the log. With "I" and "U" the document is sent by POST and logged as ALTERAÇÃO.
    const TipoOperacao verbo = RetornaTipoOperacao(operacao);
    const TipoOperacao tipoLog = RetornaTipoOperacao(metodoLog);

    const auto apis = framework::DataBase().exec(
        QStringLiteral("SELECT url, trim(usuario), trim(senha) FROM xarvo_mat.integracao_api"
                       " WHERE upper(nome) = $1 ORDER BY id_integracao_api LIMIT 1"),
        {nomeApi.toUpper()});
    // Returned, not thrown, and statusCode stays 0 because nothing was sent.
    if (apis.rowCount() == 0 || apis.isNull(0, 0))
        return RetornaJsonErro(QStringLiteral("URL API não informado."));
    ApiRow api{apis.value(0, 0).toString(), apis.value(0, 1).toString(), apis.value(0, 2).toString()};
    // Drops one trailing slash, since one is added before servico: "base/" and "item" give
    // "base/item", not "base//item".
    if (api.url.endsWith(QLatin1Char('/')))
        api.url.chop(1);

    try {
        QString resposta;
        // Only I, U and D send a request. For any other code resposta stays empty, and the field
        // check below ends the call with a Failure.
        if (verbo == TipoOperacao::Insert || verbo == TipoOperacao::Update || verbo == TipoOperacao::Delete) {
            platform::http::Request request;
            request.method = verbo == TipoOperacao::Insert ? "POST" : verbo == TipoOperacao::Update ? "PUT" : "DELETE";
            request.url = api.url + QLatin1Char('/') + servico;
            request.addHeader("Content-Type", "application/json");
            request.addHeader("Content-Encoding", "UTF-8");
            request.addHeader("Accept", Accept);
            request.addHeader("User-Agent", UserAgent);
            request.body = corpo;
            request.user = api.usuario;
            request.password = api.senha;
            request.connectTimeoutMs = m_connectTimeoutMs;
            request.timeoutMs = m_totalTimeoutMs;
            request.caFile = m_caFile;
            const platform::http::Response response = platform::http::send(request);
            // Set before the reply is judged, so the caller has the HTTP status even when an
            // exception follows. If send() throws, it is still 0.
            statusCode = int(response.status);
            if (response.status >= 300) {
                // An HTTP error status: the error travels in the result.
                const QString erro = QString::fromUtf8(response.body);
                QString resultado;
                if (erro.trimmed().isEmpty())
                    resultado = RetornaJsonErro(response.status == 403 ? QStringLiteral("403 : Permissão negada")
                                                                        : QStringLiteral("%1 : Erro HTTP").arg(response.status));
                else
                    resultado = erro;
                GravaLogIntegracao(servico, tipoLog, statusCode, idIntegracao, envio, {}, {}, nomeApi, {});
                return resultado;
            }
            resposta = QString::fromUtf8(response.body);
        }

        // Accepts replies that use the Portuguese key. The caller gets the renamed text, while the
        // log keeps the reply as received.
        const QString texto = replaceFirst(resposta, QStringLiteral("\"mensagem\""), QStringLiteral("\"message\""));
        // Looks for the words anywhere in the text, not for JSON keys, so it can pass a reply that
        // has no status field at its top level.
        if (!texto.contains(QLatin1String("status")) || !texto.contains(QLatin1String("message")))
            throw Failure{QStringLiteral("Atenção Json fora do padrão esperado pelo Corvanta ERP! Campos esperados: "
                                         "status e message, por favor verifique!"),
                          resposta, true};
        // Any value but "N" hands the text back without parsing it, so reading the API's own
        // status is left to the caller.
        if (jsonRetorno != QLatin1String("N")) {
            GravaLogIntegracao(servico, tipoLog, statusCode, idIntegracao, envio, resposta, {}, nomeApi, {});
            return texto;
        }
        // With exceptions switched off, bad JSON gives a discarded value, which goes through
        // Failure and so reaches the log.
        const auto lido = nlohmann::ordered_json::parse(texto.toStdString(), nullptr, false);
        if (lido.is_discarded() || !lido.is_object())
            throw Failure{QStringLiteral("Atenção: o retorno da API não é um objeto JSON válido!"), resposta, true};
        // A reply such as {"data":{"status":"OK","message":""}} passes the word check but lands
        // here and is returned as it is.
        if (!lido.contains("status")) {
            GravaLogIntegracao(servico, tipoLog, statusCode, idIntegracao, envio, resposta, {}, nomeApi, {});
            return texto;
        }
        const auto &status = lido["status"];
        // The match is exact: "ok" or true counts as a refusal.
        if (status.is_string() && status.get<std::string>() == "OK") {
            GravaLogIntegracao(servico, tipoLog, statusCode, idIntegracao, envio, resposta, {}, nomeApi, {});
            return QStringLiteral("OK");
        }
        // The API refused the document: one pending row with its own words.
        const QString mensagem = lido.contains("message") ? jsonText(lido["message"]) : QString();
        // The HTTP status is below 300 here and would not show the refusal, so the last argument
        // makes the log use the refusal outcome instead. Throwing IntegrationError, not Failure,
        // avoids the handler below, which would log a second row.
        GravaLogIntegracao(servico, tipoLog, statusCode, idIntegracao, envio, resposta, {}, nomeApi, mensagem, true);
        throw IntegrationError(mensagem);
    } catch (const Failure &failure) {
        // The log gets the general failure status in place of the HTTP one; the caller's
        // statusCode is not changed.
        GravaLogIntegracao(servico, tipoLog, StatusFalhaGeral, idIntegracao, envio, failure.reply, {}, nomeApi,
                           failure.message);
        throw IntegrationError(failure.message);
    } catch (const platform::http::HttpError &error) {
        // A refused connection has its own status, which sets it apart in the log from other
        // transport failures.
        const bool recusada = error.kind() == platform::http::HttpError::Kind::ConnectionRefused;
        const int status = recusada ? StatusConexaoRecusada : StatusFalhaGeral;
        GravaLogIntegracao(servico, tipoLog, status, idIntegracao, envio, RetornaJsonErro(error.message()), {},
                           nomeApi, {});
        throw IntegrationError(error.message());
    }
}

// Adds one row for this call, settles the older pending rows of the same resource, operation and
// key, and moves the resource's pointer if there were none to settle.
void TConexao::GravaLogIntegracao(const QString &servico, TipoOperacao operacao, int statusCode, const QString &chave,
                                  const QString &jsonEnvio, const QString &jsonRetorno, const QString &identificador,
                                  const QString &nomeApi, const QString &mensagem, bool recusadoPelaApi)
{
    QString textoOperacao = TextoOperacao(operacao);
    // The prefix becomes part of the stored identifier: "X" with Insert gives "X INCLUSÃO".
    // Pending rows are matched on that whole text, so rows with different prefixes do not settle
    // each other.
    if (!identificador.isEmpty())
        textoOperacao = identificador + QLatin1Char(' ') + textoOperacao;
    const Outcome outcome = recusadoPelaApi ? outcomeRecusadoPelaApi() : outcomeFor(statusCode);
    // Without a message of its own the row repeats the reply, as for transport errors, where that
    // is the JSON from RetornaJsonErro.
    const QString mensagemRetorno = mensagem.isEmpty() ? jsonRetorno : mensagem;

    // Callers pass the service, but the query below needs the resource name as well. With no match
    // servico itself comes back and is tried as the name.
    const QString nomeRecurso = RetornaNomeRecurso(nomeApi, servico);
    const auto recursos = m_conexao->exec(
        QStringLiteral("SELECT id_integracao_recurso FROM xarvo_mat.integracao_recurso"
                       " WHERE upper(nome_recurso) = upper($1) AND strpos(upper(stored_procedure), $2) > 0"
                       " ORDER BY id_integracao_recurso LIMIT 1"),
        {nomeRecurso, servico.toUpper()});
    // The log row needs a resource id, so a call for an unknown resource is left out of the log
    // without an error.
    if (recursos.rowCount() == 0)
        return;
    const qint64 idRecurso = recursos.value(0, 0).toLongLong();
    // Drawn before the insert because the update below already stores it in the rows it settles.
    const qint64 novoId = qint64(framework::ProximoSequencial(QStringLiteral("xarvo_mat.sq_integracao_log")));
    // The workstation's clock, to the second: the log has always shown it.
    const QDateTime agora = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());

    // Settling the old rows and adding the new one are committed together, so no reader sees the
    // old rows settled by a row that does not exist yet.
    platform::db::Transaction transaction(*m_conexao);
    // With rows 10 and 12 pending for the same key and 15 as the new id, both get
    // id_resolve_integracao 15 and stop being pending, and resolvidas is 2. This happens even if
    // the new call failed too: its own row then carries the pending mark.
    const qint64 resolvidas = m_conexao->command(
        QStringLiteral("UPDATE xarvo_mat.integracao_log SET id_resolve_integracao = $1, resolve_integracao = 0"
                       " WHERE id_integracao_recurso = $2 AND id_integracao_log < $1 AND identificador = $3"
                       "   AND resolve_integracao = 1 AND chave = $4"),
        {novoId, idRecurso, textoOperacao, chave});
    m_conexao->command(
        QStringLiteral("INSERT INTO xarvo_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log,"
                       " identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao)"
                       " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)"),
        {novoId, idRecurso, agora, textoOperacao, chave, outcome.situacao, jsonEnvio, jsonRetorno, mensagemRetorno,
         outcome.resolveIntegracao});
    // Runs only when no older row was settled, so a repeat of a pending call leaves the resource's
    // pointer and last message as they were.
    if (resolvidas == 0)
        m_conexao->command(QStringLiteral("UPDATE xarvo_mat.integracao_recurso SET ponteiro_integracao = $1,"
                                          " ultima_mensagem = $2 WHERE id_integracao_recurso = $3"),
                           {agora, outcome.ultimaMensagem, idRecurso});
    transaction.commit();
}

} // namespace integrations
