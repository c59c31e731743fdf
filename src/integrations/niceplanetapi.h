#pragma once

#include <QDateTime>
#include <QString>

namespace platform::db {
class Session;
}

namespace platform::http {
struct Request;
}

namespace integrations {

// What one exchange with the monitoring service leaves in the log.
struct TResultado {
    bool result = false;
    QString jsonEnvio;
    QString jsonRetorno;
    QString mensagemRetorno;
    QString situacaoIntegracao;
    QString chave;
    QString situacao;
};

struct TAutenticacao {
    QString status;
    QString smessage;
    QString token;
    QString jsonEnviado;   // without the password
    QString jsonRetorno;   // with the token masked
};

struct TPecuarista {
    QString idPecuarista;
    QString status;
};

struct TVinculo {
    QString idVinculo;
    QString status;
};

struct TNFe {
    QString idNFe;
    QString status;
};

struct TGTA {
    QString idGTA;
    QString status;
};

struct TArquivo {
    QString idArquivo;
    QString url;
    QString status;
};

struct TPropriedade {
    QString idPropriedade;
    TPecuarista pecuarista;
    QString idVinculo;
    QString status;
    QString jsonEnvio;
    QString jsonRetorno;
};

// A monitoring request and its verdict as the service answered them. Dates
// are null when the service gave none (or none that could be read).
struct TMonitoramento {
    QString idSolicitacao;
    QDateTime data_solicitacao;
    QString observacoes;
    QString parecer;
    QString status_solicitacao;
    QString status_solicitacao_descricao;
    QDateTime data_conclusao;
    QString status_compra;
    QString status_servico;
    QString status_monitoramento;
    QString status_monitoramento_descricao;
    QString smessage;
    QString monitoramento;
    QString bioma;
    QString latitude;
    QString longitude;
    QString coordenadas_alteradas;
    QString tipo_monitoramento;
    QDateTime data_monitoramento;
    QString analista;
    QString anotacoes;
    QString status;
    QString latitudeDecimal;
    QString longitudeDecimal;
    QString id_smba;
    QString nao_teve_comercializacao;
    QDateTime data_cadastro_partida;
    QString user_alteracao_partida;
    QString blockChainHash;
    QString analise_cartografica_complemento;
    QString analise_cartografica_parecer;
    QString pdf;
};

enum class tMetodo { POST, GET, PUT };

// "Em Aberto", "Em Análise", "Respondida", "Dados Insuficientes"; "" for other codes.
QString DescricaoSolicitacao(const QString &codigo);
// "Em Aberto", "Liberado", "Alerta", "Bloqueado"; "" for other codes.
QString DescricaoMonitoramento(const QString &codigo);
// A service date "yyyy-mm-dd hh:nn:ss" (or just the date); null when empty or unreadable.
QDateTime FormataDataServico(const QString &texto);

// The client of the cattle-traceability monitoring service: logs in with the
// API row "SMGEO" of the integration tables, opens a monitoring request for
// an order's rural property and reads its progress and verdict. Each service
// operation is a resource row whose stored_procedure is its path, appended
// directly to the API's URL. Every call is logged through
// xarvo_mat.pkg_integracao_log_inserir_log in the given session.
//
// The account's password and the session token never reach a log row, a
// message or the standard error.
class tNicePlanetAPI
{
public:
    explicit tNicePlanetAPI(platform::db::Session &dataBase);

    // Throws IntegrationError "Autenticação SMGEO - ..." when the log-in fails.
    TAutenticacao autenticacao(const QString &chave, const QString &prefixo);

    // An empty idSolicitacao opens a new request for the property; a given
    // one reads that request and its monitoring. Never throws: the result
    // carries the outcome, and with exibirMensagem the user sees it.
    TMonitoramento obterMonitoramento(const QString &car, const QString &unidade_origem,
                                      const QString &id_ordem_compra_gado, const QString &idSolicitacao,
                                      bool exibirMensagem, const QString &prioridade, const QString &observacao,
                                      const QString &id_propriedade_rural);

