// The settlement statement against the database: the lot list, design B's
// rows and totals (read from the page model, the PDF and a picture), and the
// settlement e-mail queued in the outbox with its attachments.
#include "purchase_orders/settlement/relatorio/U_OrdemCompraDetalheRelAdiantamento.h"
#include "purchase_orders/settlement/relatorio/emailacerto.h"
#include "purchase_orders/settlement/relatorio/listalotes.h"
#include "purchase_orders/settlement/relatorio/romaneioabateh.h"
#include "purchase_orders/settlement/relatorio/romaneioabatem.h"

#include "faketicketsource.h"
#include "ticketlots.h"

#include "framework/NumEdit.h"
#include "framework/database.h"
#include "framework/print/tf_preview.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/report/reportdocument.h"
#include "platform/report/reportlayouter.h"
#include "platform/report/reportpainter.h"
#include "platform/report/reportunits.h"
#include "platform/ui/abort.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include "qtestapp.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"
#include "suitedatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace purchase_orders::settlement;
using platform::report::LayoutItem;
using platform::report::ReportDocument;

namespace {

// Checks the settlement statement, the slaughter tickets and the e-mail that carries them against
// a seeded database. The fixture opens a session as the buyer and finds a settled lot; janela
// writes the lot list and then opens the window, visualiza takes the page model from its preview,
// and the tests compare queries, texts and boxes with amounts computed in SQL over a separate
// admin connection. pdfTexto reads a written PDF back through the external pdftotext. The tests
// share one database, so a test that switches a layout also puts it back.
QString pdfTexto(const QString &caminho)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every text of the pages inside its box, at the size it prints.
QStringList textosForaDaCaixa(const ReportDocument &doc)
{
    QStringList erros;
    for (const auto &pagina : doc.pages)
        for (const LayoutItem &item : pagina.items) {
            if (item.kind != LayoutItem::Kind::Text || item.text.isEmpty())
                continue;
            const QFontMetricsF m(item.font, nullptr);
            // Report units are 1/96 inch; the metrics are at the screen's, so scale.
            QFont f = item.font;
            // A point is 1/72 inch and a page unit 1/96, so 10 pt is 13.33 units.
            const double escala = 96.0 / 72.0;
            // pointSizeF() gives -1 for a font sized in pixels. Its pixel size is then turned into
            // points, so both kinds of font go through the one conversion below.
            const double pontos = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / 96.0;
            // A pixel size is a whole number, so the text is measured at a hundred times its size
            // and divided back: 10 pt becomes 1333 pixels, and a measured 4000 means 40 units. At
            // true size 13.33 would round to 13 and a slight overflow could go unseen.
            f.setPixelSize(qRound(pontos * escala * 100));
            const QFontMetricsF mm(f);
            for (const QString &linha : item.text.split(u'\n')) {
                const double largura = mm.horizontalAdvance(linha) / 100.0;
                // Wrapped text may run on to another line, so its width is not judged. Other text
                // may exceed its box by up to half a unit, which leaves room for small measuring
                // differences.
                if (!(item.flags & Qt::TextWordWrap) && largura > item.rect.width() + 0.5)
                    erros << QStringLiteral("%1 \"%2\" is %3 wide in %4").arg(item.element, linha).arg(largura).arg(item.rect.width());
            }
            // This looks at the box and not at the text in it, so it covers wrapped text too.
            // Empty texts and items of other kinds were skipped above.
            if (item.rect.right() > doc.paperSize.width() || item.rect.bottom() > doc.paperSize.height())
                erros << QStringLiteral("%1 leaves the page").arg(item.element);
        }
    return erros;
}

// Gives each test a fresh session as the buyer and the ids of one settled lot, on a database the
// suite shares. Rows changed through admin() stay for the tests that follow, so a test restores
// its settings or sets up what it depends on.
class Relatorio : public uitest::SuiteDatabaseTest<Relatorio> {
public:
    static constexpr const char *DatabaseName = "settlement_relatorio";

    static void prepareDatabase(const xarvo::test::TestDatabase &db)
    {
        // The new lots hang on the order of the settlement with the lowest id, the same one SetUp
        // picks as m_acerto. Settlement 900001 links that settlement's lots with lot 900001, which
        // is how choosing one brings the other; lot 900002 gets no settlement. 900001 has to stay
        // above the lowest settlement id, or SetUp would pick it instead.
        auto s = platform::db::Session::open(db.dsn());
        // A second lot of the settled order, settled together with the first
        // in a settlement still open ('A'), and a third lot on its own.
        s->execScript(QStringLiteral(R"SQL(
SET ROLE xarvo;
INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data_abate, quantidade)
SELECT 900001, a.id_ordem_compra_gado, 999977, 2, now(), 3 FROM xarvo_pec.acerto a ORDER BY a.id_acerto LIMIT 1;
INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data_abate, quantidade)
SELECT 900002, a.id_ordem_compra_gado, 999978, 3, now(), 1 FROM xarvo_pec.acerto a ORDER BY a.id_acerto LIMIT 1;
INSERT INTO xarvo_pec.acerto (id_acerto, id_ordem_compra_gado, situacao_acerto, cancelado)
SELECT 900001, a.id_ordem_compra_gado, 'A', 0 FROM xarvo_pec.acerto a ORDER BY a.id_acerto LIMIT 1;
INSERT INTO xarvo_pec.acerto_lote (id_acerto, id_lote_abate)
SELECT 900001, al.id_lote_abate FROM xarvo_pec.acerto_lote al WHERE al.id_acerto = (SELECT min(id_acerto) FROM xarvo_pec.acerto);
INSERT INTO xarvo_pec.acerto_lote (id_acerto, id_lote_abate) VALUES (900001, 900001);
)SQL"));
    }

    void SetUp() override
    {
        uitest::ensureApplication();
        // The role is set before the framework gets the session, so the windows run with the
        // rights of xarvo_user and a missing grant shows up as an error.
        m_session = platform::db::Session::open(s_db->dsn("comprador"));
        m_session->exec(QStringLiteral("SET ROLE xarvo_user"));
        framework::setDataBase(m_session.get());
        // The handler captures this and writes to erros, so TearDown has to put the former one
        // back while the fixture still lives.
        m_previous = platform::ui::setErrorHandler(
            [this](std::exception_ptr e) { erros << platform::ui::exceptionMessage(e); });
        auto s = admin();
        // Taking the lowest ids gives the same settlement and lot on each run. m_lote also has to
        // be smaller than 900001, because the ordered lists in the tests expect it first.
        m_acerto = s->scalar(QStringLiteral("SELECT min(id_acerto) FROM xarvo_pec.acerto")).toInt();
        m_ordem = s->scalar(QStringLiteral("SELECT id_ordem_compra_gado FROM xarvo_pec.acerto WHERE id_acerto = $1"), {m_acerto}).toInt();
        m_lote = s->scalar(QStringLiteral("SELECT min(id_lote_abate) FROM xarvo_pec.acerto_lote WHERE id_acerto = $1"), {m_acerto}).toInt();
    }
    void TearDown() override
    {
        platform::ui::setErrorHandler(m_previous);
        // The framework lets go of its pointer before the session behind it is destroyed.
        framework::setDataBase(nullptr);
        m_session.reset();
    }
    // Opens a new connection at each call, apart from m_session. It sees only committed rows and
    // cannot read the lot list that m_session wrote.
    static std::unique_ptr<platform::db::Session> admin() { return platform::db::Session::open(s_db->dsn()); }

