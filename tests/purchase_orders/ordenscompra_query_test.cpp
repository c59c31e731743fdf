/*
 * Runs two SQL texts with the same parameters on one session and reports the first cell in which
 * their results differ. A search travels as a function that fills in a query's parameters, so the
 * same one can be bound to every query of a comparison. Each comparison also states the least
 * number of rows it must see, because two empty results would agree without proving anything. A
 * last test counts how often the special cases turn up in the generated orders. The tests only
 * read, so they can share those orders as they stand.
 */
#include "ordemcomprasql.h"
#include "ordenscomprareferencia.h"
#include "pesquisaordens.h"

#include "platform/db/query.h"
#include "platform/db/session.h"

#include "operatorsession.h"

#include <gtest/gtest.h>

#include <functional>

using namespace purchase_orders;
using platform::db::Query;
using platform::db::Session;

namespace {

// Orders of May 2031 (far from the demo orders) in every combination the
// orders query treats apart: parties missing or present, names to cut and
// escape, taxpayer numbers of every length, receiving links, 0 to 3 items,
// trips and monitoring requests, future-market states, closed forecast days,
// several orders on a day and at different hours, other lines, companies,
// currencies and record types.
const char *const kOrdensGeradas = R"sql(
INSERT INTO xarvo_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj) VALUES
  (9901, 99901, 'Fazendas Reunidas <Norte> & Filhos Agropecuária', 'J', '12345678000190'),
  (9902, 99902, 'Ana & Bia', 'F', '123'),
  (9903, 99903, 'Sem Documento', 'F', NULL);
INSERT INTO xarvo_pec.pecuarista (id_pecuarista, id_entidade, previdencia_contribuicao) VALUES
  (9901, 9901, 'S'), (9902, 9902, NULL);
INSERT INTO xarvo_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, cnpj, cep) VALUES
  (9901, 9901, 'Sítio sem CEP', NULL, NULL), (9902, 9902, 'Fazenda & Cia', '98765432000110', NULL);
INSERT INTO xarvo_pec.escala_previsao (id_linha_producao, data_abate, situacao) VALUES
  (1, DATE '2031-05-03', 'F'), (1, DATE '2031-05-04', 'P'), (2, DATE '2031-05-03', 'F');
INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, tipo_registro,
  situacao, data_compra, data_emissao, data_fechamento, data_abate, usuario, id_entidade_acessor,
  id_entidade_proprietario, id_propriedade_rural, id_propriedade_rural_receb, id_entidade_proprietario_receb,
  id_entidade_responsavel_abate, id_destino_abate, sequencial_transportadora, codigo_funcionario, codigo_indice,
  cabeca, km_frete, rastreado, desconsidera_despesa_acessoria, negociacao_mercado_futuro,
  situacao_negociacao_m_futuro, resposta_negociacao_m_futuro)
SELECT 990000 + g,
       CASE WHEN g % 17 = 0 THEN 2 ELSE 1 END,
       CASE WHEN g % 13 = 0 THEN 4 ELSE 1 END,
       CASE WHEN g % 19 = 0 THEN 'X' ELSE 'C' END,
       (ARRAY['PE','FE','AP','RE','AC','CA'])[1 + g % 6],
       TIMESTAMP '2031-04-01' + (g % 40) * INTERVAL '1 day',
       TIMESTAMP '2031-04-02' + (g % 35) * INTERVAL '1 day',
       CASE WHEN g % 3 = 0 THEN TIMESTAMP '2031-04-20 10:30' + (g % 20) * INTERVAL '1 day' END,
       TIMESTAMP '2031-05-01' + (g % 29) * INTERVAL '1 day' + (g % 4) * INTERVAL '5 hours',
       'COMPRADOR',
       (ARRAY[NULL, 201, 202, 9902])[1 + g % 4],
       (ARRAY[101, 102, 103, 104, 105, 106, 9901, 9902, 9903, NULL])[1 + g % 10],
       (ARRAY[11, 12, 13, 14, 15, 16, 9901, 9902, NULL])[1 + g % 9],
       (ARRAY[NULL, NULL, 11, 9902, NULL])[1 + g % 5],
       (ARRAY[NULL, 9901, NULL, 301])[1 + g % 4],
       (ARRAY[NULL, NULL, 202, 9903])[1 + g % 4],
       (ARRAY[NULL, 1, 2, 3, 4])[1 + g % 5],
       (ARRAY[NULL, 1, 2])[1 + g % 3],
       (ARRAY[NULL, 10, 11, 12])[1 + g % 4],
       (ARRAY[1, 1, 2, 3])[1 + g % 4],
       CASE WHEN g % 11 = 0 THEN NULL ELSE 5 + g % 30 END,
       CASE WHEN g % 2 = 0 THEN 120.5 + g END,
       (ARRAY[NULL, 0, 1])[1 + g % 3],
       (ARRAY[NULL, 1])[1 + g % 2],
       (ARRAY[NULL, 0, 1])[1 + g % 3],
       (ARRAY[NULL, 'A', 'R', 'P', 'X'])[1 + g % 5],
       CASE WHEN g % 5 IN (1, 2) THEN TIMESTAMP '2031-04-25 14:05' END
  FROM generate_series(1, 260) g;
