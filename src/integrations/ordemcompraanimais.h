#pragma once

#include <QString>

#include <memory>

namespace integrations {

class TConexao;

// The notification of a cattle purchase order to the ERP's webhook API when
// it is approved ("I") or its approval is undone ("D"): the whole order as
// one JSON document, posted through the webhook client.
class TOrdemCompraAnimais
{
public:
    // Creates its webhook client, which opens its own connection for the
    // log (a failure to connect throws platform::db::DbError).
    TOrdemCompraAnimais();
    // Uses a client the caller made (tests give it their own connection).
    explicit TOrdemCompraAnimais(std::unique_ptr<TConexao> conexao);
    ~TOrdemCompraAnimais();

    // "OK" when the API accepted the document or the integration is not
    // configured; otherwise the error text (the call is already logged).
    QString Post_OrdemCompraAnimais(const QString &idOrdemCompraAnimais, const QString &operacao,
                                    const QString &jsonRetorno);

private:
    std::unique_ptr<TConexao> m_conexao;
};

} // namespace integrations
