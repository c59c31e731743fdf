// The text weighing tickets read from the database: a lot of two species
// with weighings, a band of another typification, a condemned carcass and
// animals slaughtered under sanitary rules, printed in every layout and
// variant; the expected rows and totals are worked out here from the rows
// the suite inserts. Then the settlement e-mail of the demo order with the
// ticket files of each layout, read back from the outbox.
#include "purchase_orders/settlement/tickets/dbticketsource.h"
#include "purchase_orders/settlement/tickets/ticketprinting.h"

#include "purchase_orders/settlement/relatorio/U_OrdemCompraDetalheRelAdiantamento.h"
#include "purchase_orders/settlement/relatorio/listalotes.h"

#include "framework/database.h"

#include "platform/db/result.h"
#include "platform/db/session.h"
#include "platform/textprint/textpage.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/abort.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include "qtestapp.h"
#include "scriptedmessages.h"
#include "suitedatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace purchase_orders::tickets;
using platform::textprint::TextPrintChoice;
using platform::textprint::TextReport;

namespace {

// Has to stay equal to the 900100 written out in the SQL of prepareDatabase: the script creates
// the lot under that literal, while the weighings, sanitary animals and prices are tied to it
// through this constant.
constexpr int Lote = 900100;

// The weighings of the suite's lot.
struct Carcaca {
    // A classification belongs to the whole carcass, but typification and quality can differ
    // between its two bands. That is why porBanda may have to split one carcass over two keys
    // while the classification tables count it whole.
    int id, especie, classificacao, tipA;
    int tipB;  // 0: none, band B takes band A's
    int qualA, qualB;
    double peso1, peso2;
    int sequencia;  // 0: no slaughter record
    // A percentage of the carcass's total weight, not kilograms: 2 on 279.50 takes off 5.59 and
    // leaves 273.91.
    double desconto;
};
// Kept in ascending id, because the list test compares carcasses() with this array index by index.
// The totals are 301.50, 279.50, 240.00, 221.00 and 201.00, 1243.00 together. The rows cover
// different cases: 900002 has two different bands and a discount, 900003 has no slaughter record
// and no price for its class, and 900005 has the typification 900001 that layout G lists apart.
const Carcaca Carcacas[] = {
    {900001, 1, 900001, 2, 0, 1, 0, 150.25, 151.25, 3, 0},
    {900002, 1, 900001, 2, 1, 1, 2, 140.00, 139.50, 1, 2},
    {900003, 1, 900002, 1, 0, 2, 0, 120.10, 119.90, 0, 0},
    {900004, 2, 3, 3, 0, 1, 0, 110.00, 111.00, 2, 0},
    {900005, 2, 3, 900001, 0, 2, 0, 100.40, 100.60, 4, 0},
};
// Animals slaughtered under sanitary rules: species, typification, quality, weight.
struct Sanitario {
    int especie, tipificacao, qualidade;
    double peso;
};
// These add 560.00 to species 1 and 200.00 to species 2. They have no classification and no
// slaughter record, so they count in the species blocks, the summary and the typification and
// quality tables, but not in the piece count, the classification tables or layouts I, J and G.
const Sanitario Sanitarios[] = {{1, 2, 1, 280.00}, {1, 2, 1, 280.00}, {2, 3, 1, 200.00}};
// Lot prices per classification (900002 has none).
const std::map<int, double> Precos = {{900001, 320.00}, {3, 300.00}};

// prepareDatabase inserts only classifications 900001 and 900002 and typification 900001. The
// other names in these maps have to match what the database already holds, since the expected rows
// are built from them letter by letter.
const std::map<int, QString> Especies = {{1, "Boi Gordo"}, {2, "Vaca Gorda"}};
const std::map<int, QString> Classificacoes = {
    {900001, "Boi Pesado"}, {900002, "Boi Leve"}, {3, "Classificação Vaca Gorda"}};
const std::map<int, QString> Tipificacoes = {
    {1, "Macho inteiro"}, {2, "Macho castrado"}, {3, "Fêmea"}, {900001, "TF"}};
const std::map<int, QString> Qualidades = {{1, "Acabamento uniforme"}, {2, "Acabamento escasso"}};

double total(const Carcaca& c) { return c.peso1 + c.peso2; }
// The small nudge away from zero rescues halves that binary floating point stores slightly low.
// 1.005 * 100 comes out just under 100.5 and would round to 1.00; with the nudge it gives 1.01.
double arredonda(double v, int casas)
{
    const double f = std::pow(10.0, casas);
    return std::round(v * f + (v >= 0 ? 1e-9 : -1e-9)) / f;
}

// A number as the tickets print it: the integer digits at least \a inteiros
// wide, \a casas decimals after a comma, dots between thousands when asked.
QString numero(double v, int inteiros, int casas, bool milhares = false)
{
    // The rounding is done by arredonda first, so QString::number only formats a value already
    // settled. 250.375 becomes 250.38 before it is turned into text.
    const QString fixo = QString::number(arredonda(v, casas), 'f', casas);
    QString inteiro = fixo.section(QLatin1Char('.'), 0, 0);
    const QString fracao = fixo.section(QLatin1Char('.'), 1, 1);
    // Padding comes before the dots, so padding zeros are grouped like any other digits. The width
    // is a minimum: numero(8, 5, 1) gives "00008,0", and numero(1243, 1, 2) still prints all four
    // digits.
    inteiro = inteiro.rightJustified(inteiros, QLatin1Char('0'));
    if (milhares)
        for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
            inteiro.insert(i, QLatin1Char('.'));
    return casas > 0 ? inteiro + QLatin1Char(',') + fracao : inteiro;
}
QString direita(const QString& s, int n) { return s.rightJustified(n, QLatin1Char(' ')); }
// Cuts text longer than n, which direita does not do. The descriptions need it: in 12 columns
// "Macho castrado" is expected as "Macho castra".
QString esquerda(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' '), true); }

// Quantity and weight of a group.
struct Soma {
    double quantidade = 0, peso = 0;
};