UPDATE xarvo_pec.ordem_compra_gado SET id_ordem_recebimento = id_ordem_compra_gado - 1
 WHERE id_ordem_compra_gado BETWEEN 990002 AND 990260 AND id_ordem_compra_gado % 7 = 0;
INSERT INTO xarvo_pec.item_ordem_compra_gado (id_item_ordem_compra_gado, id_ordem_compra_gado, id_especie_gado,
  quantidade, peso_medio, valor_arroba)
SELECT 9900000 + g * 10 + i, 990000 + g, 1 + (g + i) % 4, 3 + i * g % 17, 16.5 + i * 0.333, 301.27 + i
  FROM generate_series(1, 260) g, generate_series(1, 3) i
 WHERE i <= g % 4;
INSERT INTO xarvo_pec.pesagem_gado (id_pesagem_gado, id_ordem_compra_gado, data_pesagem, peso_bruto, peso_tara)
SELECT 9900000 + g * 10 + i, 990000 + g, TIMESTAMP '2031-05-01 08:00', 30000 + g, 12000
  FROM generate_series(1, 260) g, generate_series(1, 2) i
 WHERE i <= g % 3;
INSERT INTO xarvo_pec.ordem_compra_monitoramento (id_ordem_compra_monitoramento, id_ordem_compra_gado,
  situacao_solicitacao, situacao_monitoramento)
SELECT 9900000 + g * 10 + i, 990000 + g,
       (ARRAY[0, 1, 2, 3, 4, NULL, 2, 2])[1 + (g + i) % 8], (ARRAY[1, 2, 3, 4, NULL])[1 + (g * i) % 5]
  FROM generate_series(1, 260) g, generate_series(1, 3) i
 WHERE i <= g % 5;
ANALYZE;
)sql";

} // namespace

// The planner's orders query returns, for every search the planner and its
// search dialog make, the same rows in the same order with the same values
// as the query it replaced.
class OrdensCompraQuery : public OperatorSessionTest<OrdensCompraQuery> {
public:
    static constexpr const char *DatabaseName = "ordens_compra_query";
    static void prepareDatabase(const xarvo::test::TestDatabase &db) { db.exec(kOrdensGeradas); }

protected:
    // Binds and opens both queries, then compares from coarse to fine: names, row count, cells,
    // server text. bind is called for up to four queries, so it must set the same values each
    // time. A failed ASSERT leaves only this function, and the caller goes on with its next case.
    void expectSameRows(const std::function<void(Query &)> &bind, const std::string &what, int minRows)
    {
        SCOPED_TRACE(what);
        Query antes(*m_session), agora(*m_session);
        antes.setSql(ordensCompraReferenciaSql());
        agora.setSql(ordensCompraSql());
        // Binding follows setSql(), because a binder may walk the parameter names found in the
        // SQL.
        bind(antes);
        bind(agora);
        antes.open();
        agora.open();
        ASSERT_EQ(agora.fieldNames(), antes.fieldNames());
        // Equal names and counts are asserted, not just expected: the loops below use the sizes of
        // one result to index both.
        ASSERT_EQ(agora.recordCount(), antes.recordCount());
        EXPECT_GE(agora.recordCount(), minRows);
        for (int row = 0; row < antes.recordCount(); ++row) {
            for (int field = 0; field < antes.fieldCount(); ++field) {
                const QVariant a = antes.valueAt(row, field), b = agora.valueAt(row, field);
                // Comparing values alone is not enough: QVariant finds the integer 1 equal to the
                // double 1.0, and a null can equal its type's default value. Null state and type
                // are therefore checked on their own.
                if (a.isNull() != b.isNull() || a.typeId() != b.typeId() || a != b) {
                    ADD_FAILURE() << "row " << row << " ("
                                  << antes.valueAt(row, 0).toString().toStdString() << "), "
                                  << antes.fieldNames().at(field).toStdString() << ": "
                                  << a.toString().toStdString() << " became " << b.toString().toStdString();
                    // Stops at the first difference, since one wrong column would otherwise report
                    // a failure for every row.
                    return;
                }
            }
        }
        // The server's own text of every row (numeric scales, time stamps,
        // column types) is the same too.
        EXPECT_EQ(textoDasLinhas(ordensCompraSql(), bind), textoDasLinhas(ordensCompraReferenciaSql(), bind));
    }

