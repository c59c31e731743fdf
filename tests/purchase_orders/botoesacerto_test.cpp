// The lots page's settlement buttons in the order editor, offscreen on the
// demo data: when "Acerto" opens, the settlement list it shows, the lots
// "Imprimir Acerto" hands the statement, and the hidden "Visualizar Tudo"
// item behind an authorised login.
#include "U_OrdemCompra.h"
#include "U_OrdemCompraDetalhe.h"
#include "botoesacerto.h"
#include "lots/abalotes.h"
#include "operatorsession.h"
#include "operatorhelpers.h"

#include "framework/login/tf_loginfaturamento.h"
#include "framework/print/tf_preview.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/textprint/textpreview.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include "purchase_orders/settlement/acerto/U_Acerto.h"
#include "purchase_orders/settlement/guiaicms/guiasicms.h"
#include "purchase_orders/settlement/relatorio/U_OrdemCompraDetalheRelAdiantamento.h"

#include "qtestapp.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QAction>
#include <QLabel>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace purchase_orders;
using platform::db::Session;
using uitest::ScriptedMessages;
using uitest::ScriptedModalRunner;

using ordertest::senhaDe;

namespace {

// Each test drives the detail editor of one settled order, opened by the planner's own change
// button, with scripted steps standing in for the user at each modal dialog. The admin session
// prepares rows and reads them back beside the operator session of the base class. Exceptions
// caught by the slot guard do not fail a test by themselves: they gather in erros, so a test ends
// by expecting that list empty.
class BotoesAcertoEditor : public OperatorSessionTest<BotoesAcertoEditor> {
public:
    static constexpr const char *DatabaseName = "order_editor_settlement";

protected:
    // The order of the steps matters. The application exists before any widget, the error handler
    // is in place before the planner can raise anything, and the database rows are changed before
    // the planner is built and searched, so its table already carries them.
    void SetUp() override
    {
        uitest::ensureApplication();
        OperatorSessionTest::SetUp();
        // The lambda captures this fixture, so it must not outlive the test. The call returns the
        // handler it replaces, which TearDown puts back.
        m_previous = platform::ui::setErrorHandler(
            [this](std::exception_ptr e) { erros << platform::ui::exceptionMessage(e); });
        m_admin = Session::open(s_db->dsn());
        // The settled demo order, slaughtered today, in the state a settlement follows.
        m_ordem = m_admin->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.acerto").toInt();
        m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET data_abate = current_date, situacao = 'AC'"
                      " WHERE id_ordem_compra_gado = $1", {m_ordem});
        // There is no WHERE clause, so every configuration row gets the flag, whichever one the
        // editor reads.
        m_admin->exec("UPDATE xarvo.config_xarvo SET gera_faturamento_ordem_compra = 1");
        m_planner = std::make_unique<TF_OrdemCompra>();
        m_planner->resize(1400, 800);
        m_planner->show();
        m_planner->B_LocalizaClick();
        // The change button takes no order number, so altera() depends on this row staying the
        // current one in the planner's table.
        EXPECT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", m_ordem));
    }
    void TearDown() override
    {
        // The planner goes while the collecting handler is still installed, so an error raised as
        // it closes lands in erros and not in the previous handler. The base class is torn down
        // last, the reverse of SetUp.
        m_planner.reset();
        m_admin.reset();
        platform::ui::setErrorHandler(m_previous);
        OperatorSessionTest::TearDown();
    }
    // Opens the editor on the current order and runs passo on it. The steps in seguintes serve the
    // dialogs opened after it, in order. When passo clicks a button that opens a dialog, the next
    // step runs inside that click, so passo goes on only once that dialog is gone and can then
    // read what it left behind. passo has to close the editor itself, or the click on B_Altera
    // does not return.
    void altera(const std::function<void(TF_OrdemCompraDetalhe &)> &passo,
                const std::vector<ScriptedModalRunner::Step> &seguintes = {})
    {
        ScriptedModalRunner runner;
        // The cast is to a reference, so a dialog of another type throws std::bad_cast instead of
        // being driven as if it were the editor.
        runner.then([&](QDialog &d) { passo(dynamic_cast<TF_OrdemCompraDetalhe &>(d)); });
        for (const auto &s : seguintes)
            runner.then(s);
        m_planner->B_Altera->click();
        // Expectations placed in a step that never ran would pass unnoticed. This check turns a
        // dialog that failed to open into a failure.
        EXPECT_TRUE(runner.allRun());
    }