// The typification (or quality) table of a species: each band half an
// animal under its own key, or each carcass one under band A's (the files);
// each sanitary animal one.
std::map<QString, Soma> porBanda(int especie, bool tipificacao, bool inteiras)
{
    std::map<QString, Soma> out;
    const auto& nomes = tipificacao ? Tipificacoes : Qualidades;
    for (const Carcaca& c : Carcacas) {
        if (c.especie != especie)
            continue;
        const int a = tipificacao ? c.tipA : c.qualA;
        // A zero in band B means "same as band A", the counterpart of the NULL that
        // prepareDatabase stores. Both halves then land on one key and add up to a whole animal.
        const int b = (tipificacao ? c.tipB : c.qualB) ? (tipificacao ? c.tipB : c.qualB) : a;
        if (inteiras) {
            out[nomes.at(a)].quantidade += 1;
            out[nomes.at(a)].peso += total(c);
        } else {
            out[nomes.at(a)].quantidade += 0.5;
            out[nomes.at(a)].peso += c.peso1;
            out[nomes.at(b)].quantidade += 0.5;
            out[nomes.at(b)].peso += c.peso2;
        }
    }
    for (const Sanitario& s : Sanitarios)
        if (s.especie == especie) {
            const int k = tipificacao ? s.tipificacao : s.qualidade;
            out[nomes.at(k)].quantidade += 1;
            out[nomes.at(k)].peso += s.peso;
        }
    return out;
}

// Heads and weight of a species (0 every species), sanitary animals included.
Soma daEspecie(int especie, bool comSanitarios = true)
{
    Soma s;
    for (const Carcaca& c : Carcacas)
        if (especie == 0 || c.especie == especie) {
            s.quantidade += 1;
            s.peso += total(c);
        }
    if (comSanitarios)
        for (const Sanitario& a : Sanitarios)
            if (especie == 0 || a.especie == especie) {
                s.quantidade += 1;
                s.peso += a.peso;
            }
    return s;
}

QStringList linhas(const QString& texto)
{
    QString t = texto;
    // Line ends are made uniform first, so no row keeps a trailing carriage return that would
    // break the exact comparisons. Text ending in a line break yields one empty last entry.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'));
}
QStringList comecandoPor(const QString& texto, const QString& inicio)
{
    QStringList out;
    for (const QString& l : linhas(texto))
        if (l.startsWith(inicio))
            out << l;
    return out;
}

// Every page holds its rows and columns.
void cabeNaPagina(const TextReport& r, const std::string& caso)
{
    // Pages and rows both count from 1. The checks are EXPECT and not ASSERT, so one run reports
    // every row that overflows, with its text.
    for (int p = 1; p <= r.pageCount(); ++p) {
        const auto& page = r.page(p);
        EXPECT_LE(page.lineCount(), r.rows()) << caso << " page " << p;
        for (int row = 1; row <= page.lineCount(); ++row)
            EXPECT_LE(page.line(row).size(), r.columns()) << caso << " page " << p << " row " << row << ": "
                                                          << page.line(row).toStdString();
    }
}

// The rows come from the static prepareDatabase and not from SetUp, so tests work on shared data.
// A test that changes a row has to put it back itself; TearDown only resets the two layout
// settings.
class TicketsDoBanco : public uitest::SuiteDatabaseTest<TicketsDoBanco> {
public:
    static constexpr const char* DatabaseName = "tickets_db_source";