    // The window as "Imprimir Acerto" opens it for the lots given.
    std::unique_ptr<TF_OrdemCompraDetalheRelAdiantamento> janela(const QList<int> &lotes, bool reciboUnico = true)
    {
        // The list comes first, since the window takes its lots from it. It is written on
        // m_session, which is also the framework's session; from another session the window would
        // find no lots.
        gravaListaLotes(lotesDoAcerto(*m_session, lotes));
        auto j = std::make_unique<TF_OrdemCompraDetalheRelAdiantamento>();
        j->vORDEM_COMPRA = m_ordem;
        j->vFILTRA_LOTE_ABATE = 1;
        j->vIMPRIME_RECIBO_UNICO = reciboUnico ? 1 : 0;
        j->show();
        // The picture is for looking at; no check reads it.
        const QString pasta = QDir::tempPath() + QStringLiteral("/settlement_pngs");
        QDir().mkpath(pasta);
        j->grab().save(pasta + QStringLiteral("/F_OrdemCompraDetalheRelAdiantamento.png"));
        return j;
    }
    // What the preview of "&Visualiza" shows.
    ReportDocument visualiza(TF_OrdemCompraDetalheRelAdiantamento &j)
    {
        ReportDocument doc;
        // The click does not return until the preview closes, so the step is queued first and
        // copies the document out while the preview still exists. The cast relies on the first
        // modal window being the preview.
        uitest::ScriptedModalRunner janelas;
        janelas.then([&](QDialog &d) { doc = static_cast<framework::TF_Preview &>(d).document(); });
        j.B_Visualiza->click();
        // False here means that the preview did not open, and the collected errors may tell why.
        EXPECT_TRUE(janelas.allRun()) << erros.join(QLatin1Char('\n')).toStdString();
        return doc;
    }
    // Gives the lot's gross from its carcass rows: 100 kg at 300 per arroba is 100 / 15 × 300 =
    // 2000. Each row is rounded to four decimals before the sum, and the callers compare within
    // 0.00005, so an amount rounded only at the end could miss.
    double totalDoLote(int lote)
    {
        return admin()->scalar(QStringLiteral("SELECT sum(round(peso_liquido / 15 * valor_unitario, 4)) FROM xarvo_pec.lote_abate_preco"
                                              " WHERE id_lote_abate = $1 AND tipo_peso = 'M'"), {lote}).toDouble();
    }

    std::unique_ptr<platform::db::Session> m_session;
    QStringList erros;
    int m_acerto = 0, m_ordem = 0, m_lote = 0;

private:
    platform::ui::ErrorHandler m_previous;
};

TEST_F(Relatorio, the_lot_list_brings_the_lots_settled_together_each_once_and_stays_private_to_the_session)
{
    struct Caso {
        QList<int> escolhidos, esperados;
    };
    // Choosing m_lote or 900001, in either order, gives both with m_lote first, as settlement
    // 900001 holds the two. m_lote is in two settlements yet comes once. Lot 900002 stands alone,
    // and in the fourth row it stays in front because it was chosen first. An id of 0 is dropped.
    const Caso casos[] = {{{m_lote}, {m_lote, 900001}},
                          {{900001, m_lote}, {m_lote, 900001}},
                          {{900002}, {900002}},
                          {{900002, m_lote, 900001}, {900002, m_lote, 900001}},
                          {{0, 900002}, {900002}}};
    for (const Caso &c : casos)
        EXPECT_EQ(lotesDoAcerto(*m_session, c.escolhidos), c.esperados);

    gravaListaLotes({m_lote, 900001});
    // The empty transaction checks that the list outlives a commit. A list cleared at commit could
    // be gone before the report reads it.
    m_session->begin();
    m_session->commit();
    EXPECT_EQ(m_session->scalar(QStringLiteral("SELECT string_agg(CAST(numero AS text), ',' ORDER BY numero)"
                                               "  FROM xarvo.clausula_in WHERE chave = 1")).toString(),
              QStringLiteral("%1,900001").arg(m_lote));
    // Another user's session must count no rows in the same table, so two people can print at once
    // without mixing their lots.
    auto outra = platform::db::Session::open(s_db->dsn("aprovador"));
    outra->exec(QStringLiteral("SET ROLE xarvo_user"));
    EXPECT_EQ(outra->scalar(QStringLiteral("SELECT count(*) FROM xarvo.clausula_in")).toInt(), 0);
}