    // The service's ids kept in the database, without a call.
    TPropriedade listarPropriedadeOffline(const QString &id_ordem_compra_gado, const QString &id_propriedade_rural);
    TPecuarista listarPecuaristaOffline(const QString &id_ordem_compra_gado, const QString &id_propriedade_rural);

    // Registrations kept by the service. Each logs in with the given id and
    // its prefix, sends the JSON text (refused when empty) only when an id is
    // given, logs the call and returns the service's id; a reply with "error"
    // true, or a failed exchange, throws IntegrationError with its message.
    // The file operations send the object's pairs as form fields and its
    // "file" pair as the named local file.
    TPecuarista inserirPecuarista(const QString &id, const QString &json);
    TPecuarista alterarPecuarista(const QString &id, const QString &json);
    TPropriedade inserirPropriedade(const QString &id, const QString &json);
    TPropriedade alterarPropriedade(const QString &id, const QString &json);
    TVinculo inserirVinculo(const QString &id, const QString &json);
    TVinculo alterarVinculo(const QString &id, const QString &json);
    TArquivo inserirArquivoPecuarista(const QString &id, const QString &json);
    TArquivo alterarArquivoPecuarista(const QString &id, const QString &json);
    TArquivo inserirArquivoPropriedade(const QString &id, const QString &json);
    TArquivo alterarArquivoPropriedade(const QString &id, const QString &json);
    TNFe inserirNFe(const QString &id, const QString &json);
    TNFe alterarNFe(const QString &id, const QString &json);
    TGTA inserirGTA(const QString &id, const QString &json);
    // The service's farmer of a CPF, and the property of a rural-register
    // number with its farmer and link.
    TPecuarista listarPecuarista(const QString &cpf, const QString &id_ordem_compra_gado);
    TPropriedade listarPropriedade(const QString &car, const QString &id_ordem_compra_gado, const QString &token);

    void setTimeouts(int connectMs, int totalMs);
    void setCaFile(const QString &caFile) { m_caFile = caFile; }

private:
    enum class IdRetorno { Nenhum, Insercao, Arquivo, InsertId };
    struct Operacao {
        const char *prefixo;
        const char *recurso;
        tMetodo metodo;
        IdRetorno id;
        const char *identificador;
        bool arquivo;        // multipart form with a local file
        bool cortaResposta;  // the reply ends at its last "}"
    };
    struct RetornoOperacao {
        QString id;
        QString url;
        QString status;
    };
    RetornoOperacao executaOperacao(const Operacao &operacao, const QString &id, const QString &json);
    QString ExecutaRequisicaoArquivo(const QString &url, const QString &body, const QString &token);
    void CarregaDadosApi(int id);
    bool BuscaRecurso(const QString &nome);
    QString ExecutaRequisicao(const QString &url, const QString &body, tMetodo metodo, const QString &token);
    // Sends a request built by the two above with this service's timeouts and
    // CA file; an HTTP error status or a transport failure is an IntegrationError.
    QString enviaRequisicao(platform::http::Request &request);
    void RegistraLogApi(const QString &chave, const QString &identificador, const TResultado &resultado,
                        int idRecurso, bool quiet = false);
    // A call's outcome in the service's log: executed, or failed with the
    // error's message (written without spoiling the caller's transaction).
    void registraExecutada(const QString &chave, const QString &identificador, TResultado &resultado);
    void registraFalha(const QString &chave, const QString &identificador, TResultado &resultado,
                       const QString &mensagem);

    platform::db::Session &FDataBase;
    QString FHost;
    QString FUsuario;
    QString FSenha;
    QString FDominio;
    QString FServico;
    QString FServicoHost;
    int FServicoIdRecurso = 0;
    int m_connectTimeoutMs = 10000;
    int m_totalTimeoutMs = 30000;
    QString m_caFile;
};

} // namespace integrations