    static void prepareDatabase(const xarvo::test::TestDatabase& db)
    {
        auto s = platform::db::Session::open(db.dsn());
        // The new lot borrows its purchase order and slaughter date from the lot with the lowest
        // id already there, so the database must hold at least one lot. Without one the INSERT ...
        // SELECT would add nothing and raise no error.
        s->execScript(QStringLiteral(R"SQL(
SET ROLE xarvo;
INSERT INTO xarvo_pec.classificacao_pesagem (id_classificacao_pesagem, id_especie_gado, codigo_empresa, descricao)
VALUES (900001, 1, 1, 'Boi Pesado'), (900002, 1, 1, 'Boi Leve');
INSERT INTO xarvo_pec.tipificacao_gado (id_tipificacao_gado, descricao, desconto, sigla, condenacao)
VALUES (900001, 'TF', 50, 'N', 1);
INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data_abate,
                                  data_inicio, data_fim, observacoes)
SELECT 900100, l.id_ordem_compra_gado, 77, 2, l.data_abate, timestamp '2026-03-04 06:15', timestamp '2026-03-04 08:40',
       'Lote de teste'
  FROM xarvo_pec.lote_abate l WHERE l.id_lote_abate = (SELECT min(id_lote_abate) FROM xarvo_pec.lote_abate);
)SQL"));
        for (const Carcaca& c : Carcacas) {
            // NULLIF turns the 0 of a missing band B into NULL. The two piece numbers are derived
            // from the id, so they do not repeat within the lot: 900003 gets pieces 5 and 6.
            s->exec(QStringLiteral(
                        "INSERT INTO xarvo_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, id_especie_gado,"
                        " id_classificacao_pesagem, id_tipificacao_gado, id_tipificacao_gado_b, id_qualidade_carcaca,"
                        " id_qualidade_carcaca_b, peso1, peso2, carcaca1, carcaca2, percentual_desconto_peso)"
                        " VALUES ($1, $2, $3, $4, $5, NULLIF($6, 0), $7, NULLIF($8, 0), $9, $10, $11, $12, $13)"),
                    {c.id, Lote, c.especie, c.classificacao, c.tipA, c.tipB, c.qualA, c.qualB, c.peso1, c.peso2,
                     (c.id - 900000) * 2 - 1, (c.id - 900000) * 2, c.desconto});
            if (c.sequencia)
                s->exec(QStringLiteral("INSERT INTO xarvo_pec.registro_abate (id_registro_abate, id_lote_abate,"
                                       " id_carcaca_pesagem, sequencia_abate) VALUES ($1, $2, $1, $3)"),
                        {c.id, Lote, c.sequencia});
        }
        int id = 900001;
        for (const Sanitario& a : Sanitarios)
            s->exec(QStringLiteral("INSERT INTO xarvo_pec.abate_sanitario (id_abate_sanitario, id_lote_abate,"
                                   " id_especie_gado, id_tipificacao_gado, id_qualidade_carcaca, peso_medio)"
                                   " VALUES ($1, $2, $3, $4, $5, $6)"),
                    {id++, Lote, a.especie, a.tipificacao, a.qualidade, a.peso});
        // A lot of many carcasses, to fill more than a page.
        s->execScript(QStringLiteral(R"SQL(
SET ROLE xarvo;
INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data_abate)
SELECT 900200, l.id_ordem_compra_gado, 78, 3, l.data_abate FROM xarvo_pec.lote_abate l WHERE l.id_lote_abate = 900100;
INSERT INTO xarvo_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, id_especie_gado, id_classificacao_pesagem,
                                       id_tipificacao_gado, id_qualidade_carcaca, peso1, peso2, carcaca1, carcaca2)
SELECT 910000 + n, 900200, 1, 900001, 2, 1, 100 + n % 50, 101 + n % 40, 2 * n - 1, 2 * n
  FROM generate_series(1, 130) AS n;
INSERT INTO xarvo_pec.registro_abate (id_registro_abate, id_lote_abate, id_carcaca_pesagem, sequencia_abate)
SELECT 910000 + n, 900200, 910000 + n, n FROM generate_series(1, 130) AS n;
)SQL"));
        // Ids can start again at 900001 because prices are in a table of their own. The map is
        // walked by key, so classification 3 gets the first id.
        id = 900001;
        for (const auto& [classificacao, preco] : Precos)
            s->exec(QStringLiteral("INSERT INTO xarvo_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate,"
                                   " tipo_peso, id_classificacao_pesagem, valor_unitario, quantidade)"
                                   " VALUES ($1, $2, 'M', $3, $4, 0)"),
                    {id++, Lote, classificacao, preco});
    }

    // Two sessions are opened on the same database. m_admin changes settings and checks results,
    // while the tickets are read through m_session, under the user "comprador" and the role
    // xarvo_user, so they are tested with an operator's rights. That session is also made the
    // framework's global one, which the e-mail window's test depends on.
    void SetUp() override
    {
        uitest::ensureApplication();
        m_admin = platform::db::Session::open(s_db->dsn());
        m_session = platform::db::Session::open(s_db->dsn("comprador"));
        m_session->exec(QStringLiteral("SET ROLE xarvo_user"));
        framework::setDataBase(m_session.get());
        // Exceptions that reach the error handler are collected as text instead of being shown, so
        // a test can assert that erros is empty. The handler captures this, so TearDown has to put
        // the previous one back before the fixture goes away.
        m_previous = platform::ui::setErrorHandler(
            [this](std::exception_ptr e) { erros << platform::ui::exceptionMessage(e); });
    }
    void TearDown() override
    {
        // The settings are stored in the database and would carry over into the next test. NULL is
        // the state that tests which never call configura start from.
        m_admin->exec(QStringLiteral("UPDATE xarvo.config_xarvo SET layout_romaneio_ordem_compra = NULL,"
                                     " layout_pesagem_carcaca = NULL"));
        platform::ui::setErrorHandler(m_previous);
        // The framework was given a raw pointer to m_session, so it is cleared before the session
        // is destroyed.
        framework::setDataBase(nullptr);
        m_session.reset();
        m_admin.reset();
    }

    // A null pointer is stored as SQL NULL, meaning nothing configured, which is not the same as
    // an empty string. The change is made through m_admin and is seen by m_session on its next
    // read.
    void configura(const char* layout, const char* variante)
    {
        m_admin->exec(QStringLiteral("UPDATE xarvo.config_xarvo SET layout_romaneio_ordem_compra = $1,"
                                     " layout_pesagem_carcaca = $2"),
                      {layout ? QVariant(QString::fromUtf8(layout)) : QVariant(),
                       variante ? QVariant(QString::fromUtf8(variante)) : QVariant()});
    }
    // The ticket as printing spools it (the dialog abandoned), or as its file writes it.
    TextReport romaneio(TicketLayout layout, bool arquivo)
    {
        DbTicketSource fonte(*m_session);
        TicketRequest pedido;
        pedido.lotId = Lote;
        pedido.companyCode = 1;
        TextReport r;
        if (arquivo) {
            QTemporaryDir dir;
            writeTicketFile(layout, r, fonte, pedido, dir.filePath(QStringLiteral("t.txt")));
        } else {
            // The handler answers in place of the setup dialog with an empty choice. Printing then
            // stops without a printer and without waiting for a user, but the pages already
            // composed stay in r.
            r.setSetupHandler([](const TextReport&, QWidget*) { return TextPrintChoice{}; });
            printTicket(layout, r, fonte, pedido);
        }
        return r;
    }

    std::unique_ptr<platform::db::Session> m_admin, m_session;
    QStringList erros;

private:
    platform::ui::ErrorHandler m_previous;
};

