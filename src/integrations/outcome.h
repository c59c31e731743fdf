#pragma once

#include <QString>

namespace integrations {

// Status code of a webhook call when the server refused the connection
// (the socket error number the ERP's log has always used for it).
inline constexpr int StatusConexaoRecusada = 10061;
// Status code of a call that failed without a usable answer.
inline constexpr int StatusFalhaGeral = 404;

// How a logged webhook call ended, by its status code.
struct Outcome {
    QString situacao;         // integracao_log.situacao
    QString ultimaMensagem;   // integracao_recurso.ultima_mensagem
    int resolveIntegracao;    // 1 = pending
};

Outcome outcomeFor(int statusCode);

// The outcome of a reply the API accepted at the HTTP level but refused in
// its own status: pending on the client's side.
Outcome outcomeRecusadoPelaApi();

} // namespace integrations
