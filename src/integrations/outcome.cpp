/*
 * Translates a webhook call's status code into the log texts and pending flag, testing the ranges
 * from the top and ending in an unknown error.
 */
#include "outcome.h"

namespace integrations {

Outcome outcomeFor(int statusCode)
{
    if (statusCode >= 200 && statusCode <= 299)
        return {QStringLiteral("Integração Concluida"), QStringLiteral("Integração OK"), 0};
    // StatusFalhaGeral (404) falls in this range, so a general failure counts as pending on the
    // client's side; 415 to 499 reach the unknown error instead.
    if (statusCode >= 300 && statusCode <= 414)
        return outcomeRecusadoPelaApi();
    if (statusCode >= 500 && statusCode <= 511)
        return {QStringLiteral("Integração Pendente (Servidor)"), QStringLiteral("Integração com pendências"), 1};
    if (statusCode == StatusConexaoRecusada)
        return {QStringLiteral("Conexão Recusada (Servidor não está online)"), QStringLiteral("Não Houve Integração"), 1};
    return {QStringLiteral("ERRO DESCONHECIDO"), QStringLiteral("Integração com pendências"), 1};
}

Outcome outcomeRecusadoPelaApi()
{
    return {QStringLiteral("Integração Pendente (Cliente)"), QStringLiteral("Integração com pendências"), 1};
}

} // namespace integrations