TEST_F(TicketsDoBanco, the_carcass_list_and_the_header_come_from_the_lot)
{
    DbTicketSource fonte(*m_session);
    const auto lista = fonte.carcasses(Lote);
    ASSERT_EQ(lista.size(), std::size(Carcacas));
    for (std::size_t i = 0; i < lista.size(); ++i) {
        EXPECT_EQ(lista[i].id, Carcacas[i].id);
        EXPECT_EQ(lista[i].item, int(i) + 1);
        EXPECT_DOUBLE_EQ(lista[i].total, total(Carcacas[i]));
        // An arroba is 15 kg here: 301.50 / 15 gives 20.10. Single carcasses are rounded to two
        // decimals, whereas the lot's total further down is truncated.
        EXPECT_DOUBLE_EQ(lista[i].pesoArroba, arredonda(total(Carcacas[i]) / 15, 2));
        EXPECT_EQ(lista[i].especie, Especies.at(Carcacas[i].especie));
        EXPECT_EQ(lista[i].sequenciaAbateRegistro, Carcacas[i].sequencia);
    }
    // With ticket layout I only the carcasses with a slaughter record.
    configura("layout_i", nullptr);
    EXPECT_EQ(fonte.carcasses(Lote).size(), std::size(Carcacas) - 1);

    const auto cabecalho = fonte.lotHeader(Lote);
    ASSERT_TRUE(cabecalho);
    EXPECT_EQ(cabecalho->numeroLote, QStringLiteral("77"));
    EXPECT_EQ(cabecalho->dataInicio, QStringLiteral("04/03/2026"));
    EXPECT_EQ(cabecalho->horaInicio, QStringLiteral("06:15"));
    EXPECT_EQ(cabecalho->observacoes, QStringLiteral("Lote de teste"));
    EXPECT_FALSE(cabecalho->pecuarista.isEmpty());
    // An unknown id has to give an empty result and not an error; the same holds for the
    // abbreviation below.
    EXPECT_FALSE(fonte.lotHeader(999999999));
    EXPECT_EQ(fonte.typificationAbbreviation(2), QStringLiteral("MC"));
    EXPECT_FALSE(fonte.typificationAbbreviation(999999));

    // The totals: the range limits the weighings, never the sanitary animals.
    const CarcassRange todas{900001, 900005};
    // Species 0 asks for all species. The expected figures are 8 heads, 2003.00 in all, a mean of
    // 250.375 rounded to 250.38, and 2003 / 15 = 133.533 truncated to 133.53. The fields ending in
    // Itens leave the sanitary animals out: 5 heads and 1243.00.
    const LotTotals t = fonte.lotTotals(Lote, 0, todas);
    const Soma lote = daEspecie(0);
    EXPECT_DOUBLE_EQ(t.qtdeCabecas, lote.quantidade);
    EXPECT_NEAR(t.totalFinal, lote.peso, 1e-9);
    EXPECT_NEAR(t.media, arredonda(lote.peso / lote.quantidade, 2), 1e-9);
    EXPECT_NEAR(t.totalArroba, std::trunc(lote.peso / 15 * 100) / 100, 1e-9);
    EXPECT_DOUBLE_EQ(t.qtdeCabecasItens, std::size(Carcacas));
    EXPECT_NEAR(t.totalFinalItens, daEspecie(0, false).peso, 1e-9);
    // Only 900002 and 900003 fall inside the range, yet both sanitary animals of species 1 still
    // count: 2 + 2 heads and 279.50 + 240.00 + 560.00 = 1079.50.
    const LotTotals parte = fonte.lotTotals(Lote, 1, {900002, 900003});
    EXPECT_DOUBLE_EQ(parte.qtdeCabecas, 2 + 2);
    EXPECT_NEAR(parte.totalFinal, total(Carcacas[1]) + total(Carcacas[2]) + 560, 1e-9);
    EXPECT_EQ(fonte.speciesCount(Lote, {900001, 900003}), 1);
    EXPECT_EQ(fonte.speciesCount(Lote, todas), 2);

    // Operators read the sanitary slaughters and write none.
    EXPECT_FALSE(m_session->tryExec(QStringLiteral("DELETE FROM xarvo_pec.abate_sanitario WHERE id_lote_abate = $1"),
                                    {Lote}));
    EXPECT_FALSE(m_session->tryExec(QStringLiteral("UPDATE xarvo_pec.abate_sanitario SET peso_medio = 1")));
    EXPECT_EQ(m_admin->scalar(QStringLiteral("SELECT count(*) FROM xarvo_pec.abate_sanitario WHERE id_lote_abate = $1"),
                              {Lote})
                  .toInt(),
              int(std::size(Sanitarios)));
}