TEST_F(Relatorio, design_b_prints_the_lots_rows_totals_and_deductions_inside_their_boxes)
{
    auto j = janela({900002, m_lote}); // m_lote brings 900001; 900002 has no prices
    // The window opens with the advance ticked and filled in with 5000, the amount the expected
    // net subtracts.
    EXPECT_TRUE(j->ckbInformaValorAdiantamento->isChecked());
    EXPECT_DOUBLE_EQ(j->edtValorAdiantamento->Value(), 5000.0);
    // This rate differs from the settlement's 1.5, and for a settled lot the settlement's has to
    // win. On 10000 that is 150.00, where 2.5 would give 250.00 and fail the check below.
    j->vALIQUOTA_FUNRURAL_B = 2.5;
    const ReportDocument doc = visualiza(*j);
    // Only pages[0] is read below, so the statement has to fit on one page.
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();

    platform::db::Query &q = j->Q_RelatorioB();
    ASSERT_GT(q.recordCount(), 0);
    const double bruto = totalDoLote(m_lote);
    // The settled lot's Funrural is the settlement's rate on its amounts (unit '@').
    const double funrural = admin()->scalar(
        QStringLiteral("SELECT round(sum(peso_liquido * valor_unitario / 15) * 1.5 / 100, 2) FROM xarvo_pec.lote_abate_preco"
                       " WHERE id_lote_abate = $1 AND tipo_peso = 'M'"), {m_lote}).toDouble();
    q.first();
    // The first row already carries the statement's totals. With a gross of 10000 and a Funrural
    // of 150 the net is 10000 - 150 - 5000 = 4850. The gross is held to four decimals, the other
    // two to cents.
    EXPECT_NEAR(q.fieldByName(QStringLiteral("VALOR_TOTAL_BRUTO")).value().toDouble(), bruto, 0.00005);
    EXPECT_NEAR(q.fieldByName(QStringLiteral("FUNRURAL")).value().toDouble(), funrural, 0.005);
    EXPECT_NEAR(q.fieldByName(QStringLiteral("VALOR_LIQUIDO")).value().toDouble(), bruto - funrural - 5000, 0.005);
    EXPECT_EQ(q.fieldByName(QStringLiteral("E_MAIL_PECUARISTA")).asString().isEmpty(), false);

    const QStringList textos = doc.pages[0].texts();
    for (const char *t : {"Acerto", "Ordem Compra:", "Pecuarista:", "Lote / Sequencia:", "Espécie", "@ Total",
                          "Valor Líquido:", "Funrural:", "Adiantamento", "FundePec:", "FundeInfra",
                          "Resumo por Acabamento de Carcaça", "Resumo por Idade do Animal", "Vencimento:"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    // The pointer leads into doc's page and is used again on the PDF text further down, so doc has
    // to stay alive and unchanged until then.
    const LayoutItem *liquido = doc.pages[0].find(QStringLiteral("ppDBText_VALOR_LIQUIDO"));
    ASSERT_TRUE(liquido);
    EXPECT_EQ(liquido->text, QLocale(QLocale::Portuguese, QLocale::Brazil).toString(bruto - funrural - 5000, 'f', 2));
    // Comparing with an empty list makes a failure print the texts that overflow, not just true or
    // false.
    EXPECT_EQ(textosForaDaCaixa(doc), QStringList());

    // The age summary: the order's slaughter records per age band, youngest first.
    const auto idades = admin()->exec(QStringLiteral(
        "SELECT i.descricao, count(*), sum(c.peso1 + c.peso2) FROM xarvo_pec.registro_abate r"
        "  JOIN xarvo_pec.idade i ON i.id_idade = r.id_idade"
        "  JOIN xarvo_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate"
        "  JOIN xarvo_pec.carcaca_pesagem c ON c.id_carcaca_pesagem = r.id_carcaca_pesagem"
        " WHERE l.id_ordem_compra_gado = $1 GROUP BY i.descricao, i.meses_inicio ORDER BY i.meses_inicio"), {m_ordem});
    // With a single band the youngest-first order would not be put to the test.
    ASSERT_GE(idades.rowCount(), 2);
    QStringList faixas, quantidades, medias;
    // Names, counts and averages are gathered in page order into three lists, so index i refers to
    // the same printed band in each of them.
    for (const LayoutItem &item : doc.pages[0].items) {
        if (item.element == QStringLiteral("ppSubReportIdade_IDADE"))
            faixas << item.text;
        else if (item.element == QStringLiteral("ppSubReportIdade_QUANTIDADE"))
            quantidades << item.text;
        else if (item.element == QStringLiteral("ppSubReportIdade_MEDIA_KG"))
            medias << item.text;
    }
    // Stops on a different number of bands, since the loop below indexes the printed names by the
    // query's rows.
    ASSERT_EQ(faixas.size(), idades.rowCount());
    for (int i = 0; i < idades.rowCount(); ++i) {
        EXPECT_EQ(faixas.at(i), idades.value(i, 0).toString());
        EXPECT_EQ(quantidades.at(i), idades.value(i, 1).toString());
        // The average is the band's kilos over its number of records, rounded to cents: 817 kg
        // over 3 records is 272.33.
        EXPECT_EQ(medias.at(i), QLocale(QLocale::Portuguese, QLocale::Brazil)
                                    .toString(qRound64(idades.value(i, 2).toDouble() / idades.value(i, 1).toDouble() * 100) / 100.0, 'f', 2));
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("acerto.pdf"));
    // The same document is written as a PDF and read back, so the painter is checked along with
    // the page model.
    ASSERT_TRUE(platform::report::ReportPainter::writePdf(doc, pdf));
    const QString lido = pdfTexto(pdf);
    EXPECT_TRUE(lido.contains(QStringLiteral("Resumo por Acabamento de Carcaça"))) << lido.toStdString();
    EXPECT_TRUE(lido.contains(liquido->text));
    const QString pngs = QDir::tempPath() + QStringLiteral("/settlement_pngs");
    QDir().mkpath(pngs);
    // Page index 0 is the first page. The picture is for the eye, and nothing is asserted on it.
    platform::report::ReportPainter::renderPage(doc, 0, 110).save(pngs + QStringLiteral("/acerto_b.png"));
}

TEST_F(Relatorio, design_a_merges_the_rows_and_prints_the_settlements_deductions_and_the_producers_accounts)
{
    auto s = admin();
    // Switches company 1 to design A. The change is made on the admin connection outside any
    // transaction, so it is committed at once and the window's session sees it.
    s->exec(QStringLiteral("UPDATE xarvo_pec.parametros SET layout_acerto = 'A', imprime_inss = 1 WHERE codigo_empresa = 1"));
    s->exec(QStringLiteral("UPDATE xarvo_pec.parametro_ordem_compra_gado SET conta_bancaria_favorecido = 1 WHERE codigo_empresa = 1"));
    // Account 998877 is one of the texts sought on the pages below, and the id 990001 lets the
    // cleanup delete just this row.
    s->exec(QStringLiteral("INSERT INTO xarvo_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, tipo_pessoa,"
                           " codigo_banco, agencia, digito_agencia, conta, digito_conta)"
                           " SELECT 990001, o.id_entidade_proprietario, 'F', (SELECT min(codigo_banco) FROM xarvo_fin.banco),"
                           "        '1234', '5', '998877', '6' FROM xarvo_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = $1"),
            {m_ordem});
    // The destructor puts the settings back on the way out, also when an ASSERT returns early. It
    // uses s, which is declared before it and so is destroyed after it. Later tests count on
    // design B.
    struct Restaura {
        platform::db::Session &s;
        ~Restaura()
        {
            s.exec(QStringLiteral("UPDATE xarvo_pec.parametros SET layout_acerto = 'B', imprime_inss = 0"));
            s.exec(QStringLiteral("UPDATE xarvo_pec.parametro_ordem_compra_gado SET conta_bancaria_favorecido = 0"));
            s.exec(QStringLiteral("DELETE FROM xarvo_fin.conta_corrente_entidade WHERE id_conta_corrente_entidade = 990001"));
        }
    } restaura{*s};
    // Without payee accounts of its own, the order lists every account of the producer.
    const auto vinculos = s->exec(QStringLiteral("SELECT id_acerto_conta_bancaria, id_conta_corrente_entidade"
                                                 "  FROM xarvo_pec.acerto_conta_bancaria WHERE id_ordem_compra_gado = $1"),
                                  {m_ordem});
    // The links were read into vinculos before this delete, because devolve writes them back from
    // there.
    s->exec(QStringLiteral("DELETE FROM xarvo_pec.acerto_conta_bancaria WHERE id_ordem_compra_gado = $1"), {m_ordem});
    struct DevolveVinculos {
        platform::db::Session &s;
        const platform::db::Result &linhas;
        int ordem;
        // The insert names no columns, so the values have to follow the table's order: link id,
        // order, account. As devolve is declared after restaura, the links go back before the
        // settings are reset and the test's account is deleted.
        ~DevolveVinculos()
        {
            for (int i = 0; i < linhas.rowCount(); ++i)
                s.exec(QStringLiteral("INSERT INTO xarvo_pec.acerto_conta_bancaria VALUES ($1, $2, $3)"),
                       {linhas.value(i, 0), ordem, linhas.value(i, 1)});
        }
    } devolve{*s, vinculos, m_ordem};
    auto j = janela({m_lote});
    const ReportDocument doc = visualiza(*j);
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    platform::db::Query &q = j->Q_RelatorioA();
    ASSERT_GT(q.recordCount(), 0);
    // Rows of no heads are left out of the expected gross. Each remaining row is rounded to four
    // decimals before the sum.
    const double bruto = s->scalar(QStringLiteral("SELECT sum(round(peso_liquido * valor_unitario / 15, 4)) FROM xarvo_pec.lote_abate_preco"
                                                  " WHERE id_lote_abate = $1 AND tipo_peso = 'M' AND quantidade > 0"), {m_lote}).toDouble();
    // The deduction is read as the settlement stored it and not worked out again from a rate.
    const double funrural = s->scalar(QStringLiteral("SELECT valor_funrural FROM xarvo_pec.acerto WHERE id_acerto = $1"), {m_acerto}).toDouble();
    // Design A's totals are read from its last row, unlike design B's, which are read from the
    // first.
    q.last();
    EXPECT_NEAR(q.fieldByName(QStringLiteral("TOTAL_GERAL")).value().toDouble(), bruto, 0.00005);
    EXPECT_NEAR(q.fieldByName(QStringLiteral("VALOR_FUNRURAL")).value().toDouble(), funrural, 0.005);
    // The advance of 5000 is the one the window fills in. With a gross of 10000 and a Funrural of
    // 150 this gives 10000 - 5000 - 150 = 4850.00.
    const double liquido = qRound64((bruto - 5000 - funrural) * 100) / 100.0;
    EXPECT_NEAR(q.fieldByName(QStringLiteral("VALOR_TOTAL_GERAL")).value().toDouble(), liquido, 0.005);

    // The pages' texts are put together because this design may run past one page, and a caption
    // may then stand on any of them.
    const QStringList textos = [&] {
        QStringList t;
        for (const auto &p : doc.pages)
            t << p.texts();
        return t;
    }();
    for (const char *t : {"Acerto", "Ordem Compra:", "Assessor Pecuário:", "Lote:", "Desconto(%)", "Bruto", "Totais",
                          "Pesagem Feto", "IRRF", "CSLL", "Despesas", "Adiantamento", "Funrural", "FundePec", "FundeInfra",
                          "Vencimento(s):", "Observações:", "Contas Bancárias:", "998877"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    // Neither the bonus programme nor the freight block was switched on, so their captions must
    // not print, not even with a zero beside them.
    EXPECT_FALSE(textos.contains(QStringLiteral("Bônus Fidelidade")));
    EXPECT_FALSE(textos.contains(QStringLiteral("Valor Frete")));
    EXPECT_TRUE(textos.contains(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(liquido, 'f', 2)));
    EXPECT_EQ(textosForaDaCaixa(doc), QStringList());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("acerto_a.pdf"));
    ASSERT_TRUE(platform::report::ReportPainter::writePdf(doc, pdf));
    EXPECT_TRUE(pdfTexto(pdf).contains(QStringLiteral("Vencimento(s):")));
    const QString pngs = QDir::tempPath() + QStringLiteral("/settlement_pngs");
    QDir().mkpath(pngs);
    platform::report::ReportPainter::renderPage(doc, 0, 110).save(pngs + QStringLiteral("/acerto_a.png"));
}

// Design A with the bonus programme and the freight block on: the bonuses at
// the lot's percentages, the commission in the net total, freight and permits
// beside it; the order's payee accounts; the producer and property of the
// receiving that fed the lot's pens.
TEST_F(Relatorio, design_a_prints_bonuses_commission_freight_permits_and_the_orders_payee_accounts)
{
    auto s = admin();
    s->exec(QStringLiteral("UPDATE xarvo_pec.parametros SET layout_acerto = 'A', imprime_inss = 1,"
                           " impr_frete_comiss_despesa_gta = 1 WHERE codigo_empresa = 1"));
    s->exec(QStringLiteral("UPDATE xarvo_pec.parametro_ordem_compra_gado SET conta_bancaria_favorecido = 1, programa_bonus = 1"
                           " WHERE codigo_empresa = 1"));
    // The U.E. bonus is expected in the totals below, so the lot is marked for it first.
    s->exec(QStringLiteral("UPDATE xarvo_pec.lote_abate SET habilitado_ue = 1 WHERE id_lote_abate = $1"), {m_lote});
    // An account of the producer that the order is not settled into.
    s->exec(QStringLiteral("INSERT INTO xarvo_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, tipo_pessoa,"
                           " codigo_banco, agencia, digito_agencia, conta, digito_conta)"
                           " SELECT 990002, o.id_entidade_proprietario, 'F', 1, '1234', '5', '5550001', '6'"
                           "   FROM xarvo_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = $1"), {m_ordem});
    // The lot's cattle came from another property and another producer.
    const auto recebimentos = s->exec(QStringLiteral(
        "SELECT DISTINCT r.id_recebimento_gado, r.id_propriedade_rural, r.id_entidade_proprietario"
        "  FROM xarvo_pec.lote_abate_curral c"
        "  JOIN xarvo_pec.item_recebimento_gado i ON i.id_item_recebimento_gado = c.id_item_recebimento_gado"
        "  JOIN xarvo_pec.recebimento_gado r ON r.id_recebimento_gado = i.id_recebimento_gado"
        " WHERE c.id_lote_abate = $1"), {m_lote});
    // With no receiving behind the lot's pens the loop below would change nothing, and the checks
    // of producer and property would prove nothing.
    ASSERT_GT(recebimentos.rowCount(), 0);
    // The former property and producer stay in recebimentos, from which the cleanup restores them
    // row by row.
    for (int i = 0; i < recebimentos.rowCount(); ++i)
        s->exec(QStringLiteral("UPDATE xarvo_pec.recebimento_gado SET id_propriedade_rural = 11, id_entidade_proprietario = 101"
                               " WHERE id_recebimento_gado = $1"), {recebimentos.value(i, 0)});
    // Restores on the way out, also after a failed ASSERT further down. It holds references, so s
    // and recebimentos have to be declared before it.
    struct Restaura {
        platform::db::Session &s;
        const platform::db::Result &recebimentos;
        int lote;
        ~Restaura()
        {
            s.exec(QStringLiteral("UPDATE xarvo_pec.parametros SET layout_acerto = 'B', imprime_inss = 0,"
                                  " impr_frete_comiss_despesa_gta = 0"));
            s.exec(QStringLiteral("UPDATE xarvo_pec.parametro_ordem_compra_gado SET conta_bancaria_favorecido = 0, programa_bonus = 0"));
            s.exec(QStringLiteral("UPDATE xarvo_pec.lote_abate SET habilitado_ue = 0 WHERE id_lote_abate = $1"), {lote});
            s.exec(QStringLiteral("DELETE FROM xarvo_fin.conta_corrente_entidade WHERE id_conta_corrente_entidade = 990002"));
            for (int i = 0; i < recebimentos.rowCount(); ++i)
                s.exec(QStringLiteral("UPDATE xarvo_pec.recebimento_gado SET id_propriedade_rural = $2, id_entidade_proprietario = $3"
                                      " WHERE id_recebimento_gado = $1"),
                       {recebimentos.value(i, 0), recebimentos.value(i, 1), recebimentos.value(i, 2)});
        }
    } restaura{*s, recebimentos, m_lote};

    auto j = janela({m_lote});
    const ReportDocument doc = visualiza(*j);
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();

    // Expected amounts from the stored rows: the lot's carcass amount per
    // arroba, its settled Funrural, the demo's percentages and entries.
    const double bruto = s->scalar(QStringLiteral("SELECT sum(round(peso_liquido * valor_unitario / 15, 4)) FROM xarvo_pec.lote_abate_preco"
                                                  " WHERE id_lote_abate = $1 AND tipo_peso = 'M' AND quantidade > 0"), {m_lote}).toDouble();
    const double funrural = s->scalar(QStringLiteral("SELECT valor_funrural FROM xarvo_pec.acerto WHERE id_acerto = $1"), {m_acerto}).toDouble();
    auto arredonda = [](double v) { return qRound64(v * 100) / 100.0; };
    // The base is the gross less Funrural, before the advance is taken off. With 10000 and 150 it
    // is 9850, which gives 147.75 at 1.5 %, 49.25 at 0.5 % and 98.50 at 1 %. Each bonus is rounded
    // to cents on its own before the net is added up.
    const double fidelidade = arredonda((bruto - funrural) * 1.5 / 100);
    const double ue = arredonda((bruto - funrural) * 0.5 / 100);
    const double qualidade = arredonda((bruto - funrural) * 1.0 / 100);
    // The commission comes to 850 - 50 = 800 and the permits to 84.00. These figures rest on the
    // demo entries, so a change to that data has to be made here and in the PDF texts below.
    const double comissao = 850 - 50, frete = 1200, gta = 45.30 + 38.70;
    // Bonuses and commission are added, while freight and permits stay outside the net. With the
    // amounts above: 10000 - 5000 - 150 + 147.75 + 49.25 + 98.50 + 800 = 5945.50.
    const double liquido = arredonda(bruto - 5000 - funrural + fidelidade + ue + qualidade + comissao);

    platform::db::Query &q = j->Q_RelatorioA();
    ASSERT_GT(q.recordCount(), 0);
    q.last();
    const struct {
        const char *coluna;
        double valor;
    } valores[] = {{"BONUS_FIDELIDADE", fidelidade}, {"BONUS_UE", ue}, {"BONUS_QUALIDADE", qualidade},
                   {"PERC_BONUS_FIDELIDADE", 1.5}, {"PERC_BONUS_UE", 0.5}, {"PERC_BONUS_QUALIDADE", 1.0},
                   {"VALOR_COMISSAO", comissao}, {"VALOR_FRETE", frete}, {"VALOR_GTA", gta},
                   {"VALOR_TOTAL_GERAL", liquido}};
    for (const auto &v : valores)
        EXPECT_NEAR(q.fieldByName(QLatin1String(v.coluna)).value().toDouble(), v.valor, 0.005) << v.coluna;
    // Producer and property have to be those of the receiving, 101 and 11, and not the ones on the
    // order.
    q.first();
    EXPECT_EQ(q.fieldByName(QStringLiteral("PECUARISTA")).asString(),
              s->scalar(QStringLiteral("SELECT nome FROM xarvo_ven.entidade WHERE id_entidade = 101")).toString());
    EXPECT_EQ(q.fieldByName(QStringLiteral("PROPRIEDADE_RURAL")).asString(),
              s->scalar(QStringLiteral("SELECT descricao FROM xarvo_pec.propriedade_rural WHERE id_propriedade_rural = 11")).toString());

    EXPECT_EQ(textosForaDaCaixa(doc), QStringList());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("acerto_a_bonus.pdf"));
    ASSERT_TRUE(platform::report::ReportPainter::writePdf(doc, pdf));
    const QString lido = pdfTexto(pdf);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Numbers are sought as they print in Brazil: 1200 as 1.200,00, the permits' 45.30 + 38.70 as
    // 84,00 and the rate 1.5 as 1,50 %.
    for (const QString &t : {QStringLiteral("Bônus Fidelidade"), QStringLiteral("Bônus U.E."), QStringLiteral("Bônus Qualidade"),
                             QStringLiteral("1,50 %"), QStringLiteral("0,50 %"), QStringLiteral("1,00 %"),
                             br.toString(fidelidade, 'f', 2), br.toString(ue, 'f', 2), br.toString(qualidade, 'f', 2),
                             QStringLiteral("Valor Frete"), QStringLiteral("1.200,00"), QStringLiteral("Valor GTA"),
                             QStringLiteral("84,00"), QStringLiteral("Valor Comissão"), QStringLiteral("800,00"),
                             QStringLiteral("Total Geral"), br.toString(liquido, 'f', 2),
                             // the order's payee accounts, one current and one savings
                             QStringLiteral("4410077"), QStringLiteral("88120"), QStringLiteral("Corrente"),
                             QStringLiteral("Poupança"), QStringLiteral("Fazenda Boa Vista")})
        EXPECT_TRUE(lido.contains(t)) << t.toStdString() << "\n" << lido.toStdString();
    // This account belongs to the producer but is not linked to the order. Since the order has
    // payee accounts of its own, only those may print.
    EXPECT_FALSE(lido.contains(QStringLiteral("5550001")));
    const QString pngs = QDir::tempPath() + QStringLiteral("/settlement_pngs");
    QDir().mkpath(pngs);
    // The last page is rendered here; its index is valid because at least one page was asserted
    // above.
    platform::report::ReportPainter::renderPage(doc, doc.pageCount() - 1, 110).save(pngs + QStringLiteral("/acerto_a_bonus.png"));
}

TEST_F(Relatorio, design_b_counts_only_the_orders_weight_type_and_a_zero_divisor_gives_zero)
{
    auto s = admin();
    // Live-weight rows beside the carcass rows of a carcass order must not
    // double its totals; a row of no heads has an average of 0.
    s->exec(QStringLiteral("INSERT INTO xarvo_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso,"
                           " id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, id_idade, quantidade,"
                           " peso, peso_liquido, valor_unitario_original, valor_unitario, especie_pauta)"
                           " SELECT 990000 + row_number() OVER (), id_lote_abate, 'V', id_classificacao_pesagem,"
                           "        id_tipificacao_gado, id_qualidade_carcaca, id_idade, quantidade, peso, peso_liquido,"
                           "        valor_unitario_original, valor_unitario, especie_pauta"
                           "   FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1 AND tipo_peso = 'M'"), {m_lote});
    // A row of no heads and no weight on lot 900001, which m_lote brings along through their
    // settlement. Its price of 300 adds nothing to the gross, as 0 kg × 300 is 0, but its average
    // has a divisor of zero.
    s->exec(QStringLiteral("INSERT INTO xarvo_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso,"
                           " id_classificacao_pesagem, id_tipificacao_gado, id_qualidade_carcaca, quantidade, peso,"
                           " peso_liquido, valor_unitario, especie_pauta)"
                           " SELECT 999999, 900001, 'M', id_classificacao_pesagem, id_tipificacao_gado,"
                           "        id_qualidade_carcaca, 0, 0, 0, 300, especie_pauta"
                           "   FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1 LIMIT 1"), {m_lote});
    auto j = janela({m_lote});
    visualiza(*j);
    platform::db::Query &q = j->Q_RelatorioB();
    q.first();
    EXPECT_NEAR(q.fieldByName(QStringLiteral("VALOR_TOTAL_BRUTO")).value().toDouble(), totalDoLote(m_lote), 0.00005);
    // achou proves that the row of no heads reached the report. Without it the check of the
    // average might not run at all, and the test would still pass.
    bool achou = false;
    for (int i = 0; i < q.recordCount(); ++i) {
        q.setCurrentRow(i);
        if (q.fieldByName(QStringLiteral("QUANTIDADE")).value().toDouble() == 0) {
            achou = true;
            EXPECT_EQ(q.fieldByName(QStringLiteral("ARROBA_MEDIA")).value().toDouble(), 0.0);
        }
    }
    EXPECT_TRUE(achou);
    // One condition clears both inserts, those from 990001 up and 999999. Left behind, they could
    // alter the totals that later tests compare.
    s->exec(QStringLiteral("DELETE FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate_preco >= 990000"));
}

TEST_F(Relatorio, the_email_is_queued_with_the_statement_and_the_tickets_in_one_transaction)
{
    auto s = admin();
    s->exec(QStringLiteral("UPDATE xarvo.config_xarvo SET layout_romaneio_ordem_compra = 'layout_k'"));
    // The tickets read from an in-memory source and not from the database. It needs a header under
    // both lots, because the settlement brings 900001 along with m_lote.
    auto fonte = purchase_orders::tickets::testing::baseLot();
    // Taken as a copy, since the loop below writes into the same container.
    const auto cabecalho = fonte.headers.begin()->second;
    for (int lote : {m_lote, 900001})
        fonte.headers[lote] = cabecalho;
    const int antes = s->scalar(QStringLiteral("SELECT count(*) FROM xarvo.notificacao")).toInt();
    auto j = janela({m_lote});
    // The window gets only a pointer, so fonte is declared before j and is destroyed after it.
    j->fonteRomaneio = &fonte;
    j->chkRomaneioDoAbate->setChecked(true);
    uitest::ScriptedMessages caixas;
    // One answer for one question, queued before the click because the box blocks it. A second
    // box, such as an error message, would show up in the count below.
    caixas.answer(platform::ui::mrYes);
    j->B_Envia->click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Deseja enviar o acerto para o email do Pecuarista?"));
    ASSERT_EQ(s->scalar(QStringLiteral("SELECT count(*) FROM xarvo.notificacao")).toInt(), antes + 1);
    // The highest id is the new row, since the count was just seen to grow by exactly one.
    const auto linha = s->exec(QStringLiteral(
        "SELECT n.id_notificacao, n.remetente, n.destinatario, n.assunto, n.mensagem, n.enviado, n.tipo, n.tabela,"
        "       n.chave, n.codigo_empresa, n.usuario_criacao, n.data_criacao = CURRENT_DATE, n.id_processo_notificacao"
        "  FROM xarvo.notificacao n ORDER BY n.id_notificacao DESC LIMIT 1"));
    const int id = linha.value(0, 0).toInt();
    EXPECT_EQ(linha.value(0, 1).toString(), QStringLiteral("compras@valedoboi.example"));
    const QString destino = s->scalar(QStringLiteral("SELECT e.email FROM xarvo_ven.entidade e JOIN xarvo_pec.ordem_compra_gado o"
                                                     " ON o.id_entidade_proprietario = e.id_entidade"
                                                     " WHERE o.id_ordem_compra_gado = $1"), {m_ordem}).toString();
    EXPECT_EQ(linha.value(0, 2).toString(), destino);
    EXPECT_TRUE(linha.value(0, 3).toString().startsWith(QStringLiteral("Acerto do abate de ")));
    EXPECT_TRUE(linha.value(0, 3).toString().endsWith(QStringLiteral("- Vale do Boi (Campo Grande/MS)")));
    // A leftover < would point to a template placeholder that was not replaced.
    EXPECT_FALSE(linha.value(0, 4).toString().contains(QLatin1Char('<')));
    // 0 marks the row as not sent yet: the click queues the message and leaves the sending to
    // others.
    EXPECT_EQ(linha.value(0, 5).toInt(), 0);
    EXPECT_EQ(linha.value(0, 6).toString(), QStringLiteral("E"));
    EXPECT_EQ(linha.value(0, 7).toString(), QStringLiteral("XARVO_PEC.LOTE_ABATE"));
    EXPECT_EQ(linha.value(0, 8).toInt(), 0);
    EXPECT_EQ(linha.value(0, 9).toInt(), 1);
    EXPECT_EQ(linha.value(0, 10).toString(), QStringLiteral("COMPRADOR"));
    EXPECT_TRUE(linha.value(0, 11).toBool());
    EXPECT_EQ(linha.value(0, 12).toInt(), 8);

    const auto anexos = s->exec(QStringLiteral("SELECT nome_arquivo, anexo FROM xarvo.notificacao_anexo"
                                               " WHERE id_notificacao = $1 ORDER BY id_notificacao_anexo"), {id});
    // The statement comes first, followed by one ticket for each of the two lots, in the order
    // they were inserted. The count is asserted because rows 0 to 2 are indexed below.
    ASSERT_EQ(anexos.rowCount(), 3);
    const QString oc = QString::number(m_ordem);
    EXPECT_EQ(anexos.value(0, 0).toString(), QStringLiteral("ACERTO_OC%1.PDF").arg(oc));
    EXPECT_EQ(anexos.value(1, 0).toString(), QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC%1LOTE_%2.txt").arg(oc).arg(m_lote));
    EXPECT_EQ(anexos.value(2, 0).toString(), QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC%1LOTE_900001.txt").arg(oc));
    QTemporaryDir dir;
    QFile pdf(dir.filePath(QStringLiteral("a.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(anexos.value(0, 1).toByteArray());
    pdf.close();
    EXPECT_TRUE(pdfTexto(pdf.fileName()).contains(QStringLiteral("Valor Líquido:")));
    EXPECT_FALSE(anexos.value(1, 1).toByteArray().isEmpty());
    // Nothing is left behind where the process runs.
    EXPECT_FALSE(QFile::exists(QStringLiteral("ACERTO_OC%1.PDF").arg(oc)));
    // The layout goes back to null, since the setting holds for the whole database and later tests
    // queue e-mails too.
    s->exec(QStringLiteral("UPDATE xarvo.config_xarvo SET layout_romaneio_ordem_compra = NULL"));
}

TEST_F(Relatorio, a_refused_or_failed_email_queues_nothing)
{
    auto s = admin();
    // Counted once before the four attempts and compared after the last one, so a row left behind
    // by any of them is caught.
    const int antes = s->scalar(QStringLiteral("SELECT count(*) FROM xarvo.notificacao")).toInt();
    // An attachment the database refuses takes the outbox row back with it.
    s->execScript(QStringLiteral(
        "SET ROLE xarvo;"
        "CREATE FUNCTION xarvo.recusa_anexo() RETURNS trigger LANGUAGE plpgsql AS $$"
        " BEGIN RAISE EXCEPTION 'anexo recusado'; END $$;"
        "CREATE TRIGGER recusa_anexo BEFORE INSERT ON xarvo.notificacao_anexo"
        " FOR EACH ROW EXECUTE FUNCTION xarvo.recusa_anexo();"));
    {
        // The outbox row is inserted before its attachment, which the trigger refuses. Both belong
        // to one transaction, so the failure has to undo the first insert as well.
        auto j = janela({m_lote});
        uitest::ScriptedMessages caixas;
        // Two answers are needed: yes to the question, then OK to the error message.
        caixas.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
        j->B_Envia->click();
        ASSERT_EQ(caixas.shown().size(), 2u);
        // The message opens with fixed words and passes on the cause, here the text raised by the
        // trigger.
        EXPECT_TRUE(caixas.shown()[1].text.startsWith(QStringLiteral("Erro ao gerar Notificação. Erro: ")));
        EXPECT_TRUE(caixas.shown()[1].text.contains(QStringLiteral("anexo recusado")));
    }
    // The trigger goes before the function, as PostgreSQL refuses to drop a function that a
    // trigger still uses. Both must be gone before the next attempts, which have to fail for
    // reasons of their own.
    s->execScript(QStringLiteral("SET ROLE xarvo; DROP TRIGGER recusa_anexo ON xarvo.notificacao_anexo;"
                                 " DROP FUNCTION xarvo.recusa_anexo();"));
    // A ticket that cannot be written: nothing queued, one message.
    {
        struct FonteQueFalha : purchase_orders::tickets::testing::FakeTicketSource {
            // Throws while the ticket's carcasses are being read, so the failure comes from
            // building an attachment and not from the database. The user must still get a message,
            // with the exception's text in it.
            std::vector<purchase_orders::tickets::CarcassWeighing> carcasses(double) override
            {
                throw std::runtime_error("romaneio indisponível");
            }
        } fonte;
        auto j = janela({m_lote});
        j->fonteRomaneio = &fonte;
        j->chkRomaneioDoAbate->setChecked(true);
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
        j->B_Envia->click();
        ASSERT_EQ(caixas.shown().size(), 2u);
        EXPECT_TRUE(caixas.shown()[1].text.startsWith(QStringLiteral("Erro ao gerar Notificação. Erro: ")));
        EXPECT_TRUE(caixas.shown()[1].text.contains(QStringLiteral("romaneio indisponível")));
    }
    // No producer address, no sender: the Part's messages, nothing written.
    s->exec(QStringLiteral("UPDATE xarvo_ven.entidade SET email = NULL WHERE id_entidade ="
                           " (SELECT id_entidade_proprietario FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1)"),
            {m_ordem});
    {
        // The sender's address is still set at this point, so the message can only be about the
        // producer's.
        auto j = janela({m_lote});
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
        j->B_Envia->click();
        ASSERT_EQ(caixas.shown().size(), 2u);
        EXPECT_TRUE(caixas.shown()[1].text.startsWith(QStringLiteral("Não existe e-mail cadastrado no cadastro do pecuarista!")));
    }
    // The producer's address is still null here, yet the message expected is the one about the
    // sender, which shows that the sender is checked first.
    s->exec(QStringLiteral("UPDATE xarvo_fis.empresa SET e_mail_comprador = NULL"));
    {
        auto j = janela({m_lote});
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
        j->B_Envia->click();
        ASSERT_EQ(caixas.shown().size(), 2u);
        EXPECT_TRUE(caixas.shown()[1].text.startsWith(QStringLiteral("É necessário configurar o e-mail do Setor de Compras.")));
    }
    EXPECT_EQ(s->scalar(QStringLiteral("SELECT count(*) FROM xarvo.notificacao")).toInt(), antes);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Relatorio, layout_h_lists_the_lots_carcasses_and_summarises_each_band_with_its_own_weight)
{
    auto s = admin();
    const int carcacas = s->scalar(QStringLiteral("SELECT count(*) FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1"), {m_lote}).toInt();
    ASSERT_GT(carcacas, 0);
    // The two bands are summed apart, because the band mode below has to give each band its own
    // weight and still reach peso1 + peso2.
    const double peso1 = s->scalar(QStringLiteral("SELECT sum(peso1) FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1"), {m_lote}).toDouble();
    const double peso2 = s->scalar(QStringLiteral("SELECT sum(peso2) FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1"), {m_lote}).toDouble();
    // Runs the summary both ways, by whole carcass and with each band classed on its own. The
    // totals must come out the same.
    for (const bool bandas : {false, true}) {
        RomaneioAbateH::Pedido pedido;
        pedido.ordem = m_ordem;
        pedido.lote = m_lote;
        pedido.desclassificacaoBanda = bandas;
        pedido.usuario = QStringLiteral("COMPRADOR");
        RomaneioAbateH h(*m_session, pedido);
        // Without rows there would be no first record to read below.
        ASSERT_TRUE(h.temDados());
        platform::db::Query &q = h.Q_RomaneioAbate();
        EXPECT_EQ(q.recordCount(), carcacas);
        q.first();
        // The two bands of a carcass take one number each, so the first carcass has 0001 and 0002.
        EXPECT_EQ(q.fieldByName(QStringLiteral("SEQBANDA1")).asString(), QStringLiteral("0001"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("SEQBANDA2")).asString(), QStringLiteral("0002"));
        EXPECT_NEAR(q.fieldByName(QStringLiteral("TOTAL_GERAL")).value().toDouble(), peso1 + peso2, 0.005);
        // Each band counts half an animal with its own weight, or the carcass one with both.
        platform::db::Query &r = h.Q_ResumoRomaneioAbate();
        // Summed over the summary rows. A carcass with bands of 130 and 128 kg counts as 0.5 with
        // 130 and 0.5 with 128 in band mode, and as 1 with 258 otherwise; both ways add up to 1
        // and 258.
        double quantidade = 0, peso = 0;
        for (int i = 0; i < r.recordCount(); ++i) {
            r.setCurrentRow(i);
            quantidade += r.fieldByName(QStringLiteral("QUANTIDADE")).value().toDouble();
            peso += r.fieldByName(QStringLiteral("PESO")).value().toDouble();
            const double pesoEspecie = r.fieldByName(QStringLiteral("PESO_ESPECIE")).value().toDouble();
            const double carcacasEspecie = bandas ? r.fieldByName(QStringLiteral("QUANTIDADE_ESPECIE")).value().toDouble()
                                                  : r.fieldByName(QStringLiteral("QUANTIDADE_ESPECIE")).value().toDouble();
            // The species' average is its kilos over its animals, rounded to cents: 5170 kg over
            // 20 is 258.50.
            EXPECT_NEAR(r.fieldByName(QStringLiteral("MEDIA_ESPECIE")).value().toDouble(),
                        qRound64(pesoEspecie / carcacasEspecie * 100) / 100.0, 0.005);
        }
        EXPECT_NEAR(quantidade, carcacas, 0.001);
        EXPECT_NEAR(peso, peso1 + peso2, 0.005);
        // Laid out straight from the report object, with no window or preview in between.
        const ReportDocument doc = platform::report::ReportLayouter::layout(h.report());
        ASSERT_GE(doc.pageCount(), 1);
        EXPECT_EQ(textosForaDaCaixa(doc), QStringList());
        const QStringList textos = doc.pages[0].texts();
        for (const char *t : {"Romaneio de Abate", "Pecuarista:", "Curral:", "Estabelecimento:", "Banda Um", "Banda Dois", "Até"})
            EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
        // The PDF and the picture are made once, in whole-carcass mode.
        if (!bandas) {
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("h.pdf"));
            ASSERT_TRUE(platform::report::ReportPainter::writePdf(doc, pdf));
            const QString lido = pdfTexto(pdf);
            EXPECT_TRUE(lido.contains(QStringLiteral("Quantidade de Animais"))) << lido.toStdString();
            const QString pngs = QDir::tempPath() + QStringLiteral("/settlement_pngs");
            QDir().mkpath(pngs);
            platform::report::ReportPainter::renderPage(doc, doc.pageCount() - 1, 110).save(pngs + QStringLiteral("/romaneio_h.png"));
        }
    }
    // Layout H in the e-mail: one PDF of the lots.
    s->exec(QStringLiteral("UPDATE xarvo.config_xarvo SET layout_romaneio_ordem_compra = 'LAYOUT_H'"));
    // Another test of this suite blanks the sender's and the producer's addresses. They are set
    // here because without them the e-mail ends in a message and nothing is queued.
    s->exec(QStringLiteral("UPDATE xarvo_fis.empresa SET e_mail_comprador = 'compras@valedoboi.example' WHERE codigo_empresa = 1"));
    s->exec(QStringLiteral("UPDATE xarvo_ven.entidade SET email = 'produtor@produtor.example' WHERE id_entidade ="
                           " (SELECT id_entidade_proprietario FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1)"),
            {m_ordem});
    auto j = janela({m_lote});
    j->chkRomaneioDoAbate->setChecked(true);
    uitest::ScriptedMessages caixas;
    caixas.answer(platform::ui::mrYes);
    j->B_Envia->click();
    // Reset right after the click, ahead of the checks, so the layout does not stay switched for
    // later tests whatever the checks find.
    s->exec(QStringLiteral("UPDATE xarvo.config_xarvo SET layout_romaneio_ordem_compra = NULL"));
    EXPECT_EQ(caixas.shown().size(), 1u);
    // Layout K gave a text file for each lot; this layout gives a single PDF beside the statement.
    // One arg() call fills both places of %1.
    EXPECT_EQ(s->scalar(QStringLiteral("SELECT string_agg(a.nome_arquivo, ',' ORDER BY a.id_notificacao_anexo)"
                                       "  FROM xarvo.notificacao_anexo a WHERE a.id_notificacao = (SELECT max(id_notificacao) FROM xarvo.notificacao)"))
                  .toString(),
              QStringLiteral("ACERTO_OC%1.PDF,ROMANEIO_DE_ABATE_ACERTO_OC%1.PDF").arg(m_ordem));
    EXPECT_EQ(j->nomeArquivoRomaneio, QStringLiteral("ROMANEIO_DE_ABATE_ACERTO_OC%1.PDF").arg(m_ordem));
}

TEST_F(Relatorio, layout_m_totals_each_species_in_truncated_arrobas_and_shows_no_condemned_as_zero)
{
    auto s = admin();
    RomaneioAbateM m(*m_session, m_lote, QStringLiteral("COMPRADOR"));
    ASSERT_TRUE(m.temDados());
    platform::db::Query &q = m.Q_LayoutM();
    // Arrobas are cut to four decimals and then rounded to three: 1000 kg / 15 is cut to 66.6666
    // and becomes 66.667. LIMIT 1 keeps the lowest species id, which the report's first row has to
    // match.
    const auto especie = s->exec(QStringLiteral(
        "SELECT count(*), sum(peso1 + peso2), round(trunc(sum(peso1 + peso2) / 15, 4), 3)"
        "  FROM xarvo_pec.carcaca_pesagem w WHERE w.id_lote_abate = $1"
        " GROUP BY w.id_especie_gado ORDER BY w.id_especie_gado LIMIT 1"), {m_lote});
    q.first();
    EXPECT_EQ(q.fieldByName(QStringLiteral("QTD_ANIMAL_ESP")).value().toInt(), especie.value(0, 0).toInt());
    EXPECT_NEAR(q.fieldByName(QStringLiteral("PESO_KG_ESP")).value().toDouble(), especie.value(0, 1).toDouble(), 0.005);
    EXPECT_NEAR(q.fieldByName(QStringLiteral("PESO_ARROBA_ESP")).value().toDouble(), especie.value(0, 2).toDouble(), 0.0005);
    // With no condemned rows there is nothing to sum, and a sum over no rows is null in SQL. The
    // totals checked below must print 0 and 0,0 and not stay blank.
    EXPECT_TRUE(m.Q_Condenados().isEmpty());
    const ReportDocument doc = platform::report::ReportLayouter::layout(m.report());
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_EQ(textosForaDaCaixa(doc), QStringList());
    // The condemned totals are sought on the last page, and both pointers are checked before their
    // texts are read.
    const LayoutItem *qtd = doc.pages.last().find(QStringLiteral("ppTotalCondenadosQtd"));
    const LayoutItem *kg = doc.pages.last().find(QStringLiteral("ppTotalCondenadosKg"));
    ASSERT_TRUE(qtd && kg);
    EXPECT_EQ(qtd->text, QStringLiteral("0"));
    EXPECT_EQ(kg->text, QStringLiteral("0,0"));
    const QString pngs = QDir::tempPath() + QStringLiteral("/settlement_pngs");
    QDir().mkpath(pngs);
    platform::report::ReportPainter::renderPage(doc, doc.pageCount() - 1, 110).save(pngs + QStringLiteral("/romaneio_m.png"));
}

// Layout M's summary per species, computed here from the weighings and the
// sanitary slaughters: the animals, the classes, the half-carcass
// typification and quality lists; then the value of each species' animals.
TEST_F(Relatorio, layout_m_summarises_each_species_with_its_sanitary_slaughters_and_values_its_animals)
{
    auto s = admin();
    RomaneioAbateM m(*m_session, m_lote, QStringLiteral("COMPRADOR"));
    ASSERT_TRUE(m.temDados());
    const int sanitarios = s->scalar(QStringLiteral("SELECT count(*) FROM xarvo_pec.abate_sanitario WHERE id_lote_abate = $1"),
                                     {m_lote}).toInt();
    // With no sanitary slaughters the second half of the union below would be empty, and a report
    // that ignored them would pass.
    ASSERT_GT(sanitarios, 0);

    // Per species: carcasses plus sanitary slaughters at their average weight.
    const auto esperado = s->exec(QStringLiteral(
        "SELECT e, count(*), sum(p) FROM ("
        "  SELECT w.id_especie_gado AS e, w.peso1 + w.peso2 AS p FROM xarvo_pec.carcaca_pesagem w WHERE w.id_lote_abate = $1"
        "  UNION ALL SELECT s.id_especie_gado, s.peso_medio FROM xarvo_pec.abate_sanitario s WHERE s.id_lote_abate = $1) x"
        " GROUP BY e ORDER BY e"), {m_lote});
    platform::db::Query &geral = m.Q_TotalGeral();
    // Rows are paired by index, so the counts must agree and the report has to follow the query's
    // order by species id. Carcasses of 250 and 260 kg and a slaughter averaging 200 kg give 3
    // animals and 710 kg.
    ASSERT_EQ(geral.recordCount(), esperado.rowCount());
    for (int i = 0; i < esperado.rowCount(); ++i) {
        geral.setCurrentRow(i);
        EXPECT_EQ(geral.fieldByName(QStringLiteral("ID_ESPECIE_GADO")).value().toInt(), esperado.value(i, 0).toInt());
        EXPECT_EQ(geral.fieldByName(QStringLiteral("QUANTIDADE")).value().toInt(), esperado.value(i, 1).toInt());
        EXPECT_NEAR(geral.fieldByName(QStringLiteral("PESO")).value().toDouble(), esperado.value(i, 2).toDouble(), 0.005);
    }

    // The value of each species' animals: kg / 15 × unit value of the lot's carcass prices.
    const auto valores = s->exec(QStringLiteral(
        "SELECT sum(p.peso_liquido * p.valor_unitario / 15) FROM xarvo_pec.lote_abate_preco p"
        "  JOIN xarvo_pec.classificacao_pesagem c ON c.id_classificacao_pesagem = p.id_classificacao_pesagem"
        " WHERE p.id_lote_abate = $1 AND p.tipo_peso = 'M' GROUP BY c.id_especie_gado ORDER BY c.id_especie_gado"), {m_lote});
    platform::db::Query &animais = m.Q_Animais_Detalhe();
    // Sanitary slaughters play no part in the value: it comes from the price rows, whose species
    // is found through their weighing class.
    ASSERT_EQ(animais.recordCount(), valores.rowCount());
    double totalRomaneio = 0;
    for (int i = 0; i < valores.rowCount(); ++i) {
        animais.setCurrentRow(i);
        // Rounded to three decimals per species before it is added, so the total agrees with the
        // printed lines. Two species of 1000.0004 give 2000.000, where adding first would give
        // 2000.0008 and print as 2000.001.
        const double v = qRound64(valores.value(i, 0).toDouble() * 1000) / 1000.0;
        EXPECT_NEAR(animais.fieldByName(QStringLiteral("VALOR_TOTAL")).value().toDouble(), v, 0.0005);
        totalRomaneio += v;
    }

    const ReportDocument doc = platform::report::ReportLayouter::layout(m.report());
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_EQ(textosForaDaCaixa(doc), QStringList());
    QStringList textos;
    for (const auto &p : doc.pages)
        textos << p.texts();
    for (const char *t : {"Classificação", "Total@", "Média@", "Valor@", "Total Produto:", "Tipificação", "Qualidade",
                          "Animal", "Valor T.", "Total Romaneio"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << "\n" << textos.join(QLatin1Char('|')).toStdString();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // The total prints with three decimals and Brazilian separators, so 2000 is sought as
    // 2.000,000.
    EXPECT_TRUE(textos.contains(br.toString(totalRomaneio, 'f', 3))) << totalRomaneio;

    // Each species' typification list: each band half a carcass, a sanitary slaughter one animal.
    const auto tipificacao = s->exec(QStringLiteral(
        "SELECT t.descricao, sum(q), sum(p) FROM ("
        "  SELECT w.id_tipificacao_gado AS t, 0.5 AS q, w.peso1 AS p FROM xarvo_pec.carcaca_pesagem w"
        "   WHERE w.id_lote_abate = $1 AND w.id_especie_gado = $2"
        "  UNION ALL SELECT COALESCE(w.id_tipificacao_gado_b, w.id_tipificacao_gado), 0.5, w.peso2"
        "    FROM xarvo_pec.carcaca_pesagem w WHERE w.id_lote_abate = $1 AND w.id_especie_gado = $2"
        "  UNION ALL SELECT s.id_tipificacao_gado, 1, s.peso_medio FROM xarvo_pec.abate_sanitario s"
        "   WHERE s.id_lote_abate = $1 AND s.id_especie_gado = $2) x"
        " JOIN xarvo_pec.tipificacao_gado t ON t.id_tipificacao_gado = x.t GROUP BY t.descricao ORDER BY t.descricao"),
        {m_lote, esperado.value(0, 0)});
    // Gathers the texts of the typification lists, leaving out elements with _T_ in their name.
    // The lines of the species land in one list, so the checks below ask whether a value is
    // present and not on which line.
    QStringList linhas;
    for (const auto &p : doc.pages)
        for (const LayoutItem &item : p.items)
            if (item.element.startsWith(QStringLiteral("ppSubReportTipificacao_")) && !item.element.contains(QStringLiteral("_T_")))
                linhas << item.text;
    // Only the first species is computed. A second band without a typification of its own takes
    // the carcass's. A type found in both bands of one carcass and in one slaughter counts 0.5 +
    // 0.5 + 1 = 2 and prints as 2,0.
    for (int i = 0; i < tipificacao.rowCount(); ++i) {
        EXPECT_TRUE(linhas.contains(tipificacao.value(i, 0).toString())) << linhas.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(linhas.contains(br.toString(tipificacao.value(i, 1).toDouble(), 'f', 1)));
        EXPECT_TRUE(linhas.contains(br.toString(tipificacao.value(i, 2).toDouble(), 'f', 2)));
    }

    const QString pngs = QDir::tempPath() + QStringLiteral("/settlement_pngs");
    QDir().mkpath(pngs);
    // Pages are counted from 0 but the file names from 1. The pictures are not checked.
    for (int p = 0; p < doc.pageCount(); ++p)
        platform::report::ReportPainter::renderPage(doc, p, 110).save(pngs + QStringLiteral("/romaneio_m_%1.png").arg(p + 1));
}

TEST(EmailAcerto, the_templates_take_the_statement_values_and_an_empty_subject_gets_the_fallback)
{
    ValoresEmail v;
    v.dataAbate = QStringLiteral("02/03/2026");
    v.nomeFantasiaEmpresa = QStringLiteral("Vale");
    v.cidadeEmpresa = QStringLiteral("Campo Grande");
    v.ufEmpresa = QStringLiteral("MS");
    v.pecuarista = QStringLiteral("Ana");
    v.emailComprador = QStringLiteral("c@x");
    v.emailPecuarista = QStringLiteral("a@x;b@x");
    ModeloEmail m;
    // The date stands twice in the subject, so replacing only the first occurrence would fail the
    // check below.
    m.assunto = QStringLiteral("<DATA_ABATE> <DATA_ABATE> <UF_EMPRESA>");
    m.mensagem = QStringLiteral("<NOME_PECUARISTA>, <NOME_FANTASIA_EMPRESA>/<CIDADE_EMPRESA>");
    // std::get throws if the function gives its other kind of result and not an e-mail, and the
    // test then fails at this point.
    auto e = std::get<EmailAcerto>(montaEmailAcerto(m, v));
    EXPECT_EQ(e.assunto, QStringLiteral("02/03/2026 02/03/2026 MS"));
    EXPECT_EQ(e.mensagem, QStringLiteral("Ana, Vale/Campo Grande"));
    // The template has no sender yet, so the buyer's address is used. Once the template gets one,
    // further down, that one wins.
    EXPECT_EQ(e.remetente, QStringLiteral("c@x"));
    // The two recipients stay in one text with the semicolon between them, just as they were
    // given.
    EXPECT_EQ(e.destinatario, QStringLiteral("a@x;b@x"));
    m.remetente = QStringLiteral("processo@x");
    m.assunto.clear();
    // Built again from the changed template: the empty subject gives way to a fixed text.
    e = std::get<EmailAcerto>(montaEmailAcerto(m, v));
    EXPECT_EQ(e.remetente, QStringLiteral("processo@x"));
    EXPECT_EQ(e.assunto, QStringLiteral("Falha envio/estrutura Integração Safe Trace"));
}

} // namespace