    // Wraps the query as T and has the server join all its rows into one string. Row text shows a
    // numeric's scale, so 1.0 and 1.00 differ, but an integer and a bigint print alike; pg_typeof
    // adds the type for three computed columns. The string_agg has no ORDER BY of its own and
    // takes the rows as the inner query delivers them.
    QString textoDasLinhas(const QStringList &sql, const std::function<void(Query &)> &bind)
    {
        Query q(*m_session);
        q.setSql(QStringList{"SELECT string_agg(T::text || ':' || pg_typeof(T.\"Valor Total\")::text"
                             " || pg_typeof(T.\"Viagens\")::text || pg_typeof(T.\"Total Km\")::text, E'\\n')"
                             "  FROM ("}
                 + sql + QStringList{") T"});
        bind(q);
        q.open();
        // An aggregate without GROUP BY gives exactly one row. With no orders its value is null,
        // which reads the same for both queries.
        return q.field(0).asString();
    }

    // The search is captured by value, so the function stays usable after the caller's object,
    // often a temporary, is gone.
    static std::function<void(Query &)> search(const PesquisaOrdens &p)
    {
        return [p](Query &q) { p.aplicar(q); };
    }
};

TEST_F(OrdensCompraQuery, the_planners_own_search_of_each_line_and_company)
{
    struct Case {
        int empresa, linha;
        QDate base;
        int minRows;
    } cases[] = {
        {1, 1, QDate(2031, 5, 15), 150}, {1, 4, QDate(2031, 5, 15), 10}, {2, 1, QDate(2031, 5, 15), 10},
        {1, 0, QDate(2031, 5, 15), 170}, {1, 1, QDate(2031, 5, 1), 5},
        // The demo orders, around today.
        {1, 1, QDate::currentDate(), 5}, {1, 2, QDate::currentDate(), 0}, {1, 0, QDate::currentDate(), 5},
        {2, 3, QDate::currentDate(), 0},
    };
    for (const Case &c : cases)
        expectSameRows(search(PesquisaOrdens::doPlanejador(c.empresa, c.linha, c.base)),
                       QStringLiteral("company %1, line %2 around %3")
                           .arg(c.empresa).arg(c.linha).arg(c.base.toString(Qt::ISODate)).toStdString(),
                       c.minRows);
}

TEST_F(OrdensCompraQuery, the_search_dialogs_conditions)
{
    auto maio = [] {
        PesquisaOrdens p = PesquisaOrdens::doPlanejador(1, 1, QDate(2031, 5, 15));
        p.porAbate = false;
        p.dataInicio = QDate(2031, 4, 1);
        p.dataFim = QDate(2031, 5, 31);
        return p;
    };
    // The closing date has a lower minimum because only every third order has one: 86 of the 260,
    // before company, line and record type narrow them. Two states out of six leave 87 in the same
    // way. The blank entries in that list fill the unused places and match nothing.
    struct Case {
        const char *what;
        std::function<void(PesquisaOrdens &)> set;
        int minRows;
    } cases[] = {
        {"by purchase date", [](PesquisaOrdens &p) { p.porCompra = true; }, 150},
        {"by closing date", [](PesquisaOrdens &p) { p.porFechamento = true; }, 40},
        {"by issue date", [](PesquisaOrdens &p) { p.porEmissao = true; }, 150},
        {"with no date", [](PesquisaOrdens &p) { p.linha = 0; }, 200},
        {"of an agent", [](PesquisaOrdens &p) { p.assessor = 201; }, 30},
        {"of a producer", [](PesquisaOrdens &p) { p.proprietario = 9901; }, 15},
        {"of an invoice supplier", [](PesquisaOrdens &p) { p.linha = 0; p.proprietarioNota = true; }, 0},
        {"of a species", [](PesquisaOrdens &p) { p.especie = 2; }, 50},
        {"of one order", [](PesquisaOrdens &p) { p.ordem = 990007; }, 1},
        {"of some states", [](PesquisaOrdens &p) { p.situacoes = QStringList{"AP", "", "", "CA", "", ""}; }, 50},
    };
    for (const Case &c : cases) {
        // Each case changes a fresh copy, so no condition carries over into the next one.
        PesquisaOrdens p = maio();
        c.set(p);
        expectSameRows(search(p), c.what, c.minRows);
    }
    // A row read again after a save: every filter off but the order and its state.
    expectSameRows(
        [](Query &q) {
            for (const QString &nome : q.paramNames())
                q.setParam(nome, 0);
            q.setParam("DATA_INICIO", QDate::currentDate());
            q.setParam("DATA_FIM", QDate::currentDate());
            q.setParam("EMPRESA", 1);
            q.setParam("ID_ORDEM_COMPRA_GADO", 990008);
            // All six places get the same state. It has to be the order's own: for 990008, g is 8
            // and 8 % 6 is 2, which picks the third state, AP.
            for (int i = 1; i <= 6; ++i)
                q.setParam(QStringLiteral("SITUACAO%1").arg(i), "AP");
        },
        "one order read again", 1);
}