// Every member of the default family and every variant: the carcass rows,
// the species blocks or the combined table, and the summary.
TEST_F(TicketsDoBanco, the_default_family_prints_the_lots_rows_and_totals_in_every_variant)
{
    struct Caso {
        TicketLayout layout;
        bool arquivo;
        const char* variante;
    };
    std::vector<Caso> casos;
    // Five variants times four ways of writing make twenty cases. The cast is needed because a
    // bare nullptr and string literals in one braced list give the compiler no common element
    // type.
    for (const char* v : {static_cast<const char*>(nullptr), "LAYOUT_A", "LAYOUT_B", "LAYOUT_C", "LAYOUT_D"})
        for (auto [layout, arquivo] : {std::pair{TicketLayout::Default, false}, std::pair{TicketLayout::Default, true},
                                       std::pair{TicketLayout::K, false}, std::pair{TicketLayout::L, false}})
            casos.push_back({layout, arquivo, v});

    // Notes as long as the lot keeps them take two rows, the second up to
    // the page's last column.
    m_admin->exec(QStringLiteral("UPDATE xarvo_pec.lote_abate SET observacoes = repeat('Notas do lote ', 14)"
                                 " WHERE id_lote_abate = $1"),
                  {Lote});
    for (const Caso& c : casos) {
        configura(nullptr, c.variante);
        const std::string nome = std::to_string(int(c.layout)) + (c.arquivo ? " file " : " print ")
                                 + (c.variante ? c.variante : "plain");
        SCOPED_TRACE(nome);
        const TextReport r = romaneio(c.layout, c.arquivo);
        cabeNaPagina(r, nome);
        const QString texto = r.toText();
        const QStringList obs = comecandoPor(texto, QStringLiteral("OBS:"));
        ASSERT_EQ(obs.size(), 1);
        // The label and its padding take 13 columns and the first row 75 characters of notes. The
        // second row is indented by the same 13 and goes on from character 75 with 77 more, which
        // reaches column 90. The notes are 14 * 14 = 196 characters long, so what follows
        // character 152 is not printed.
        EXPECT_EQ(obs[0].mid(13), QStringLiteral("Notas do lote ").repeated(14).left(75));
        const QStringList todas = linhas(texto);
        // value() returns an empty string past the end, so a missing second row fails the
        // comparison instead of reading out of bounds.
        EXPECT_EQ(todas.value(todas.indexOf(obs[0]) + 1),
                  QString(13, QLatin1Char(' ')) + QStringLiteral("Notas do lote ").repeated(14).mid(75, 77));
        // Layout L is expected to look the same whatever variant is configured, so its variant is
        // treated as empty in all checks below.
        const QString variante = c.layout == TicketLayout::L ? QString() : QString::fromUtf8(c.variante);
        // Only the printed default layout puts dots between thousands. The file, K and L print
        // 2003,00 where it prints 2.003,00.
        const bool agrupa = c.layout == TicketLayout::Default && !c.arquivo;  // "#,##0.00"
        // The file counts a whole carcass under band A's key, the printed forms half an animal per
        // band. The flag is handed to porBanda and used again for the combined row of LAYOUT_D.
        const bool inteiras = c.arquivo;

        // Each carcass's total in its row.
        for (const Carcaca& k : Carcacas)
            EXPECT_TRUE(texto.contains(QLatin1Char(' ') + numero(total(k), 3, 2))) << total(k);

        // The piece count: carcasses only, two bands each.
        const QStringList pecas = comecandoPor(texto, QStringLiteral("Total Pecas: "));
        if (variante == QLatin1String("LAYOUT_B") || variante == QLatin1String("LAYOUT_C")
            || variante == QLatin1String("LAYOUT_D")) {
            ASSERT_EQ(pecas.size(), 1);
            EXPECT_TRUE(pecas[0].startsWith(QStringLiteral("Total Pecas: ")
                                            + numero(2.0 * std::size(Carcacas), 5, c.arquivo ? 0 : 1)))
                << pecas[0].toStdString();
        } else {
            EXPECT_TRUE(pecas.isEmpty());
        }

        // The totals rows: the species blocks, then the summary.
        const QStringList totais = comecandoPor(texto, QStringLiteral("QUANT. DE ANIMAIS:"));
        std::vector<Soma> esperados;
        // LAYOUT_D has a combined table in place of the species blocks, so only the summary row
        // remains. The other variants give three rows: species 1, species 2 and the lot.
        if (variante != QLatin1String("LAYOUT_D"))
            for (int e : {1, 2})
                esperados.push_back(daEspecie(e));
        esperados.push_back(daEspecie(0));
        ASSERT_EQ(totais.size(), qsizetype(esperados.size()));
        for (std::size_t i = 0; i < esperados.size(); ++i) {
            const bool resumo = i + 1 == esperados.size();
            const bool largo = variante == QLatin1String("LAYOUT_B") || c.layout == TicketLayout::L;
            const QString quantidade = c.arquivo ? numero(esperados[i].quantidade, 5, 0)
                                                 : numero(esperados[i].quantidade, 5, 1);
            // The summary keeps its dots even in the wide LAYOUT_B, whose species blocks lose
            // them. Printed in the default layout, species 1 reads 1.381,00 in the plain variant
            // and 1381,00 in LAYOUT_B, while the lot reads 2.003,00 in both.
            const QString peso = numero(esperados[i].peso, 1, 2, agrupa && (resumo || !largo));
            const QString media = numero(esperados[i].peso / esperados[i].quantidade, 1, 2);
            const QString linha = totais[qsizetype(i)];
            // The label is 18 characters long, so the quantity starts at column 19 counted from 0.
            // Fixed columns are read and then trimmed, which lets the check ignore the padding but
            // not a shifted column.
            EXPECT_EQ(linha.mid(19, 7).trimmed(), quantidade) << linha.toStdString();
            EXPECT_EQ(linha.mid(34, 10).trimmed(), peso) << linha.toStdString();
            EXPECT_EQ(linha.mid(56, 10).trimmed(), media) << linha.toStdString();
        }

        if (variante == QLatin1String("LAYOUT_D")) {
            // The combined row of the heavy class's castrated bands.
            double qtd = 0, peso = 0;
            for (const Carcaca& k : Carcacas) {
                if (k.classificacao != 900001)
                    continue;
                if (k.tipA == 2 && k.qualA == 1) {
                    qtd += inteiras ? 1 : 0.5;
                    peso += inteiras ? total(k) : k.peso1;
                }
                if (!inteiras && (k.tipB ? k.tipB : k.tipA) == 2 && k.qualA == 1) {
                    qtd += 0.5;
                    peso += k.peso2;
                }
            }
            const QString linha = esquerda(QStringLiteral("Boi Gordo"), 15) + esquerda(QStringLiteral("Boi Pesado"), 15)
                                  + esquerda(QStringLiteral("Macho castrado"), 12)
                                  + esquerda(QStringLiteral("Acabamento uniforme"), 10)
                                  + direita(c.arquivo ? numero(qtd, 4, 0) : numero(qtd, 4, 1), 6)
                                  + direita(numero(peso, 1, 2), 10) + direita(numero(peso / qtd, 1, 2), 10);
            EXPECT_TRUE(linhas(texto).contains(linha)) << linha.toStdString() << "\n" << texto.toStdString();
            // The checks below are for the separate classification, typification and quality
            // tables, which LAYOUT_D replaces with the combined one.
            continue;
        }

        // The classification tables: carcasses only, heaviest name first.
        if (c.layout != TicketLayout::L) {
            const bool largo = variante == QLatin1String("LAYOUT_B");
            std::map<int, Soma> classes;
            for (const Carcaca& k : Carcacas) {
                classes[k.classificacao].quantidade += 1;
                classes[k.classificacao].peso += total(k);
            }
            for (const auto& [id, soma] : classes) {
                // The quantity loses its decimal in the file and also in K's wide variant, but not
                // in the default layout's printed one. "Boi Pesado" has 2 carcasses, 581.00 and a
                // mean of 290.50, so its quantity reads 0002 or 0002,0.
                const bool inteiro = c.arquivo || (largo && c.layout == TicketLayout::K);
                const QString linha = esquerda(Classificacoes.at(id), 15)
                                      + direita(numero(soma.quantidade, 4, inteiro ? 0 : 1), largo ? 12 : 8)
                                      + direita(numero(soma.peso, 1, 2, agrupa && !largo), largo ? 18 : 15)
                                      + direita(numero(soma.peso / soma.quantidade, 1, 2), largo ? 21 : 15);
                EXPECT_TRUE(linhas(texto).contains(linha)) << linha.toStdString() << "\n" << texto.toStdString();
            }
        }

        // The typification table of the first species, in half or whole animals.
        const auto tipificacao = porBanda(1, true, inteiras);
        for (const auto& [descricao, soma] : tipificacao) {
            const int largura = variante == QLatin1String("LAYOUT_B") ? 12 : 8;
            const QString quantidade = c.arquivo ? numero(soma.quantidade, 4, 0) : numero(soma.quantidade, 4, 1);
            // The quantity is part of the searched prefix, so the row is found only if name,
            // number format and column width are all right. For "Macho castrado" printed in the
            // plain variant that is 0003,5, and the rest of the row must be the weight alone,
            // 1.001,50.
            const QString inicio = esquerda(descricao, 15) + direita(quantidade, largura);
            const QStringList achadas = comecandoPor(texto, inicio);
            ASSERT_FALSE(achadas.isEmpty()) << inicio.toStdString() << "\n" << texto.toStdString();
            EXPECT_EQ(achadas[0].mid(15 + largura).trimmed(),
                      numero(soma.peso, 1, 2, agrupa && variante != QLatin1String("LAYOUT_B")))
                << achadas[0].toStdString();
        }
        // The quality table, except in the wide variant.
        const bool qualidade = variante != QLatin1String("LAYOUT_B");
        for (const auto& [descricao, soma] : porBanda(1, false, inteiras)) {
            const QString quantidade = c.arquivo ? numero(soma.quantidade, 4, 0) : numero(soma.quantidade, 4, 1);
            // Works in both directions: outside the wide variant the row must be there, and in
            // LAYOUT_B it must be missing.
            EXPECT_EQ(!comecandoPor(texto, esquerda(descricao, 15) + direita(quantidade, 8)).isEmpty(), qualidade)
                << descricao.toStdString();
        }
        if (c.layout == TicketLayout::L) {
            // The priced classification table: classes with a price only.
            const QStringList pesado = comecandoPor(texto, esquerda(QStringLiteral("Boi Pesado"), 15));
            ASSERT_EQ(pesado.size(), 1);
            const double peso = total(Carcacas[0]) + total(Carcacas[1]);
            // The fifth column is the mean in arrobas, truncated to three decimals and then
            // rounded to two: 581.00 / 15 / 2 = 19.3667 becomes 19.366 and prints as 19,37.
            // Truncating straight to two decimals would give 19,36. The last column is the price
            // from Precos.
            EXPECT_EQ(pesado[0], esquerda(QStringLiteral("Boi Pesado"), 15) + direita(QStringLiteral("0002"), 8)
                                     + direita(numero(peso, 1, 2), 12) + direita(numero(peso / 2, 1, 2), 12)
                                     + direita(numero(std::trunc(peso / 15 / 2 * 1000) / 1000, 1, 2), 12)
                                     + direita(numero(320, 1, 2), 12));
            EXPECT_TRUE(comecandoPor(texto, esquerda(QStringLiteral("Boi Leve"), 15)).isEmpty());
        }
    }
    // The lot belongs to the shared data, and the header test expects the original note, so it is
    // put back here.
    m_admin->exec(QStringLiteral("UPDATE xarvo_pec.lote_abate SET observacoes = 'Lote de teste' WHERE id_lote_abate = $1"),
                  {Lote});
}

