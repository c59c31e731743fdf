/*
 * Talks to a cattle-monitoring web service: logs in, registers farmers, properties, links,
 * invoices and files, opens monitoring requests and reads their result. A call runs through
 * autenticacao for a token, BuscaRecurso for the address, ExecutaRequisicao or
 * ExecutaRequisicaoArquivo for the exchange, and RegistraLogApi for the log row. BuscaRecurso
 * leaves the address and resource id in members shared by these methods, and autenticacao calls it
 * too, so an operation must look up its own resource after logging in and write its log row before
 * the next lookup. Service failures travel as IntegrationError, except that obterMonitoramento
 * catches them and reports them in the value it returns.
 */
#include "niceplanetapi.h"

#include "integrationerror.h"

#include "framework/sqltext.h"
#include "platform/db/session.h"
#include "platform/http/httpclient.h"
#include "platform/http/httperror.h"
#include "platform/ui/messages.h"

#include <nlohmann/json.hpp>

#include <QFileInfo>
#include <QMimeDatabase>

using json = nlohmann::ordered_json;

namespace integrations {

namespace {

// Serves both as the message shown to the user and as the return message logged for successful
// operations.
const QString Sucesso = QStringLiteral("Operação realizada com sucesso!");

// A value of a reply as text: empty when absent, null or unreadable.
QString texto(const json &object, const char *key)
{
    // Arrays, scalars and the discarded value that parse gives for bad text have no keys, so a
    // caller may pass a reply here without testing it first.
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return {};
    // Strings are read directly because dump would put quotes around them.
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    if (found->is_boolean())
        return found->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    // Numbers keep their JSON spelling, so an id sent as 42 and one sent as "42" both give the
    // text 42 and compare equal.
    if (found->is_number())
        return QString::fromStdString(found->dump());
    // Nested objects and arrays count as unreadable here.
    return {};
}

// The false argument turns parse exceptions off: malformed or empty text gives a discarded value,
// which callers must test with is_discarded before relying on the content.
json parse(const QString &text)
{
    return json::parse(text.toStdString(), nullptr, false);
}

// The first element of a reply that must be a non-empty array.
json primeiroElemento(const QString &reply)
{
    const json lido = parse(reply);
    // A lone object is rejected as well as malformed text. Only the first 200 characters of the
    // reply go into the message, so a long error page does not fill it.
    if (lido.is_discarded() || !lido.is_array())
        throw IntegrationError(QStringLiteral("Retorno inesperado do serviço de monitoramento: %1").arg(reply.left(200)));
    // An empty array is a valid answer meaning nothing was found. It becomes a JSON null, which
    // callers test with is_null to give their own message, while a wrong shape has already thrown
    // above.
    if (lido.empty())
        return json();
    return lido.front();
}

// The reply of the log-in with its token hidden, for the log.
QString semToken(const QString &reply)
{
    json lido = parse(reply);
    // Text that cannot be parsed is replaced as a whole, since a token inside it could not be
    // located and masked.
    if (lido.is_discarded())
        return QStringLiteral("(retorno não legível)");
    // Masking is done on a separately parsed copy; autenticacao still reads the real token from
    // the untouched reply.
    if (lido.is_object())
        for (auto it = lido.begin(); it != lido.end(); ++it)
            if (QString::fromStdString(it.key()).compare(QStringLiteral("X-Token"), Qt::CaseInsensitive) == 0
                || it.key() == "token")
                it.value() = "***";
    return QString::fromStdString(lido.dump());
}

} // namespace

// Gives the text for a request's status code, or an empty string for an unknown code.
// obterMonitoramento also assigns code 3 itself when a new request fails.
QString DescricaoSolicitacao(const QString &codigo)
{
    if (codigo == QLatin1String("0"))
        return QStringLiteral("Em Aberto");
    if (codigo == QLatin1String("1"))
        return QStringLiteral("Em Análise");
    if (codigo == QLatin1String("2"))
        return QStringLiteral("Respondida");
    if (codigo == QLatin1String("3"))
        return QStringLiteral("Dados Insuficientes");
    return {};
}

// Gives the text for a monitoring result. The codes overlap with those of DescricaoSolicitacao but
// differ in meaning: "1" is "Liberado" here and "Em Análise" there, so the two functions must not
// be interchanged.
QString DescricaoMonitoramento(const QString &codigo)
{
    if (codigo == QLatin1String("0"))
        return QStringLiteral("Em Aberto");
    if (codigo == QLatin1String("1"))
        return QStringLiteral("Liberado");
    if (codigo == QLatin1String("2"))
        return QStringLiteral("Alerta");
    if (codigo == QLatin1String("3"))
        return QStringLiteral("Bloqueado");
    return {};
}

// Reads a date and time from the service and returns a null QDateTime when the text is empty or
// has no valid date at its start.
QDateTime FormataDataServico(const QString &texto)
{
    const QString t = texto.trimmed();
    // Cutting at 19 characters drops fractions and zones: "2024-03-05 14:30:00.000" is read as
    // 14:30:00.
    QDateTime value = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Text that fails the full pattern is read by its first 10 characters as a date at midnight.
    // "2024-03-05" takes this path, and so does "2024-03-05T14:30:00", whose T does not match the
    // blank in the pattern, so its time is dropped.
    if (!value.isValid())
        value = QDateTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return value.isValid() ? value : QDateTime();
}

// Queries the database at once to load the default address and credentials, so the session must
// already be usable when the object is created.
tNicePlanetAPI::tNicePlanetAPI(platform::db::Session &dataBase)
    : FDataBase(dataBase)
{
    CarregaDadosApi(0);
}

// Both limits are in milliseconds. enviaRequisicao copies them into each request, so a change
// takes effect from the next one sent.
void tNicePlanetAPI::setTimeouts(int connectMs, int totalMs)
{
    m_connectTimeoutMs = connectMs;
    m_totalTimeoutMs = totalMs;
}

// Loads the host and credentials that later calls use. Id 0 means the default, the SMGEO row with
// the lowest id; another value selects exactly that row.
void tNicePlanetAPI::CarregaDadosApi(int id)
{
    const auto rows = id == 0
        ? FDataBase.exec(QStringLiteral("SELECT url, usuario, senha, dominio FROM xarvo_mat.integracao_api"
                                        " WHERE nome = 'SMGEO' ORDER BY id_integracao_api LIMIT 1"))
        : FDataBase.exec(QStringLiteral("SELECT url, usuario, senha, dominio FROM xarvo_mat.integracao_api"
                                        " WHERE id_integracao_api = $1"),
                         {id});
    // Without a matching row the members keep what they held before.
    if (rows.rowCount() == 0)
        return;
    FHost = rows.value(0, 0).toString();
    FUsuario = rows.value(0, 1).toString();
    FSenha = rows.value(0, 2).toString();
    FDominio = rows.value(0, 3).toString();
}

// Finds a resource by name, ignoring case, and points the object at it: credentials, address and
// the resource id used for logging. When nothing matches it throws if an SMGEO API is registered
// and returns false if none is.
bool tNicePlanetAPI::BuscaRecurso(const QString &nome)
{
    // An API with no principal counts as its own principal. If the parameter holds 5, resources of
    // API 5 qualify, and so do those of API 7 when its principal is 5. An empty parameter table
    // makes min return null, which matches nothing.
    const auto rows = FDataBase.exec(
        QStringLiteral("SELECT r.id_integracao_recurso, r.id_integracao_api, r.stored_procedure"
                       "  FROM xarvo_mat.integracao_recurso r"
                       "  JOIN xarvo_mat.integracao_api a ON a.id_integracao_api = r.id_integracao_api"
                       " WHERE upper(r.nome_recurso) = upper($1)"
                       "   AND COALESCE(a.id_integracao_api_principal, a.id_integracao_api) ="
                       "       (SELECT min(p.niceplanet_id_api) FROM xarvo_pec.parametro_ordem_compra_gado p)"
                       " ORDER BY r.id_integracao_recurso LIMIT 1"),
        {nome});
    if (rows.rowCount() > 0) {
        // The resource may belong to a secondary API with its own host and login, so these are
        // reloaded before the address is put together.
        CarregaDadosApi(rows.value(0, 1).toInt());
        FServicoIdRecurso = rows.value(0, 0).toInt();
        FServico = rows.value(0, 2).toString();
        // The two parts are joined as they are, so any slash between host and path has to come
        // from the stored values.
        FServicoHost = FHost + FServico;
        return true;
    }
    FServico.clear();
    // This second query separates a missing resource in a configured integration, which is an
    // error, from an integration that is not set up at all.
    if (FDataBase.exec(QStringLiteral("SELECT 1 FROM xarvo_mat.integracao_api WHERE upper(nome) = 'SMGEO'")).rowCount() > 0)
        throw IntegrationError(
            QStringLiteral("Recurso %1 não parametrizado na CorvantaAPI! Por farvor verifique").arg(nome));
    return false;
}

// Sends a JSON request and returns the body of the reply. Anything other than POST or PUT goes out
// as GET.
QString tNicePlanetAPI::ExecutaRequisicao(const QString &url, const QString &body, tMetodo metodo,
                                          const QString &token)
{
    platform::http::Request request;
    request.method = metodo == tMetodo::POST ? "POST" : metodo == tMetodo::PUT ? "PUT" : "GET";
    request.url = url;
    request.addHeader("Content-Type", "application/json");
    // The login call passes an empty token, because it has none yet, and then the header is left
    // out.
    if (!token.isEmpty())
        request.addHeader("X-Token", token.toUtf8());
    // A body passed along with GET is dropped.
    if (metodo != tMetodo::GET)
        request.body = body.toUtf8();
    return enviaRequisicao(request);
}

// Shared last step of JSON and form requests: fills the timeouts and certificate file into the
// caller's request, sends it and turns transport and HTTP errors into IntegrationError.
QString tNicePlanetAPI::enviaRequisicao(platform::http::Request &request)
{
    request.connectTimeoutMs = m_connectTimeoutMs;
    request.timeoutMs = m_totalTimeoutMs;
    request.caFile = m_caFile;
    if (request.url.isEmpty())
        throw IntegrationError(QStringLiteral("Endereço do serviço de monitoramento não informado."));
    try {
        const platform::http::Response response = platform::http::send(request);
        const QString reply = QString::fromUtf8(response.body);
        if (response.status >= 400) {
            // The reply may be an HTML page or empty; texto then yields nothing and only the
            // status is shown. Status 422 with {"message":"CPF inválido"} gives "HTTP 422 - CPF
            // inválido", and 502 with no readable message gives "HTTP 502".
            const QString message = texto(parse(reply), "message");
            throw IntegrationError(QStringLiteral("HTTP %1%2").arg(response.status)
                                       .arg(message.isEmpty() ? QString() : QStringLiteral(" - ") + message));
        }
        return reply;
    } catch (const platform::http::HttpError &error) {
        // Converting here lets callers handle one error type. The IntegrationError thrown above
        // for HTTP statuses is not an HttpError, so it passes this handler unchanged.
        throw IntegrationError(error.message());
    }
}

// Writes one log row for a call. With quiet set it uses tryExec, for places where a logging
// problem must not replace the outcome being reported.
void tNicePlanetAPI::RegistraLogApi(const QString &chave, const QString &identificador, const TResultado &resultado,
                                    int idRecurso, bool quiet)
{
    // A log row belongs to a resource, so nothing is written until one has been resolved.
    if (idRecurso <= 0)
        return;
    const QString sql = QStringLiteral("SELECT xarvo_mat.pkg_integracao_log_inserir_log($1, $2, $3, $4, $5, $6, $7, 0, 0)");
    // The list follows placeholders $1 to $7 and puts identificador before chave, the reverse of
    // this method's own parameters.
    const QVariantList values = {idRecurso, identificador, chave, resultado.situacaoIntegracao, resultado.jsonEnvio,
                                 resultado.jsonRetorno, resultado.mensagemRetorno};
    if (quiet)
        FDataBase.tryExec(sql, values);   // a savepoint keeps the caller's transaction usable
    else
        FDataBase.exec(sql, values);
}

// Marks the result as done and logs it under the resource looked up last, so it must run before
// another BuscaRecurso. Unlike registraFalha it does not log quietly.
void tNicePlanetAPI::registraExecutada(const QString &chave, const QString &identificador, TResultado &resultado)
{
    resultado.situacaoIntegracao = QStringLiteral("Executada");
    resultado.mensagemRetorno = Sucesso;
    RegistraLogApi(chave, identificador, resultado, FServicoIdRecurso);
}

// Logs quietly because its callers rethrow the original error right afterwards, and a failed
// insert must not take that error's place.
void tNicePlanetAPI::registraFalha(const QString &chave, const QString &identificador, TResultado &resultado,
                                   const QString &mensagem)
{
    resultado.situacaoIntegracao = QStringLiteral("Falha");
    resultado.mensagemRetorno = mensagem;
    RegistraLogApi(chave, identificador, resultado, FServicoIdRecurso, true);
}

// Logs in and returns the token, with copies of the exchange fit for logging. A refused login does
// not throw: the token comes back empty and smessage holds the reason, so callers must test the
// token. Other failures are rethrown with the SMGEO prefix. The shared address points at the login
// resource afterwards.
TAutenticacao tNicePlanetAPI::autenticacao(const QString &chave, const QString &prefixo)
{
    TAutenticacao autenticacao;
    try {
        BuscaRecurso(QStringLiteral("autenticacao"));
        json envio = json::object();
        envio["email"] = FUsuario.toStdString();
        envio["senha"] = FSenha.toStdString();
        envio["dominio"] = FDominio.toStdString();
        // The copy without the password is the one kept, since jsonEnviado ends up in the log and
        // in the returned value; the full object is used only for the request.
        json semSenha = envio;
        semSenha.erase("senha");
        autenticacao.jsonEnviado = QString::fromStdString(semSenha.dump());

        const QString reply = ExecutaRequisicao(FServicoHost, QString::fromStdString(envio.dump()), tMetodo::POST, {});
        autenticacao.jsonRetorno = semToken(reply);
        // Parsed from the raw reply, because the token in jsonRetorno is already masked.
        const json lido = parse(reply);
        if (lido.is_discarded() || !lido.is_object())
            throw IntegrationError(QStringLiteral("Retorno inesperado da autenticação."));

        TResultado resultado;
        resultado.jsonEnvio = autenticacao.jsonEnviado;
        resultado.jsonRetorno = autenticacao.jsonRetorno;
        autenticacao.token = texto(lido, "X-Token");
        if (!autenticacao.token.isEmpty()) {
            autenticacao.status = QStringLiteral("Autenticado");
            resultado.situacaoIntegracao = QStringLiteral("Executada");
        } else {
            autenticacao.smessage = texto(lido, "message");
            resultado.situacaoIntegracao = QStringLiteral("Falha na Execução");
            resultado.mensagemRetorno = autenticacao.smessage;
        }
        // With prefix OC and key 123 the row gets the key "OC 123" and the identifier "OC - 123".
        RegistraLogApi(prefixo + QLatin1Char(' ') + chave, prefixo + QStringLiteral(" - ") + chave, resultado,
                       FServicoIdRecurso);
    } catch (const std::exception &error) {
        // The handler takes any std::exception, so database and JSON errors also reach the caller
        // as IntegrationError. The type test picks the stored QString where there is one and
        // decodes what() as UTF-8 otherwise.
        const QString message = dynamic_cast<const IntegrationError *>(&error)
            ? static_cast<const IntegrationError &>(error).message() : QString::fromUtf8(error.what());
        throw IntegrationError(QStringLiteral("Autenticação SMGEO - ") + message);
    }
    return autenticacao;
}

// Finds the farmer's id in the service from local tables, without a request. The owner named in
// the purchase order wins over the owner of the rural property, and rows without an integration id
// are passed over. When neither has one, idPecuarista stays empty and status explains why.
TPecuarista tNicePlanetAPI::listarPecuaristaOffline(const QString &id_ordem_compra_gado,
                                                    const QString &id_propriedade_rural)
{
    // The ids arrive as text; empty or non-numeric text converts to 0, so that branch searches for
    // id 0 instead of failing.
    const auto rows = FDataBase.exec(
        QStringLiteral("SELECT id_integracao FROM ("
                       " SELECT 1 AS ordem, p.id_integracao FROM xarvo_pec.ordem_compra_gado c"
                       "   JOIN xarvo_pec.pecuarista p ON p.id_entidade = c.id_entidade_proprietario"
                       "  WHERE c.id_ordem_compra_gado = $1 AND p.id_integracao IS NOT NULL"
                       " UNION ALL"
                       " SELECT 2, p.id_integracao FROM xarvo_pec.propriedade_rural pr"
                       "   JOIN xarvo_pec.pecuarista p ON p.id_entidade = pr.id_entidade"
                       "  WHERE pr.id_propriedade_rural = $2 AND p.id_integracao IS NOT NULL) x"
                       " ORDER BY ordem LIMIT 1"),
        {id_ordem_compra_gado.toDouble(), id_propriedade_rural.toDouble()});
    TPecuarista pecuarista;
    if (rows.rowCount() > 0)
        pecuarista.idPecuarista = rows.value(0, 0).toString();
    else
        pecuarista.status = QStringLiteral("Pecuarista não encontrado para este domínio!");
    return pecuarista;
}

// Finds the property's code in the service from local tables, with the preference opposite to the
// farmer's lookup. For order 10 on property 3, asking for property 7 gives the code of 7 if it has
// one, and otherwise the code of 3.
TPropriedade tNicePlanetAPI::listarPropriedadeOffline(const QString &id_ordem_compra_gado,
                                                      const QString &id_propriedade_rural)
{
    // The property asked for first, then the order's own.
    const auto rows = FDataBase.exec(
        QStringLiteral("SELECT codigo_fazenda_integracao, id_integracao_vinculo FROM ("
                       " SELECT 1 AS ordem, pr.codigo_fazenda_integracao, pr.id_integracao_vinculo"
                       "   FROM xarvo_pec.propriedade_rural pr"
                       "  WHERE pr.id_propriedade_rural = $2 AND pr.codigo_fazenda_integracao IS NOT NULL"
                       " UNION ALL"
                       " SELECT 2, pr.codigo_fazenda_integracao, pr.id_integracao_vinculo"
                       "   FROM xarvo_pec.ordem_compra_gado c"
                       "   JOIN xarvo_pec.propriedade_rural pr ON pr.id_propriedade_rural = c.id_propriedade_rural"
                       "  WHERE c.id_ordem_compra_gado = $1 AND pr.codigo_fazenda_integracao IS NOT NULL) x"
                       " ORDER BY ordem LIMIT 1"),
        {id_ordem_compra_gado.toDouble(), id_propriedade_rural.toDouble()});
    TPropriedade propriedade;
    if (rows.rowCount() > 0) {
        propriedade.idPropriedade = rows.value(0, 0).toString();
        propriedade.idVinculo = rows.value(0, 1).toString();
    } else {
        propriedade.status = QStringLiteral("Propriedade Rural não encontrado para este domínio!");
    }
    // The farmer is looked up even when no property was found; the two results are independent and
    // the caller checks each one.
    propriedade.pecuarista = listarPecuaristaOffline(id_ordem_compra_gado, id_propriedade_rural);
    return propriedade;
}

// Opens a monitoring request when idSolicitacao is empty; otherwise reads the state of that
// request and its monitoring result. Exceptions derived from std::exception inside the try do not
// leave the method: the message comes back in status_servico and smessage, with
// status_monitoramento set to "0". Callers must therefore inspect the returned value.
TMonitoramento tNicePlanetAPI::obterMonitoramento(const QString &car, const QString &unidade_origem,
                                                  const QString &id_ordem_compra_gado, const QString &idSolicitacao,
                                                  bool exibirMensagem, const QString &prioridade,
                                                  const QString &observacao, const QString &id_propriedade_rural)
{
    TMonitoramento m;
    TResultado resultado;
    // Decided once here because the error handler needs it too.
    const bool novaSolicitacao = idSolicitacao.isEmpty();
    const QString identificador = QStringLiteral("Ordem Compra Gado - ") + id_ordem_compra_gado;
    try {
        // The CAR is required in both modes, although it is not sent: it serves this check and the
        // message about a missing link.
        if (car.isEmpty()) {
            m.status_servico = QStringLiteral("Monitoramento Propriedade Rural - CAR não Informado");
            throw IntegrationError(m.status_servico);
        }
        // Login comes first because it moves the shared address to its own resource; the lookups
        // below then set the right one.
        const TAutenticacao login = autenticacao(id_ordem_compra_gado, QStringLiteral("OC"));
        if (login.token.isEmpty()) {
            m.status_servico = login.smessage;
            // The login exchange is copied so that the log row written at the end shows what
            // failed. That row falls under the login resource, which is still the current one at
            // this point.
            resultado.jsonEnvio = login.jsonEnviado;
            resultado.jsonRetorno = login.jsonRetorno;
            throw IntegrationError(login.smessage);
        }

        if (novaSolicitacao) {
            // The identifiers come from local tables, so a property or farmer not yet integrated
            // stops here before a request is opened.
            const TPropriedade propriedade = listarPropriedadeOffline(id_ordem_compra_gado, id_propriedade_rural);
            if (propriedade.idPropriedade.isEmpty()) {
                m.status_servico = propriedade.status;
                throw IntegrationError(propriedade.status);
            }
            if (propriedade.pecuarista.idPecuarista.isEmpty()) {
                m.status_servico = QStringLiteral("Vínculo não localizado para a propriedade CAR ") + car;
                throw IntegrationError(m.status_servico);
            }
            BuscaRecurso(QStringLiteral("solicitacao"));
            json envio = json::object();
            envio["pecuarista"] = propriedade.pecuarista.idPecuarista.toStdString();
            envio["propriedade"] = propriedade.idPropriedade.toStdString();
            envio["unidade_origem"] = unidade_origem.toStdString();
            envio["prioridade"] = prioridade.toStdString();
            envio["observacoes"] = observacao.toStdString();
            // Stored before sending, so the log still has the request when the call throws.
            resultado.jsonEnvio = QString::fromStdString(envio.dump());
            resultado.jsonRetorno = ExecutaRequisicao(FServicoHost, resultado.jsonEnvio, tMetodo::POST, login.token);
            const json lido = parse(resultado.jsonRetorno);
            if (lido.is_discarded() || !lido.is_object())
                throw IntegrationError(QStringLiteral("Retorno inesperado do serviço de monitoramento: %1")
                                           .arg(resultado.jsonRetorno.left(200)));
            // A reply without an HTTP error status can still report a failure through "error":
            // true. The contains test must come first, because operator[] on a const object
            // requires the key to exist. Only a boolean true counts.
            if (lido.contains("error") && lido["error"].is_boolean() && lido["error"].get<bool>()) {
                m.smessage = texto(lido, "message");
                throw IntegrationError(m.smessage);
            }
            m.status_solicitacao = texto(lido, "status_solicitacao");
            m.idSolicitacao = texto(lido, "insert_id");
            m.data_solicitacao = FormataDataServico(texto(lido, "data_solicitacao"));
            m.data_conclusao = FormataDataServico(texto(lido, "data_conclusao"));
            m.status_servico = texto(lido, "status");
        } else {
            // Reading takes two calls: first the request itself, then the monitoring linked to it.
            BuscaRecurso(QStringLiteral("solicitacao_consulta"));
            const QString consulta = ExecutaRequisicao(FServicoHost + QLatin1Char('/') + idSolicitacao, {},
                                                       tMetodo::GET, login.token);
            const json solicitacao = primeiroElemento(consulta);
            if (solicitacao.is_null())
                throw IntegrationError(QStringLiteral("Solicitação de monitoramento não localizada!"));
            m.status_servico = texto(solicitacao, "status");
            m.status_solicitacao = texto(solicitacao, "status_solicitacao");
            m.parecer = texto(solicitacao, "parecer");
            m.data_conclusao = FormataDataServico(texto(solicitacao, "data_conclusao"));
            // Set as soon as the request is known to exist, so a later failure is logged under the
            // request id instead of the order.
            m.idSolicitacao = idSolicitacao;
            const QString chaveConsulta = QStringLiteral("idSolicitacao: ") + idSolicitacao;
            // This call gets its own row now, because the next BuscaRecurso replaces
            // FServicoIdRecurso. The row for the monitoring call is written at the end of the
            // method.
            RegistraLogApi(chaveConsulta, identificador,
                           {true, chaveConsulta, consulta, Sucesso, QStringLiteral("Executada"), chaveConsulta, {}},
                           FServicoIdRecurso);

            BuscaRecurso(QStringLiteral("monitoramento"));
            // A GET has no body, so the key text stands in for it in the log.
            resultado.jsonEnvio = chaveConsulta;
            resultado.jsonRetorno = ExecutaRequisicao(FServicoHost + QLatin1Char('/') + idSolicitacao, {},
                                                      tMetodo::GET, login.token);
            const json v = primeiroElemento(resultado.jsonRetorno);
            if (v.is_null()) {
                m.status_monitoramento = QStringLiteral("0");
                // For a request in state 3, "Dados Insuficientes", the opinion says why no
                // monitoring exists and is more useful than the general message.
                if (m.status_solicitacao == QLatin1String("3") && !m.parecer.isEmpty())
                    throw IntegrationError(m.parecer);
                throw IntegrationError(QStringLiteral("Monitoramento não localizado!"));
            }
            m.status_monitoramento = texto(v, "situacao");
            m.monitoramento = texto(v, "id");
            m.bioma = texto(v, "biomas");
            m.latitude = texto(v, "latitude");
            m.longitude = texto(v, "longitude");
            m.coordenadas_alteradas = texto(v, "coordenadas_alteradas");
            m.tipo_monitoramento = texto(v, "tipo_monitoramento");
            m.data_monitoramento = FormataDataServico(texto(v, "data_monitoramento"));
            m.analista = texto(v, "analista");
            m.anotacoes = texto(v, "anotacoes");
            m.status = texto(v, "status");
            m.latitudeDecimal = texto(v, "latitudeDecimal");
            m.longitudeDecimal = texto(v, "longitudeDecimal");
            m.id_smba = texto(v, "id_smba");
            m.nao_teve_comercializacao = texto(v, "nao_teve_comercializacao");
            m.data_cadastro_partida = FormataDataServico(texto(v, "data_cadastro_partida"));
            m.user_alteracao_partida = texto(v, "user_alteracao_partida");
            m.blockChainHash = texto(v, "blockChainHash");
            m.analise_cartografica_complemento = texto(v, "analise_cartografica_complemento");
            m.analise_cartografica_parecer = texto(v, "analise_cartografica_parecer");
            // JSON escapes are already decoded by texto; this replaces the backslashes still
            // present in the decoded value with nothing.
            m.pdf = framework::SubstituiTexto(texto(v, "PDF"), QStringLiteral("\\"), {});
            // Replaces the opinion read from the request, which was needed only for the
            // missing-result case above; it becomes empty if the monitoring has none.
            m.parecer = texto(v, "parecer");
            m.status_monitoramento_descricao = DescricaoMonitoramento(m.status_monitoramento);
        }
        // Must come before the description is looked up, so that a reply without a status reads as
        // "0", "Em Aberto", instead of having no description.
        if (m.status_solicitacao.isEmpty())
            m.status_solicitacao = QStringLiteral("0");
        m.status_solicitacao_descricao = DescricaoSolicitacao(m.status_solicitacao);
        resultado.result = true;
        resultado.mensagemRetorno = Sucesso;
        resultado.situacaoIntegracao = QStringLiteral("Executada");
        if (exibirMensagem)
            platform::ui::Messages::information(Sucesso);
    } catch (const std::exception &error) {
        // An IntegrationError carries its text as QString; other exceptions give only bytes, taken
        // as UTF-8.
        const auto *integration = dynamic_cast<const IntegrationError *>(&error);
        const QString message = integration ? integration->message() : QString::fromUtf8(error.what());
        m.status_servico = message;
        m.status_monitoramento = QStringLiteral("0");
        m.smessage = message;
        // Only a failed new request is forced to "3". A failed reading keeps the request status if
        // it had already been obtained.
        if (novaSolicitacao) {
            m.status_solicitacao = QStringLiteral("3");
            m.status_solicitacao_descricao = DescricaoSolicitacao(m.status_solicitacao);
        }
        resultado.situacaoIntegracao = QStringLiteral("Falha");
        resultado.mensagemRetorno = message;
        if (exibirMensagem)
            platform::ui::Messages::warning(message);
    }
    if (FServicoIdRecurso > 0) {
        // The key names the request when its id is known, as in "idSolicitacao: 77", and otherwise
        // the order, as in "OC 10". The second form covers failures before the service returned or
        // confirmed an id.
        const QString chave = !m.idSolicitacao.isEmpty() ? QStringLiteral("idSolicitacao: ") + m.idSolicitacao
                                                         : QStringLiteral("OC ") + id_ordem_compra_gado;
        // The outcome stands even when its log row cannot be written.
        RegistraLogApi(chave, identificador, resultado, FServicoIdRecurso, true);
    }
    return m;
}

} // namespace integrations

