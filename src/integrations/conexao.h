#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <memory>
#include <string>

namespace platform::db {
class Session;
}

namespace integrations {

// The webhook client: sends one JSON document to an outside API that the
// integration tables describe (API by name in xarvo_mat.integracao_api, the
// endpoint path of a resource in xarvo_mat.integracao_recurso), checks the
// API's answer and records every call in xarvo_mat.integracao_log.
//
// The log goes through a database connection of the client's own, opened at
// creation with the parameters of the library's connection, so its rows are
// committed at once and stay when the caller's transaction is rolled back.
// Lookups that decide whether and where to send run in the library's
// connection (framework::DataBase()).
//
// Nothing of the API's password reaches a log row, a message or an error.
class TConexao
{
public:
    enum class TipoOperacao { Insert, Update, Query, Delete, Patch };

    // Opens the client's own connection; throws platform::db::DbError when it fails.
    TConexao();
    // The same with an explicit libpq connection string for the own connection.
    explicit TConexao(const std::string &conninfo);
    ~TConexao();
    TConexao(const TConexao &) = delete;
    TConexao &operator=(const TConexao &) = delete;

    // True when a resource nomeRecurso exists for an API whose name contains
    // nomeApi and that has a URL (names compared in upper case).
    bool RecursoHabilitado(const QString &nomeApi, const QString &nomeRecurso) const;
    // The endpoint path of that resource; nomeRecurso itself when none.
    QString RetornaNomeServico(const QString &nomeApi, const QString &nomeRecurso) const;
    // "insert", "update" or "delete" for an operation letter.
    static QString RetornaOperacao(const QString &operacao);
    static TipoOperacao RetornaTipoOperacao(const QString &letra);
    // The log's text of an operation kind ("INCLUSÃO", "ALTERAÇÃO"...).
    static QString TextoOperacao(TipoOperacao tipo);

    // Sends json to the path servico of the API nomeApi (exact name) with the
    // verb of operacao, logs the call under metodoLog and the key
    // idIntegracao, and sets statusCode. jsonRetorno "N" checks the reply's
    // "status" ("OK" gives "OK"); anything else returns the reply text.
    // Throws IntegrationError after logging when the API refused the
    // document, its reply is off the pattern or the call failed; an HTTP
    // error status returns its error text without throwing.
    QString RequestJson(const QString &nomeApi, const QString &operacao, const QString &servico,
                        const QString &idIntegracao, const nlohmann::ordered_json &json, int &statusCode,
                        const QString &metodoLog, const QString &jsonRetorno);

    // Connection and total time-outs of the HTTP calls.
    void setTimeouts(int connectMs, int totalMs);
    // An extra CA bundle for the TLS check (a private certificate authority).
    void setCaFile(const QString &caFile) { m_caFile = caFile; }

    // {"errorCode":"404","status":"Erro","message":mensagem}, compact.
    static QString RetornaJsonErro(const QString &mensagem);

private:
    struct ApiRow;
    struct Failure;

    QString RetornaNomeRecurso(const QString &nomeApi, const QString &servico) const;
    void GravaLogIntegracao(const QString &servico, TipoOperacao operacao, int statusCode, const QString &chave,
                            const QString &jsonEnvio, const QString &jsonRetorno, const QString &identificador,
                            const QString &nomeApi, const QString &mensagem, bool recusadoPelaApi = false);

    std::unique_ptr<platform::db::Session> m_conexao;
    int m_connectTimeoutMs = 10000;
    int m_totalTimeoutMs = 60000;
    QString m_caFile;
};

} // namespace integrations