TEST_F(TicketsDoBanco, layouts_i_and_j_list_the_carcasses_in_slaughter_order_with_their_discounts)
{
    double bruto = 0, liquido = 0;
    for (const Carcaca& k : Carcacas) {
        bruto += total(k);
        // The discount is rounded per carcass before it is subtracted, as on the ticket's rows.
        // Only 900002 has one, 5.59, so the net is 1243.00 - 5.59 = 1237.41. The 50 stored with
        // typification 900001 does not enter it.
        liquido += total(k) - arredonda(total(k) * k.desconto / 100, 2);
    }
    const int cabecas = int(std::size(Carcacas));
    for (const auto layout : {TicketLayout::I, TicketLayout::J}) {
        for (const bool arquivo : {false, true}) {
            const TextReport r = romaneio(layout, arquivo);
            const std::string nome = layout == TicketLayout::I ? "I" : "J";
            cabeNaPagina(r, nome);
            const QStringList ls = linhas(r.toText());
            // The carcass rows from row 10, by slaughter sequence; none last.
            std::vector<const Carcaca*> ordem;
            for (const Carcaca& k : Carcacas)
                ordem.push_back(&k);
            // Carcasses without a record sort as if their sequence were 1 << 30, behind any real
            // one. The expected order is 900002, 900004, 900001, 900005, 900003. No ticket layout
            // is configured in this test, so the one without a record is listed too, even by
            // layout I.
            std::stable_sort(ordem.begin(), ordem.end(), [](const Carcaca* a, const Carcaca* b) {
                return (a->sequencia ? a->sequencia : 1 << 30) < (b->sequencia ? b->sequencia : 1 << 30);
            });
            for (std::size_t i = 0; i < ordem.size(); ++i) {
                // Index 9 is row 10 of the page, the first carcass row. If a heading gains or
                // loses a row, this offset has to change with it.
                const QString linha = ls.value(qsizetype(9 + i));
                EXPECT_TRUE(linha.startsWith(numero(ordem[i]->sequencia, 3, 0))) << nome << linha.toStdString();
                EXPECT_EQ(linha.mid(28, 6), numero(total(*ordem[i]), 3, 2)) << nome << linha.toStdString();
                if (layout == TicketLayout::J) {
                    EXPECT_EQ(linha.mid(49, 6),
                              numero(total(*ordem[i]) - arredonda(total(*ordem[i]) * ordem[i]->desconto / 100, 2), 3, 2))
                        << linha.toStdString();
                }
            }
            // The total row of the summary.
            QString totalRow;
            for (const QString& l : ls)
                if (l.contains(QStringLiteral("TOTAL:")))
                    totalRow = l;
            ASSERT_FALSE(totalRow.isEmpty()) << nome;
            if (layout == TicketLayout::J) {
                EXPECT_EQ(totalRow.mid(36, 4), numero(cabecas, 4, 0)) << totalRow.toStdString();
                EXPECT_EQ(totalRow.mid(41, 7), numero(bruto, 4, 2)) << totalRow.toStdString();
                EXPECT_EQ(totalRow.mid(53, 6), numero(bruto - liquido, 3, 2)) << totalRow.toStdString();
                EXPECT_EQ(totalRow.mid(61, 7), numero(liquido, 4, 2)) << totalRow.toStdString();
                EXPECT_EQ(totalRow.mid(75, 6), numero(liquido / cabecas, 3, 2)) << totalRow.toStdString();
            } else {
                EXPECT_EQ(totalRow.mid(26, 4), numero(cabecas, 4, 0)) << totalRow.toStdString();
                EXPECT_EQ(totalRow.mid(31, 7), numero(bruto, 4, 2)) << totalRow.toStdString();
                EXPECT_EQ(totalRow.mid(53, 6), numero(liquido / cabecas, 3, 2)) << totalRow.toStdString();
            }
        }
    }
}