    std::unique_ptr<Session> m_admin;
    std::unique_ptr<TF_OrdemCompra> m_planner;
    ScriptedMessages m_messages;
    // Messages of the exceptions caught since SetUp, in the order they came.
    QStringList erros;
    int m_ordem = 0;

private:
    platform::ui::ErrorHandler m_previous;
};

// The editor is opened twice, because the button's state is read as the editor comes up: first
// with the demo prices, which leave it enabled, then with the discounts blanked, which must
// disable it.
TEST_F(BotoesAcertoEditor, acerto_opens_by_the_orders_prices_and_settlement_and_lists_the_settlement)
{
    altera(
        [&](TF_OrdemCompraDetalhe &e) {
            ASSERT_TRUE(e.botoesAcerto);
            EXPECT_TRUE(e.botoesAcerto->btnAcerto->isEnabled());
            EXPECT_FALSE(e.botoesAcerto->SpeedButton2->isVisible());
            QWidget *lotes = e.findChild<QWidget *>(QStringLiteral("TabSheet12"));
            ASSERT_TRUE(lotes);
            // The tab widget is found by its content and not by a name: indexOf gives -1 for each
            // one that does not hold the lots page. The page has to be current before the grab, or
            // the picture would show another tab.
            for (QTabWidget *abas : e.findChildren<QTabWidget *>())
                if (abas->indexOf(lotes) >= 0)
                    abas->setCurrentWidget(lotes);
            const QString pasta = QDir::tempPath() + QStringLiteral("/settlement_pngs");
            QDir().mkpath(pasta);
            e.grab().save(pasta + QStringLiteral("/F_OrdemCompraDetalhe_lotes.png"));
            e.botoesAcerto->btnAcerto->click();
            e.close();
        },
        {[&](QDialog &d) {
            auto &lista = dynamic_cast<settlement::TF_Acerto &>(d);
            EXPECT_EQ(lista.FIdOrdemCompraGado, m_ordem);
            EXPECT_EQ(lista.MainTable->recordCount(), 1);
        }});
    // A price without its discount keeps the settlement closed.
    m_admin->exec("UPDATE xarvo_pec.lote_abate_preco SET desconto = NULL WHERE id_lote_abate_preco ="
                  " (SELECT min(p.id_lote_abate_preco) FROM xarvo_pec.lote_abate_preco p JOIN xarvo_pec.lote_abate l"
                  "   ON l.id_lote_abate = p.id_lote_abate WHERE l.id_ordem_compra_gado = $1)", {m_ordem});
    // Widens the blank discount from one price row to the prices of all the order's lots, so none
    // is left with a discount when the editor opens again.
    m_admin->exec("UPDATE xarvo_pec.lote_abate_preco SET desconto = NULL WHERE id_lote_abate IN"
                  " (SELECT id_lote_abate FROM xarvo_pec.lote_abate WHERE id_ordem_compra_gado = $1)", {m_ordem});
    // No further step is given, since a disabled button opens no dialog.
    altera([&](TF_OrdemCompraDetalhe &e) {
        EXPECT_FALSE(e.botoesAcerto->btnAcerto->isEnabled());
        e.close();
    });
    // Zero is a discount that was filled in, unlike NULL, so the order's prices are complete again
    // when the test ends.
    m_admin->exec("UPDATE xarvo_pec.lote_abate_preco SET desconto = 0 WHERE id_lote_abate IN"
                  " (SELECT id_lote_abate FROM xarvo_pec.lote_abate WHERE id_ordem_compra_gado = $1)", {m_ordem});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Follows the choice of lots along its whole path: the editor's own list, the filter flag on the
// report, and the rows of clausula_in that name the lots. The Funrural rate is followed beside it,
// from the producer's row to the label and the two report fields.
TEST_F(BotoesAcertoEditor, imprimir_acerto_hands_the_statement_the_chosen_lots)
{
    const int lote = m_admin->scalar("SELECT min(id_lote_abate) FROM xarvo_pec.lote_abate WHERE id_ordem_compra_gado = $1",
                                     {m_ordem}).toInt();
    // The producer's own Funrural rate, finer than the label shows it.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET funrural_livre = 0 WHERE id_ordem_compra_gado = $1", {m_ordem});
    // The rate belongs to the producer who owns the order, so it is written there. Its four
    // decimals make rounding visible: 1.2345 has to stay whole in v_aliquota_funrural, while the
    // label reads "1,23 %" and design B gets 1.23.
    m_admin->exec("UPDATE xarvo_pec.pecuarista SET destaca_funrural = 1, incidencia_funrural = 'F',"
                  " aliquota_funrural = 1.2345 WHERE id_entidade ="
                  " (SELECT id_entidade_proprietario FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1)",
                  {m_ordem});
    // Both are filled inside the dialogs and compared after altera() returns, when the widgets
    // they came from may be gone.
    QString lista, rotulo;
    altera(
        [&](TF_OrdemCompraDetalhe &e) {
            rotulo = e.abaLotes().lblAliquotaFunrural->text();
            EXPECT_DOUBLE_EQ(e.v_aliquota_funrural, 1.2345);
            e.botoesAcerto->cbxReciboUnico->setChecked(false);
            // The test ticks no lot, so this is the choice the editor starts with. It holds
            // exactly the order's lowest lot, which requires the demo order to offer no second one
            // by default.
            EXPECT_EQ(e.botoesAcerto->lotesEscolhidos(), QList<int>{lote});
            e.botoesAcerto->SpeedButton5->click();
            e.close();
        },
        {[&](QDialog &d) {
            auto &r = dynamic_cast<settlement::TF_OrdemCompraDetalheRelAdiantamento &>(d);
            EXPECT_EQ(r.vORDEM_COMPRA, m_ordem);
            EXPECT_EQ(r.vIMPRIME_RECIBO_UNICO, 0);
            EXPECT_EQ(r.vFILTRA_LOTE_ABATE, 1);
            // Design A takes the rate itself, design B the rate its label shows.
            EXPECT_DOUBLE_EQ(r.v_aliquota_funrural, 1.2345);
            EXPECT_DOUBLE_EQ(r.vALIQUOTA_FUNRURAL_B, 1.23);
            // Read while the statement is open and through the operator's session, the one the
            // editor works on. For a single lot 12 the aggregate gives "12", and with a stray lot
            // 13 it would give "12,13", so comparing with the lone number also catches extra lots.
            lista = m_session->scalar("SELECT string_agg(CAST(numero AS text), ',') FROM xarvo.clausula_in WHERE chave = 1")
                        .toString();
        }});
    EXPECT_EQ(lista, QString::number(lote));
    EXPECT_EQ(rotulo, QStringLiteral("1,23 %"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// One button serves three layouts here, each ending in a preview dialog. The setting is changed
// before the editor is opened, so it holds whether it is read on opening or on the click.
TEST_F(BotoesAcertoEditor, the_ticket_button_previews_layout_h_of_the_current_lot)
{
    // The name is in lower case here and in upper case for M and N, so the choice of layout must
    // not depend on case.
    m_admin->exec("UPDATE xarvo.config_xarvo SET layout_romaneio_ordem_compra = 'layout_h'");
    int paginas = 0;
    QStringList textos;
    altera(
        [&](TF_OrdemCompraDetalhe &e) {
            e.botoesAcerto->SpeedButton3->click();
            e.close();
        },
        {[&](QDialog &d) {
            auto &p = dynamic_cast<framework::TF_Preview &>(d);
            paginas = p.document().pageCount();
            // Only the first page is kept, and only if there is one. With no pages the list stays
            // empty and the checks after altera() report it, instead of an index past the end.
            if (paginas > 0)
                textos = p.document().pages[0].texts();
        }});
    EXPECT_GE(paginas, 1);
    // QStringList::contains compares whole entries, so the heading must be a text element of its
    // own and not part of a longer one.
    EXPECT_TRUE(textos.contains(QStringLiteral("Romaneio de Abate")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Banda Um")));
    // Layout M: the carcasses by species with their arrobas.
    m_admin->exec("UPDATE xarvo.config_xarvo SET layout_romaneio_ordem_compra = 'LAYOUT_M'");
    // Cleared because the variables still hold the results of layout H, which would let the checks
    // for M pass without a preview.
    paginas = 0;
    textos.clear();
    altera(
        [&](TF_OrdemCompraDetalhe &e) {
            e.botoesAcerto->SpeedButton3->click();
            e.close();
        },
        {[&](QDialog &d) {
            auto &p = dynamic_cast<framework::TF_Preview &>(d);
            paginas = p.document().pageCount();
            // The totals come at the end of the ticket and may fall on a later page, so the texts
            // of all pages are gathered.
            for (const auto &pg : p.document().pages)
                textos << pg.texts();
        }});
    m_admin->exec("UPDATE xarvo.config_xarvo SET layout_romaneio_ordem_compra = NULL");
    EXPECT_GE(paginas, 1);
    for (const char *t : {"Romaneio de Abate", "Peso @", "Média por cabeça @:", "Total Geral:", "Condenados", "Total Condenados:"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    // Layout N: the lot's ticket window shows its preview.
    m_admin->exec("UPDATE xarvo.config_xarvo SET layout_romaneio_ordem_compra = 'LAYOUT_N'");
    paginas = 0;
    altera(
        [&](TF_OrdemCompraDetalhe &e) {
            e.botoesAcerto->SpeedButton3->click();
            e.close();
        },
        {[&](QDialog &d) {
            // A pointer cast, unlike the ones above: a dialog of another type leaves paginas at 0,
            // and the count check after altera() fails instead of an exception leaving the step.
            if (auto *p = dynamic_cast<framework::TF_Preview *>(&d))
                paginas = p->document().pageCount();
        }});
    m_admin->exec("UPDATE xarvo.config_xarvo SET layout_romaneio_ordem_compra = NULL");
    EXPECT_GE(paginas, 1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// The text layouts print the current lot through the print dialog and its
// preview, from the lot's carcass list; a lot without weighings prints nothing.
TEST_F(BotoesAcertoEditor, the_ticket_button_prints_the_text_layouts_of_the_current_lot)
{
    // configurado is the stored layout name, null for no setting at all. cabecalho must appear on
    // the first page of the ticket and fim on the last.
    struct Caso {
        const char *configurado;
        const char *cabecalho;
        const char *fim;
    };
    // Seven settings lead to three kinds of ticket. No setting and the unknown name "OUTRO" must
    // give the same heading and ending as K and L, so an unexpected value still prints.
    const Caso casos[] = {{nullptr, "PECUARISTA:", "RESUMO"},           {"layout_k", "PECUARISTA:", "RESUMO"},
                          {"LAYOUT_L", "PECUARISTA:", "RESUMO"},        {"LAYOUT_I", "ROMANEIO DE ABATE", "TOTAL:"},
                          {"LAYOUT_J", "ROMANEIO DE ABATE", "TOTAL:"}, {"LAYOUT_G", "RELATORIO DE PESAGENS", "TOTAL GERAL:"},
                          {"OUTRO", "PECUARISTA:", "RESUMO"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.configurado ? c.configurado : "none");
        // A default QVariant is bound as SQL NULL, which is how the first case clears the setting.
        m_admin->exec("UPDATE xarvo.config_xarvo SET layout_romaneio_ordem_compra = $1",
                      {c.configurado ? QVariant(QString::fromUtf8(c.configurado)) : QVariant()});
        int lote = 0;
        double primeira = 0, ultima = 0;
        QString primeiraPagina, ultimaPagina;
        altera(
            [&](TF_OrdemCompraDetalhe &e) {
                // Taken before the click, because the ticket covers whichever lot is current and
                // the weighing range is later looked up by this id.
                lote = e.Q_LoteAbate().fieldByName("ID_LOTE_ABATE").value().toInt();
                e.botoesAcerto->SpeedButton3->click();
                primeira = e.botoesAcerto->primeira_cabeca;
                ultima = e.botoesAcerto->ultima_cabeca;
                e.close();
            },
            {[](QDialog &d) {
                 EXPECT_EQ(d.objectName(), "TextPrintSetupDialog");
                 // Ticking the box is what brings up the preview, and so the second step.
                 d.findChild<QCheckBox *>("cbVisualizar")->setChecked(true);
                 d.findChild<QPushButton *>("B_Imprimir")->click();
             },
             [&](QDialog &d) {
                 EXPECT_EQ(d.objectName(), "TextPreviewDialog");
                 auto *preview = d.findChild<platform::textprint::TextPreview *>();
                 ASSERT_NE(preview, nullptr);
                 // The preview opens on its first page, and B_Ultima moves it to the last. On a
                 // ticket of one page both texts are the same, and it must hold heading and ending
                 // together.
                 primeiraPagina = preview->pageText();
                 // Gives each case its own picture: LAYOUT_L becomes
                 // romaneio_layout_l_preview.png, and no setting becomes
                 // romaneio_padrao_preview.png.
                 const QString nome = QString::fromUtf8(c.configurado ? c.configurado : "padrao").toLower();
                 EXPECT_TRUE(d.grab().save(QDir::temp().filePath(QStringLiteral("romaneio_%1_preview.png").arg(nome))));
                 preview->findChild<QToolButton *>("B_Ultima")->click();
                 ultimaPagina = preview->pageText();
                 d.findChild<QPushButton *>("B_Sair")->click();
             }});
        EXPECT_TRUE(primeiraPagina.contains(QString::fromUtf8(c.cabecalho))) << primeiraPagina.toStdString();
        EXPECT_TRUE(ultimaPagina.contains(QString::fromUtf8(c.fim))) << ultimaPagina.toStdString();
        // Layout L heads the ticket with the company's name, cut to 30 and centred.
        if (c.configurado && QString::fromUtf8(c.configurado) == "LAYOUT_L") {
            const QString empresa = m_admin->scalar("SELECT substr(e.razao_social, 1, 30) FROM xarvo_fis.empresa e"
                                                    " JOIN xarvo_pec.ordem_compra_gado o ON o.codigo_empresa = e.codigo_empresa"
                                                    " WHERE o.id_ordem_compra_gado = $1", {m_ordem}).toString();
            // section(…, 0, 0) takes the first line, and trimming removes the spaces that centre
            // it, leaving the name as the query cut it.
            EXPECT_EQ(primeiraPagina.section(QLatin1Char('\n'), 0, 0).trimmed(), empresa) << primeiraPagina.toStdString();
        }
        // The ticket covers the lot's weighings, first to last.
        const auto faixa = m_admin->exec("SELECT min(id_carcaca_pesagem), max(id_carcaca_pesagem)"
                                         " FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1", {lote});
        // The editor keeps the weighing ids as doubles. Whole numbers up to 2^53 are exact in that
        // type, so plain equality will do.
        EXPECT_EQ(ultima, faixa.value(0, 1).toDouble());
        // True for the four cases headed "PECUARISTA:". Only for these is the first weighing
        // compared; for I, J and G the test looks at the last one alone. K is compared in upper
        // case because the table above holds it as "layout_k".
        const bool familia = !c.configurado || QString::fromUtf8(c.configurado).toUpper() == "LAYOUT_K"
                             || QString::fromUtf8(c.configurado) == "LAYOUT_L" || QString::fromUtf8(c.configurado) == "OUTRO";
        if (familia) {
            EXPECT_EQ(primeira, faixa.value(0, 0).toDouble());
        }
    }

    // A lot without weighings: the message and no print dialog.
    const int vazio = m_admin->scalar("SELECT max(id_lote_abate) + 1 FROM xarvo_pec.lote_abate").toInt();
    // The id is one above the highest lot, so no weighing refers to it yet.
    m_admin->exec("INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, sequencia, data_abate)"
                  " VALUES ($1, $2, 99, 9, current_date)", {vazio, m_ordem});
    m_admin->exec("UPDATE xarvo.config_xarvo SET layout_romaneio_ordem_compra = 'LAYOUT_K'");
    ScriptedMessages &caixas = m_messages;
    // Queued before the editor opens, because the message box appears in the middle of the click.
    caixas.answer(platform::ui::mrOk);
    altera([&](TF_OrdemCompraDetalhe &e) {
        // Without this move the click would print the editor's current lot, which has weighings.
        ASSERT_TRUE(e.Q_LoteAbate().locate("ID_LOTE_ABATE", vazio));
        e.botoesAcerto->SpeedButton3->click();
        e.close();
    });
    // The row is deleted and the setting cleared before the ASSERT below, which would otherwise
    // leave both behind when it stops the test.
    m_admin->exec("DELETE FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1", {vazio});
    m_admin->exec("UPDATE xarvo.config_xarvo SET layout_romaneio_ordem_compra = NULL");
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Não há dados para impressão do relatório!"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BotoesAcertoEditor, the_icms_guide_tab_lists_the_orders_guides_with_their_invoices)
{
    // The invoice goes in first, because the guide points to it by the sequence number 970001. Its
    // supplier is the order's own producer. The operation code 1101.001 has to come out as CFOP
    // 1101.
    m_admin->exec("INSERT INTO xarvo_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, id_entidade_fornecedor,"
                  " numero_nota, valor_icms, codigo_natureza_operacao, uf)"
                  " SELECT 970001, 1, o.id_entidade_proprietario, '4501', 1234.5, 1101.001, 'MS'"
                  "   FROM xarvo_pec.ordem_compra_gado o WHERE o.id_ordem_compra_gado = $1", {m_ordem});
    m_admin->exec("INSERT INTO xarvo_pec.ordem_compra_guia_rec_icms (id_ordem_compra_guia_rec_icms, id_ordem_compra_gado,"
                  " sequencial_nota_entrada, numero_guia, valor_pagamento, frete, icms_pauta, taxa, aproveitamento)"
                  " VALUES (1, $1, 970001, 'GR-77', 1500, 120.4, 980, 12.5, 1000)", {m_ordem});
    altera([&](TF_OrdemCompraDetalhe &e) {
        ASSERT_TRUE(e.guiasIcms);
        // Nothing is clicked: the guides must already be loaded when the editor opens.
        platform::db::Query &q = e.guiasIcms->Qr_OrdemComprasGuia();
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.fieldByName("Nota Entrada").asString(), QStringLiteral("4501"));
        EXPECT_EQ(q.fieldByName("CFOP").value().toInt(), 1101);
        // The display text follows Brazilian formatting with two decimals, so 1234.5 reads
        // "1.234,50" and 120.4 reads "120,40".
        EXPECT_EQ(q.displayTextAt(0, q.fieldIndex("VALOR_ICMS")), QStringLiteral("1.234,50"));
        EXPECT_EQ(q.displayTextAt(0, q.fieldIndex("FRETE")), QStringLiteral("120,40"));
        e.close();
    });
    m_admin->exec("DELETE FROM xarvo_pec.ordem_compra_guia_rec_icms");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BotoesAcertoEditor, visualizar_tudo_takes_its_shortcut_from_the_company_and_shows_generation_after_a_login)
{
    // A valid text becomes its key sequence. An empty text and one Qt cannot parse both become an
    // empty sequence, which means no shortcut and not an error.
    EXPECT_EQ(BotoesAcerto::atalhoVisualizarTudo(QStringLiteral("Ctrl+Alt+G")), QKeySequence(QStringLiteral("Ctrl+Alt+G")));
    EXPECT_TRUE(BotoesAcerto::atalhoVisualizarTudo(QString()).isEmpty());
    EXPECT_TRUE(BotoesAcerto::atalhoVisualizarTudo(QStringLiteral("Ctrl+Nada+")).isEmpty());
    altera(
        [&](TF_OrdemCompraDetalhe &e) {
            EXPECT_EQ(e.botoesAcerto->Visualizar1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F12")));
            // The item is hidden, yet trigger() still fires it, as its shortcut is meant to.
            EXPECT_FALSE(e.botoesAcerto->Visualizar1->isVisible());
            e.botoesAcerto->Visualizar1->trigger(); // wrong password: nothing changes
            // isHidden() reads the button's own flag. isVisible() would not do here, as it is also
            // false while the button's tab page is not the current one.
            EXPECT_TRUE(e.botoesAcerto->SpeedButton2->isHidden());
            e.botoesAcerto->Visualizar1->trigger();
            EXPECT_FALSE(e.botoesAcerto->SpeedButton2->isHidden());
            e.close();
        },
        {[&](QDialog &d) {
             auto &l = dynamic_cast<framework::TF_LoginFaturamento &>(d);
             // The login opens with the operator's user filled in, so the steps supply only the
             // password. They match the two triggers in order, the wrong password first.
             EXPECT_EQ(l.Edit1->text(), QStringLiteral("COMPRADOR"));
             l.Edit2->setText(QStringLiteral("errada"));
             l.B_OkClick();
         },
         [&](QDialog &d) {
             auto &l = dynamic_cast<framework::TF_LoginFaturamento &>(d);
             l.Edit2->setText(senhaDe(QStringLiteral("comprador")));
             l.B_OkClick();
         }});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

} // namespace