namespace integrations {

namespace {

// The first element of "dados" when the reply has one, else the reply.
json dadosOuRaiz(const json &reply)
{
    // {"dados":[{"id":7}]} and {"dados":{"id":7}} both give {"id":7}. An empty array, or a value
    // of another type, falls through to the whole reply, so the caller can read keys from the
    // result in each case.
    if (reply.is_object() && reply.contains("dados")) {
        const json &dados = reply["dados"];
        if (dados.is_array() && !dados.empty())
            return dados.front();
        if (dados.is_object())
            return dados;
    }
    return reply;
}

} // namespace

// Sends the top-level keys of a JSON object as form fields, with the value under "file" taken as
// the path of a local file to upload. The method is always POST, whatever the operation describes.
QString tNicePlanetAPI::ExecutaRequisicaoArquivo(const QString &url, const QString &body, const QString &token)
{
    const json lido = parse(body);
    if (lido.is_discarded() || !lido.is_object())
        throw IntegrationError(QStringLiteral("JSON de Envio está vazio."));
    // No JSON Content-Type is set here, unlike in ExecutaRequisicao, since the body consists of
    // form fields.
    platform::http::Request request;
    request.method = "POST";
    request.url = url;
    if (!token.isEmpty())
        request.addHeader("X-Token", token.toUtf8());
    for (auto it = lido.begin(); it != lido.end(); ++it) {
        const QString nome = QString::fromStdString(it.key());
        // Strings go without quotes and other values in their JSON spelling, so 12 is sent as 12,
        // and null as the word null.
        const QString valor = it->is_string() ? QString::fromStdString(it->get<std::string>())
                                              : QString::fromStdString(it->dump());
        // The key is recognised in any letter case but is sent as lower-case "file".
        if (nome.toUpper() != QLatin1String("FILE")) {
            request.form.append({nome.toUtf8(), valor.toUtf8(), {}, {}});
            continue;
        }
        const QFileInfo arquivo(valor);
        if (!arquivo.isFile() || !arquivo.isReadable())
            continue;   // a file that cannot be added is left out
        // The type is judged from the file extension alone, without reading the content. The value
        // slot stays empty because the path takes its place.
        request.form.append({QByteArrayLiteral("file"), {}, arquivo.absoluteFilePath(),
                             QMimeDatabase().mimeTypeForFile(arquivo, QMimeDatabase::MatchExtension).name().toUtf8()});
    }
    return enviaRequisicao(request);
}

// Common path of the insert and alter methods: the Operacao entry says which resource, method, log
// texts and reply fields apply. It logs in, sends the JSON, checks the reply and extracts the ids.
// IntegrationErrors from the operation itself are logged and rethrown; other exceptions pass
// through without that log row.
tNicePlanetAPI::RetornoOperacao tNicePlanetAPI::executaOperacao(const Operacao &operacao, const QString &id,
                                                                const QString &jsonEnvio)
{
    const QString prefixo = QString::fromLatin1(operacao.prefixo);
    const QString chave = prefixo + QLatin1Char(' ') + id;
    const QString identificador = QString::fromUtf8(operacao.identificador) + id;
    // Refused before login, so an empty document causes no traffic and no log row.
    if (jsonEnvio.trimmed().isEmpty())
        throw IntegrationError(QStringLiteral("JSON de Envio está vazio."));
    const TAutenticacao login = autenticacao(id, prefixo);
    if (login.token.isEmpty())
        throw IntegrationError(login.smessage);
    RetornoOperacao retorno;
    // Without an id the method returns an empty result: the login has taken place, but the
    // operation is not sent.
    if (id.isEmpty())
        return retorno;

    TResultado resultado;
    resultado.jsonEnvio = jsonEnvio;
    try {
        // The lookup is inside the try so that a resource that is not configured is logged as a
        // failure too; the row then falls under the login resource, the last one found.
        BuscaRecurso(QString::fromLatin1(operacao.recurso));
        try {
            resultado.jsonRetorno = operacao.arquivo ? ExecutaRequisicaoArquivo(FServicoHost, jsonEnvio, login.token)
                                                     : ExecutaRequisicao(FServicoHost, jsonEnvio, operacao.metodo, login.token);
        } catch (const IntegrationError &error) {
            // A failed exchange leaves no reply to log, so a small object such as {"Erro":"HTTP
            // 500"} takes its place. The rethrow then reaches the outer handler, which writes the
            // row.
            json erro = json::object();
            erro["Erro"] = error.message().toStdString();
            resultado.jsonRetorno = QString::fromStdString(erro.dump());
            throw;
        }
        // For operations marked this way, text after the last closing brace is cut, because the
        // parser rejects trailing text: {"insert_id":5}<br> becomes {"insert_id":5}. With no brace
        // at all the reply stays as it is and fails the check below.
        if (operacao.cortaResposta) {
            const int fim = resultado.jsonRetorno.lastIndexOf(QLatin1Char('}'));
            if (fim >= 0)
                resultado.jsonRetorno.truncate(fim + 1);
        }
        const json lido = parse(resultado.jsonRetorno);
        if (lido.is_discarded() || !lido.is_object())
            throw IntegrationError(QStringLiteral("Retorno inesperado do serviço de monitoramento: %1")
                                       .arg(resultado.jsonRetorno.left(200)));
        if (lido.contains("error") && lido["error"].is_boolean() && lido["error"].get<bool>())
            throw IntegrationError(texto(lido, "message"));
        // The entry's IdRetorno decides where the new id is looked for.
        switch (operacao.id) {
        case IdRetorno::Insercao:
            retorno.id = texto(lido, "insert_id");
            // Some replies carry the record under "dados" or directly at the root, with "id"
            // instead of "insert_id". The status is read only on this path, so it stays empty when
            // insert_id was present.
            if (retorno.id.isEmpty()) {
                const json dados = dadosOuRaiz(lido);
                retorno.id = texto(dados, "id");
                retorno.status = texto(dados, "status");
            }
            break;
        case IdRetorno::Arquivo:
            retorno.id = texto(lido, "insert_id");
            retorno.url = texto(lido, "url");
            // Here both id and url are read again from the same element, so they describe the same
            // record. If the reply has no "dados", this rereads the root and changes nothing.
            if (retorno.id.isEmpty()) {
                const json dados = dadosOuRaiz(lido);
                retorno.id = texto(dados, "insert_id");
                retorno.url = texto(dados, "url");
            }
            break;
        case IdRetorno::InsertId:
            retorno.id = texto(lido, "insert_id");
            break;
        // Alterations expect no id, so the caller gets empty fields and learns of failure only
        // through an exception.
        case IdRetorno::Nenhum:
            break;
        }
        resultado.result = true;
        registraExecutada(chave, identificador, resultado);
    } catch (const IntegrationError &error) {
        registraFalha(chave, identificador, resultado, error.message());
        throw;
    }
    return retorno;
}

namespace {
using M = tMetodo;
} // namespace

// Generates a public method that calls executaOperacao and copies the id and status into its own
// result type. idRetorno is written as a bare enumerator name, and campoId names the member that
// receives the id, so a wrong name fails to compile.
#define XARVO_OPERACAO(Tipo, nome, prefixo, recurso, metodo, idRetorno, identificador, arquivo, corta, campoId) \
    Tipo tNicePlanetAPI::nome(const QString &id, const QString &jsonEnvio)                                   \
    {                                                                                                          \
        const RetornoOperacao r = executaOperacao(                                                             \
            {prefixo, recurso, metodo, IdRetorno::idRetorno, identificador, arquivo, corta}, id, jsonEnvio);     \
        Tipo resultado;                                                                                        \
        resultado.campoId = r.id;                                                                              \
        resultado.status = r.status;                                                                           \
        return resultado;                                                                                      \
    }

// The two flags before the last argument are arquivo and cortaResposta: no row here uploads a
// file, and the NFe and GTA rows trim the reply. The PUT rows use Nenhum, so their returned id is
// empty even on success.
XARVO_OPERACAO(TPecuarista, inserirPecuarista, "PEC", "pecuarista_novo", M::POST, Insercao, "Pecuarista - ", false, false, idPecuarista)
XARVO_OPERACAO(TPecuarista, alterarPecuarista, "PEC", "pecuarista_editar", M::PUT, Nenhum, "Pecuarista - ", false, false, idPecuarista)
XARVO_OPERACAO(TPropriedade, inserirPropriedade, "PRO", "propriedade_nova", M::POST, Insercao, "Propriedade - ", false, false, idPropriedade)
XARVO_OPERACAO(TPropriedade, alterarPropriedade, "PRO", "propriedade_editar", M::PUT, Nenhum, "Propriedade - ", false, false, idPropriedade)
XARVO_OPERACAO(TVinculo, inserirVinculo, "VCL", "vinculo_novo", M::POST, Insercao, "Vinculo - ", false, false, idVinculo)
XARVO_OPERACAO(TVinculo, alterarVinculo, "VCL", "vinculo_editar", M::PUT, Nenhum, "Vinculo - ", false, false, idVinculo)
XARVO_OPERACAO(TNFe, inserirNFe, "NFe", "nfe_nova", M::POST, InsertId, "NFe - ", false, true, idNFe)
XARVO_OPERACAO(TNFe, alterarNFe, "NFe", "nfe_editar", M::PUT, Nenhum, "NFe - ", false, true, idNFe)
XARVO_OPERACAO(TGTA, inserirGTA, "GTA", "gta_nova", M::POST, InsertId, "GTA - ", false, true, idGTA)
#undef XARVO_OPERACAO

TArquivo tNicePlanetAPI::inserirArquivoPecuarista(const QString &id, const QString &jsonEnvio)
{
    // The first flag selects the form upload, so jsonEnvio should hold the local path under
    // "file"; a path that cannot be read is left out of the form without an error.
    const RetornoOperacao r = executaOperacao(
        {"APC", "pecuarista_files_novo", M::POST, IdRetorno::Arquivo, "Arquivo Pecuarista - ", true, false}, id, jsonEnvio);
    return {r.id, r.url, r.status};
}

// Alters the record through a plain JSON PUT, without uploading a file. Nothing is read back, so
// the returned id, url and status are empty on success.
TArquivo tNicePlanetAPI::alterarArquivoPecuarista(const QString &id, const QString &jsonEnvio)
{
    const RetornoOperacao r = executaOperacao(
        {"APC", "pecuarista_files_editar", M::PUT, IdRetorno::Nenhum, "Arquivo Pecuarista - ", false, false}, id, jsonEnvio);
    return {r.id, r.url, r.status};
}

// Works like the farmer's file insertion, but with its own resource and the APR prefix, which
// keeps its log keys apart from the APC ones.
TArquivo tNicePlanetAPI::inserirArquivoPropriedade(const QString &id, const QString &jsonEnvio)
{
    const RetornoOperacao r = executaOperacao(
        {"APR", "propriedade_files_novo", M::POST, IdRetorno::Arquivo, "Arquivo Propriedade - ", true, false}, id, jsonEnvio);
    return {r.id, r.url, r.status};
}

// Sends JSON only, as for the farmer's files, and returns an empty TArquivo on success.
TArquivo tNicePlanetAPI::alterarArquivoPropriedade(const QString &id, const QString &jsonEnvio)
{
    const RetornoOperacao r = executaOperacao(
        {"APR", "propriedade_files_editar", M::PUT, IdRetorno::Nenhum, "Arquivo Proprietario - ", false, false}, id, jsonEnvio);
    return {r.id, r.url, r.status};
}

// Looks a farmer up in the service by document number and throws when none is found. It logs in by
// itself on each call and leaves the shared address on the farmer resource, so a caller in the
// middle of another operation must look its own resource up again.
TPecuarista tNicePlanetAPI::listarPecuarista(const QString &cpf, const QString &id_ordem_compra_gado)
{
    if (cpf.trimmed().isEmpty())
        throw IntegrationError(QStringLiteral("CPF não Informado"));
    const TAutenticacao login = autenticacao(id_ordem_compra_gado, QStringLiteral("OC"));
    if (login.token.isEmpty())
        throw IntegrationError(login.smessage);
    TResultado resultado;
    json envio = json::object();
    envio["cpf"] = cpf.toStdString();
    resultado.jsonEnvio = QString::fromStdString(envio.dump());
    const QString chave = QStringLiteral("OC ") + id_ordem_compra_gado;
    const QString identificador = QStringLiteral("Ordem Compra Gado - ") + id_ordem_compra_gado;
    TPecuarista pecuarista;
    try {
        BuscaRecurso(QStringLiteral("pecuarista"));
        resultado.jsonRetorno = ExecutaRequisicao(FServicoHost, resultado.jsonEnvio, tMetodo::POST, login.token);
        // The service may answer with a bare FALSE instead of an array. Without this test
        // primeiroElemento would reject it as an unexpected reply, hiding the simple fact that
        // nobody was found.
        if (resultado.jsonRetorno.trimmed().compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            throw IntegrationError(QStringLiteral("Pecuarista não localizado!"));
        const json primeiro = primeiroElemento(resultado.jsonRetorno);
        if (primeiro.is_null())
            throw IntegrationError(QStringLiteral("Pecuarista não localizado!"));
        pecuarista.idPecuarista = texto(primeiro, "id");
        pecuarista.status = texto(primeiro, "status");
        registraExecutada(chave, identificador, resultado);
    } catch (const IntegrationError &error) {
        registraFalha(chave, identificador, resultado, error.message());
        throw;
    }
    return pecuarista;
}

// Finds a property by its CAR and then tries to add its farmer. It uses the caller's token for its
// own requests, while the farmer search logs in separately. A missing property throws, but a
// missing farmer leaves idPecuarista empty.
TPropriedade tNicePlanetAPI::listarPropriedade(const QString &car, const QString &id_ordem_compra_gado,
                                               const QString &token)
{
    TResultado resultado;
    json envio = json::object();
    envio["car"] = car.toStdString();
    resultado.jsonEnvio = QString::fromStdString(envio.dump());
    const QString chave = QStringLiteral("OC ") + id_ordem_compra_gado;
    const QString identificador = QStringLiteral("Ordem Compra Gado - ") + id_ordem_compra_gado;
    TPropriedade propriedade;
    try {
        BuscaRecurso(QStringLiteral("propriedade"));
        resultado.jsonRetorno = ExecutaRequisicao(FServicoHost, resultado.jsonEnvio, tMetodo::POST, token);
        // A bare FALSE and an empty array both become null, so one test below covers both ways of
        // saying not found.
        const json primeiro = resultado.jsonRetorno.trimmed().compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0
            ? json() : primeiroElemento(resultado.jsonRetorno);
        if (primeiro.is_null())
            throw IntegrationError(QStringLiteral("Propriedade não encontrada para o car %1! Por forvor verifique").arg(car));
        propriedade.idPropriedade = texto(primeiro, "id");
        propriedade.status = texto(primeiro, "status");
        propriedade.jsonEnvio = resultado.jsonEnvio;
        propriedade.jsonRetorno = resultado.jsonRetorno;
        // Logged here, before the farmer search changes the current resource id.
        registraExecutada(chave, identificador, resultado);
    } catch (const IntegrationError &error) {
        registraFalha(chave, identificador, resultado, error.message());
        throw;
    }

    // The farmer: by the owner's CPF or CNPJ, else from the property's link.
    const QString documento = FDataBase
        .scalar(QStringLiteral("SELECT CASE WHEN length(xarvo.so_numero(e.cpf_cnpj)) = 14 THEN xarvo.formata_cnpj(e.cpf_cnpj)"
                               " ELSE regexp_replace(lpad(xarvo.so_numero(e.cpf_cnpj), 11, '0'),"
                               "   '^(\\d{3})(\\d{3})(\\d{3})(\\d{2})$', '\\1.\\2.\\3-\\4') END"
                               "  FROM xarvo_pec.ordem_compra_gado c JOIN xarvo_ven.entidade e"
                               "    ON e.id_entidade = c.id_entidade_proprietario WHERE c.id_ordem_compra_gado = $1"),
                {id_ordem_compra_gado.toDouble()})
        .toString();
    if (!documento.isEmpty()) {
        try {
            propriedade.pecuarista = listarPecuarista(documento, id_ordem_compra_gado);
        } catch (const IntegrationError &) {
            // A failed search by document is not final: the farmer is reset to empty so that the
            // link search below runs.
            propriedade.pecuarista = TPecuarista();
        }
    }
    if (propriedade.pecuarista.idPecuarista.isEmpty()) {
        // Looked up again because listarPecuarista may have moved the shared address to another
        // resource. This step is outside the try blocks, so its errors go straight to the caller
        // without a failure row from this method.
        BuscaRecurso(QStringLiteral("vinculos"));
        const json vinculos = parse(ExecutaRequisicao(FServicoHost + QLatin1Char('/') + propriedade.idPropriedade, {},
                                                      tMetodo::GET, token));
        // The first link whose property matches wins. Comparing through texto makes a numeric 15
        // equal to the text "15". A reply that is not an array, or has no match, leaves the farmer
        // empty without an error.
        if (vinculos.is_array())
            for (const json &v : vinculos)
                if (texto(v, "propriedade") == propriedade.idPropriedade) {
                    propriedade.pecuarista.idPecuarista = texto(v, "pecuarista");
                    // The link id is filled only on this path; when the farmer was found by
                    // document it is not set here.
                    propriedade.idVinculo = texto(v, "id");
                    break;
                }
    }
    return propriedade;
}

} // namespace integrations