TEST_F(TicketsDoBanco, layout_g_summarises_weighings_and_condemned_carcasses_apart)
{
    for (const bool arquivo : {false, true}) {
        const TextReport r = romaneio(TicketLayout::G, arquivo);
        cabeNaPagina(r, "G");
        const QString texto = r.toText();
        Soma pesagens, condenadas, todas;
        for (const Carcaca& k : Carcacas) {
            // Typification 900001 is the one inserted with condenacao set, and only 900005 has it.
            // That gives 4 weighings with 1042.00, 1 condemned carcass with 201.00, and 5 with
            // 1243.00 together; the sanitary animals are in none of them.
            Soma& s = k.tipA == 900001 ? condenadas : pesagens;
            s.quantidade += 1;
            s.peso += total(k);
            todas.quantidade += 1;
            todas.peso += total(k);
        }
        EXPECT_TRUE(texto.contains(QStringLiteral("RESUMO DE PESAGENS")));
        EXPECT_TRUE(texto.contains(QStringLiteral("RESUMO DE ANIMAIS SEQUESTRADOS")));
        // Rebuilds a whole totals row by padding to the columns where weight (40) and mean (59)
        // start, so the comparison covers spacing as well as numbers. The printed weighings row
        // holds 0004,0, then 01042,0, then 0260,5; the file prints 0004 for the quantity.
        const auto linha = [&](const QString& rotulo, const Soma& s) {
            QString l = rotulo.leftJustified(24) + (arquivo ? numero(s.quantidade, 4, 0) : numero(s.quantidade, 4, 1));
            l = l.leftJustified(40) + numero(s.peso, 5, 1);
            return l.leftJustified(59) + numero(s.peso / s.quantidade, 4, 1);
        };
        const QStringList totais = comecandoPor(texto, QStringLiteral("TOTAIS:"));
        ASSERT_EQ(totais.size(), 2);
        EXPECT_EQ(totais[0], linha(QStringLiteral("TOTAIS:"), pesagens));
        EXPECT_EQ(totais[1], linha(QStringLiteral("TOTAIS:"), condenadas));
        const QStringList geral = comecandoPor(texto, QStringLiteral("TOTAL GERAL:"));
        ASSERT_EQ(geral.size(), 1);
        EXPECT_EQ(geral[0], linha(QStringLiteral("TOTAL GERAL:"), todas));
        // Every carcass in one of the two columns, numbered in the list's order.
        for (const Carcaca& k : Carcacas)
            EXPECT_TRUE(texto.contains(QStringLiteral(" = ") + numero(total(k), 3, 1))) << total(k);
    }
}

// A lot of more than a page: every layout keeps its rows and columns on
// each page and lists every carcass once.
TEST_F(TicketsDoBanco, a_lot_of_many_carcasses_goes_on_over_pages_inside_the_page)
{
    constexpr int LoteGrande = 900200;
    constexpr int Cabecas = 130;
    struct Caso {
        TicketLayout layout;
        bool arquivo;
        const char* linhaDeCarcaca;  // what a carcass puts on its row
    };
    const Caso casos[] = {{TicketLayout::Default, false, R"(= \d{3},\d\d)"},
                          {TicketLayout::Default, true, R"(= \d{3},\d\d)"},
                          {TicketLayout::K, false, R"(= \d{3},\d\d)"},
                          {TicketLayout::L, false, R"(=  \d{3},\d\d)"},
                          {TicketLayout::I, false, R"(^\d{3} Boi Gordo)"},
                          {TicketLayout::J, true, R"(^\d{3} Boi Gordo)"},
                          {TicketLayout::G, false, R"( = \d{3},\d)"},
                          {TicketLayout::G, true, R"( = \d{3},\d)"}};
    for (const Caso& c : casos) {
        const std::string nome = std::to_string(int(c.layout)) + (c.arquivo ? " file" : " print");
        SCOPED_TRACE(nome);
        DbTicketSource fonte(*m_session);
        TicketRequest pedido;
        pedido.lotId = LoteGrande;
        pedido.companyCode = 1;
        TextReport r;
        if (c.arquivo) {
            QTemporaryDir dir;
            writeTicketFile(c.layout, r, fonte, pedido, dir.filePath(QStringLiteral("t.txt")));
        } else {
            r.setSetupHandler([](const TextReport&, QWidget*) { return TextPrintChoice{}; });
            printTicket(c.layout, r, fonte, pedido);
        }
        EXPECT_GE(r.pageCount(), 2);
        cabeNaPagina(r, nome);
        const QRegularExpression carcaca(QString::fromUtf8(c.linhaDeCarcaca));
        int vistas = 0;
        for (const QString& l : linhas(r.toText())) {
            // All matches in a row are counted, since a row can hold several carcasses side by
            // side. Counting rows would come out too low for those layouts.
            auto it = carcaca.globalMatch(l);
            while (it.hasNext()) {
                it.next();
                ++vistas;
            }
        }
        EXPECT_EQ(vistas, Cabecas);
    }
}