// The generated orders reach every branch the comparison is meant to cover.
TEST_F(OrdensCompraQuery, the_generated_orders_cover_the_cases_compared)
{
    Query q(*m_session);
    // count(DISTINCT x IS NULL) counts truth values, not the column's values: 2 means that some
    // rows have x and others lack it. A plain count(DISTINCT x) skips nulls, so the monitoring
    // states are counted without them.
    q.setSql(QStringList{"SELECT count(DISTINCT T.STATUS_MONITORAMENTO) AS ESTADOS,",
                         "       count(*) FILTER (WHERE T.\"Valor Total\" = 0) AS SEM_ITENS,",
                         "       count(*) FILTER (WHERE T.\"Viagens\" > 1) AS VARIAS_VIAGENS,",
                         "       count(*) FILTER (WHERE T.PROCEDENCIA_ORDEM_RECEBIMENTO IS NOT NULL) AS RECEBIMENTOS,",
                         "       count(*) FILTER (WHERE T.NUMERO_DESCRICAO_OC LIKE '%&lt;%') AS MENOR_ESCAPADO,",
                         "       count(*) FILTER (WHERE T.NUMERO_DESCRICAO_OC LIKE '%&amp;%') AS E_ESCAPADO,",
                         "       count(*) FILTER (WHERE T.SITUACAO_ESCALA_OC = 'F') AS DIAS_FECHADOS,",
                         "       count(*) FILTER (WHERE T.NUMERO_DESCRICAO_OC LIKE '%Mercado Futuro%') AS FUTUROS,",
                         "       count(DISTINCT length(T.CPF_CNPJ)) AS DOCUMENTOS,",
                         "       count(DISTINCT T.\"Comprador Ordem Compra\" IS NULL) AS COMPRADOR,",
                         "       count(DISTINCT T.SIGLA IS NULL) AS DESTINO,",
                         "       count(DISTINCT T.\"Razão Social Transportadora\" IS NULL) AS TRANSPORTADORA,",
                         "       max(T.CAMPO_RESOURCE) AS POSICAO",
                         "  FROM ("}
             + ordensCompraSql() + QStringList{") T"});
    PesquisaOrdens::doPlanejador(1, 1, QDate(2031, 5, 15)).aplicar(q);
    q.open();
    EXPECT_GE(q.fieldByName("ESTADOS").asInteger(), 5);
    // Orders whose g is a multiple of 4 get no items, and their total has to come out as 0, not
    // null, to be counted here.
    EXPECT_GT(q.fieldByName("SEM_ITENS").asInteger(), 0);
    EXPECT_GT(q.fieldByName("VARIAS_VIAGENS").asInteger(), 0);
    EXPECT_GT(q.fieldByName("RECEBIMENTOS").asInteger(), 0);
    // The < is the 19th character of its producer's name, so it survives a cut after 20 characters
    // and must show up escaped. The & further on in that name is cut off; the one in the short
    // name Ana & Bia is not.
    EXPECT_GT(q.fieldByName("MENOR_ESCAPADO").asInteger(), 0);
    EXPECT_GT(q.fieldByName("E_ESCAPADO").asInteger(), 0);
    EXPECT_GT(q.fieldByName("DIAS_FECHADOS").asInteger(), 0);
    EXPECT_GT(q.fieldByName("FUTUROS").asInteger(), 0);
    EXPECT_GE(q.fieldByName("DOCUMENTOS").asInteger(), 2);
    // Positions start at 0, so 4 means at least five orders on one day. The 260 orders are spread
    // over 29 days, eight or nine on each before the filters.
    EXPECT_GE(q.fieldByName("POSICAO").asInteger(), 4);
    // Buyer, slaughter destination and carrier both found and unset.
    EXPECT_EQ(q.fieldByName("COMPRADOR").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("DESTINO").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("TRANSPORTADORA").asInteger(), 2);
}
