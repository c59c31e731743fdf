/*
 * Turns one cattle purchase order into a JSON envelope and hands it to the webhook client.
 * Post_OrdemCompraAnimais first asks the client whether the resource is enabled, then reads
 * header, payment forms and items with three queries bound to the same order id, nests the lists
 * inside the header and returns the client's text. The reads go through the shared framework
 * connection. Standard, database and integration exceptions raised on the way become the returned
 * text, so the result string is what the caller has to check.
 */
#include "ordemcompraanimais.h"

#include "conexao.h"
#include "dataconverter.h"
#include "integrationerror.h"

#include "framework/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QRegularExpression>

using platform::db::Query;
using json = nlohmann::ordered_json;

namespace integrations {

namespace {

const QString NomeApi = QStringLiteral("CorvantaWebhooks");
// Besides being half of the key for the client's calls, this name is sent as the envelope's
// "documento", so changing it also changes the document the receiver sees.
const QString NomeRecurso = QStringLiteral("OrdemCompraAnimais");

// The order's header. The monitoring id is that of the newest request that
// has one, the order's own property first (an order may have several).
const QStringList DadosOrdemCompraAnimais = {
    QStringLiteral("SELECT c.codigo_empresa AS codigo_empresa,"),
    QStringLiteral("       CAST(c.id_ordem_compra_gado AS varchar) AS documento,"),
    QStringLiteral("       ep.cpf_cnpj AS cnpj,"),
    QStringLiteral("       c.id_propriedade_rural AS id_propriedade_rural,"),
    QStringLiteral("       c.data_emissao AS data_emissao,"),
    QStringLiteral("       c.data_embarque AS data_embarque,"),
    QStringLiteral("       c.data_abate AS data_abate,"),
    QStringLiteral("       c.tipo_abate AS tipo_abate,"),
    QStringLiteral("       COALESCE(c.rastreado, 0) AS rastreado,"),
    QStringLiteral("       da.id_destino_abate AS id_procedencia,"),
    QStringLiteral("       c.peso_morto AS peso_morto,"),
    QStringLiteral("       c.pesar_balanca AS pesar_balancao,"),
    QStringLiteral("       c.funrural_livre AS funrural_livre,"),
    QStringLiteral("       (SELECT m.id_monitoramento FROM xarvo_pec.ordem_compra_monitoramento m"),
    QStringLiteral("         WHERE m.id_ordem_compra_gado = c.id_ordem_compra_gado AND m.id_monitoramento IS NOT NULL"),
    QStringLiteral("         ORDER BY CASE WHEN m.id_propriedade_rural = c.id_propriedade_rural THEN 0 ELSE 1 END,"),
    QStringLiteral("                  m.id_ordem_compra_monitoramento DESC"),
    QStringLiteral("         LIMIT 1) AS id_monitoramento"),
    QStringLiteral("  FROM xarvo_pec.ordem_compra_gado c"),
    QStringLiteral("  LEFT JOIN xarvo_pec.destino_abate da ON da.id_destino_abate = c.id_destino_abate"),
    QStringLiteral("  LEFT JOIN xarvo_ven.entidade ep ON ep.id_entidade = c.id_entidade_proprietario"),
    QStringLiteral("  JOIN xarvo_pec.parametros pp ON pp.codigo_empresa = c.codigo_empresa"),
    QStringLiteral(" WHERE c.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO"),
};

// Sorting by the row id gives the payment forms the same order each time an unchanged order is
// posted.
const QStringList FormaPagamentoOrdemCompraAnimais = {
    QStringLiteral("SELECT f.codigo_forma_pagamento AS codigo_forma_pagamento,"),
    QStringLiteral("       f.sequencial_especie_titulo AS codigo_especie_titulo,"),
    QStringLiteral("       f.data AS data_pagamento,"),
    QStringLiteral("       f.porcentagem AS porcentagem"),
    QStringLiteral("  FROM xarvo_pec.forma_pagamento_ordem_compra f"),
    QStringLiteral("  JOIN xarvo_pec.ordem_compra_gado c ON c.id_ordem_compra_gado = f.id_ordem_compra_gado"),
    QStringLiteral(" WHERE f.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO"),
    QStringLiteral(" ORDER BY f.id_forma_pagamen_ordem_compra"),
};

// The total is computed in the database and rounded only once, at the end: 18.333 × 310.25 × 7 =
// 39814.69275 gives 39814.69. A null factor makes the total null, and an item without a matching
// especie_gado row is dropped by the inner join.
const QStringList ItemOrdemCompraAnimal = {
    QStringLiteral("SELECT i.id_raca AS id_raca,"),
    QStringLiteral("       e.codigo_material_recebimento AS codigo_produto,"),
    QStringLiteral("       i.quantidade AS quantidade,"),
    QStringLiteral("       i.peso_medio AS media_peso,"),
    QStringLiteral("       i.valor_arroba AS valor_unitario,"),
    QStringLiteral("       round(i.peso_medio * i.valor_arroba * i.quantidade, 2) AS valor_total"),
    QStringLiteral("  FROM xarvo_pec.item_ordem_compra_gado i"),
    QStringLiteral("  JOIN xarvo_pec.especie_gado e ON e.id_especie_gado = i.id_especie_gado"),
    QStringLiteral(" WHERE i.id_ordem_compra_gado = :ID_ORDEM_COMPRA_GADO"),
    QStringLiteral(" ORDER BY i.id_item_ordem_compra_gado"),
};

// Binds the one parameter that all three statements share and returns the query already open; the
// caller owns it. The double holds whole ids exactly up to 2^53.
std::unique_ptr<Query> openQuery(const QStringList &sql, double id)
{
    auto query = std::make_unique<Query>(framework::DataBase());
    query->setSql(sql);
    query->setParam(QStringLiteral("ID_ORDEM_COMPRA_GADO"), id);
    query->open();
    return query;
}

} // namespace

TOrdemCompraAnimais::TOrdemCompraAnimais()
    : m_conexao(std::make_unique<TConexao>())
{
}

// Takes ownership of the client, which must not be null because Post_OrdemCompraAnimais
// dereferences it without a check.
TOrdemCompraAnimais::TOrdemCompraAnimais(std::unique_ptr<TConexao> conexao)
    : m_conexao(std::move(conexao))
{
}

// Defaulted here rather than in the header, where TConexao is only forward-declared and unique_ptr
// could not delete it.
TOrdemCompraAnimais::~TOrdemCompraAnimais() = default;

QString TOrdemCompraAnimais::Post_OrdemCompraAnimais(const QString &idOrdemCompraAnimais, const QString &operacao,
                                                     const QString &jsonRetorno)
{
    try {
        // A disabled resource answers before any query runs, so even an id that matches no order
        // yields "OK" then.
        if (!m_conexao->RecursoHabilitado(NomeApi, NomeRecurso))
            return QStringLiteral("OK");

        bool numero = false;
        double id = idOrdemCompraAnimais.trimmed().toDouble(&numero);
        // Text that is not a number is not refused by itself: it becomes id 0, and the lookup
        // below decides.
        if (!numero)
            id = 0;
        auto dados = openQuery(DadosOrdemCompraAnimais, id);
        // The header query inner-joins parametros, so an order whose company has no row there also
        // ends up here as not found.
        if (dados->isEmpty())
            throw IntegrationError(QStringLiteral("Ordem de Compra Animais não foi encontrada, Verifique."));
        auto formasPagamento = openQuery(FormaPagamentoOrdemCompraAnimais, id);
        auto itens = openQuery(ItemOrdemCompraAnimal, id);

        const QString operacaoTexto = TConexao::RetornaOperacao(operacao);
        const QString servico = m_conexao->RetornaNomeServico(NomeApi, NomeRecurso);

        // ordered_json keeps insertion order, so the order of these assignments is the order of
        // the keys in the document sent.
        json envelope = json::object();
        envelope["documento"] = NomeRecurso.toStdString();
        envelope["operacao"] = operacaoTexto.toStdString();
        // The id as a number written with the digits of its text.
        envelope["id_integracao"] = json::parse(QString::number(qint64(id)).toStdString());
        // The dereference relies on the emptiness check above having left a row to convert.
        json cabecalho = *RowAsJSONObject(*dados);
        // When the converter yields no value the key is left out altogether instead of being sent
        // as an empty array; the items below follow the same rule.
        if (auto formas = RowsAsJSONArray(*formasPagamento))
            cabecalho["forma_pagamento"] = std::move(*formas);
        if (auto lista = RowsAsJSONArray(*itens))
            cabecalho["itens"] = std::move(*lista);
        envelope["dados"] = std::move(cabecalho);

        // Not read after the call: the outcome reaches the caller only through the returned text.
        // The literal "I" is passed whatever operacao holds; the order's own operation travels in
        // the envelope and as a later argument.
        int status = 0;
        return m_conexao->RequestJson(NomeApi, QStringLiteral("I"), servico, idOrdemCompraAnimais, envelope, status,
                                      operacao, jsonRetorno);
    } catch (const IntegrationError &error) {
        return error.message();
    } catch (const platform::db::DbError &error) {
        return error.message();
    } catch (const std::exception &error) {
        // Catches what the two handlers above do not, such as nlohmann's own exceptions; what() is
        // a byte string, decoded here as UTF-8.
        return QString::fromUtf8(error.what());
    }
}

} // namespace integrations