// The settlement e-mail of the demo order attaches one ticket file per lot
// in the configured layout, under the names the outbox keeps, each the very
// bytes the layout writes for that lot.
TEST_F(TicketsDoBanco, the_settlement_email_attaches_each_lots_ticket_file_as_the_layout_writes_it)
{
    using purchase_orders::settlement::TF_OrdemCompraDetalheRelAdiantamento;
    // The demo data supplies the settlement, its order and its first lot. The check on sanitary
    // animals guards the end of the test, where the lot's totals must be larger than its weighings
    // alone.
    const int acerto = m_admin->scalar(QStringLiteral("SELECT min(id_acerto) FROM xarvo_pec.acerto")).toInt();
    const int ordem =
        m_admin->scalar(QStringLiteral("SELECT id_ordem_compra_gado FROM xarvo_pec.acerto WHERE id_acerto = $1"), {acerto})
            .toInt();
    const int lote =
        m_admin->scalar(QStringLiteral("SELECT min(id_lote_abate) FROM xarvo_pec.acerto_lote WHERE id_acerto = $1"),
                        {acerto})
            .toInt();
    ASSERT_GT(m_admin->scalar(QStringLiteral("SELECT count(*) FROM xarvo_pec.abate_sanitario WHERE id_lote_abate = $1"),
                              {lote})
                  .toInt(),
              0);
    struct Caso {
        const char* configurado;
        TicketLayout arquivo;
    };
    // K and L have no file form of their own here: with either configured, the attachment must
    // equal the default layout's file. I, J and G are attached in their own form.
    const Caso casos[] = {{nullptr, TicketLayout::Default}, {"LAYOUT_K", TicketLayout::Default},
                          {"layout_l", TicketLayout::Default}, {"LAYOUT_I", TicketLayout::I},
                          {"LAYOUT_J", TicketLayout::J}, {"LAYOUT_G", TicketLayout::G}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.configurado ? c.configurado : "none");
        // The variant is part of what the default layout writes. It stays configured until the
        // expected file is written further down, so attachment and comparison are made under the
        // same settings.
        configura(c.configurado, "LAYOUT_C");
        // The stored list of lots has to be filled before the window is used. It is read again
        // right after, and that result sets how many ticket files are expected.
        purchase_orders::settlement::gravaListaLotes(purchase_orders::settlement::lotesDoAcerto(*m_session, {lote}));
        const QList<int> lotes = purchase_orders::settlement::lotesDoAcerto(*m_session, {lote});
        TF_OrdemCompraDetalheRelAdiantamento janela;
        janela.vORDEM_COMPRA = ordem;
        janela.vFILTRA_LOTE_ABATE = 1;
        janela.show();
        janela.chkRomaneioDoAbate->setChecked(true);
        uitest::ScriptedMessages caixas;
        // Sending is expected to show exactly one box, answered with yes. An exception raised
        // during the click would go to the error handler, so erros is checked before the outbox is
        // read.
        caixas.answer(platform::ui::mrYes);
        janela.B_Envia->click();
        ASSERT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(caixas.shown().size(), 1u);

        // The newest notification is the one this click created, because ids grow from case to
        // case. Sorting by attachment id gives the order of attaching: the settlement PDF first,
        // then the tickets.
        const auto anexos = m_admin->exec(QStringLiteral(
            "SELECT nome_arquivo, anexo FROM xarvo.notificacao_anexo WHERE id_notificacao ="
            " (SELECT max(id_notificacao) FROM xarvo.notificacao) ORDER BY id_notificacao_anexo"));
        ASSERT_EQ(anexos.rowCount(), 1 + lotes.size());
        EXPECT_EQ(anexos.value(0, 0).toString(), QStringLiteral("ACERTO_OC%1.PDF").arg(ordem));
        QList<int> ordenados = lotes;
        // The tickets are attached by ascending lot id, whatever order lotesDoAcerto returns. Row
        // 0 is the PDF, so lot i is found at row i + 1.
        std::sort(ordenados.begin(), ordenados.end());
        for (int i = 0; i < ordenados.size(); ++i) {
            EXPECT_EQ(anexos.value(i + 1, 0).toString(),
                      QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC%1LOTE_%2.txt").arg(ordem).arg(ordenados[i]));
            QTemporaryDir dir;
            const QString caminho = dir.filePath(QStringLiteral("esperado.txt"));
            DbTicketSource fonte(*m_session);
            TicketRequest pedido;
            pedido.lotId = ordenados[i];
            pedido.companyCode = 1;
            TextReport r;
            writeTicketFile(c.arquivo, r, fonte, pedido, caminho);
            QFile esperado(caminho);
            ASSERT_TRUE(esperado.open(QIODevice::ReadOnly));
            const QByteArray bytes = esperado.readAll();
            // Compared as raw bytes, so encoding and line ends have to agree as well as the
            // visible text.
            EXPECT_EQ(anexos.value(i + 1, 1).toByteArray(), bytes);
            // The lot's sanitary animals are in its totals.
            if (c.arquivo == TicketLayout::Default && ordenados[i] == lote) {
                DbTicketSource f(*m_session);
                const auto lista = f.carcasses(lote);
                // The range runs from the first to the last listed carcass and so covers all
                // weighings of the lot. The head count can then exceed the count of weighings only
                // through the sanitary animals.
                const LotTotals t = f.lotTotals(lote, 0, {lista.front().id, lista.back().id});
                EXPECT_GT(t.qtdeCabecas, t.qtdeCabecasItens);
                const QStringList totais =
                    comecandoPor(QString::fromUtf8(bytes), QStringLiteral("QUANT. DE ANIMAIS:"));
                ASSERT_FALSE(totais.isEmpty());
                // The last totals row is the lot's summary, after the species blocks. The file
                // prints its head count without decimals in five digits.
                EXPECT_EQ(totais.last().mid(19, 7).trimmed(), numero(t.qtdeCabecas, 5, 0));
            }
        }
    }
}

}  // namespace
