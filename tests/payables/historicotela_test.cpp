// The payment history of a title from all its sources: bank payments,
// invoice settlements, settlements awaiting approval, reversed payments and
// their reversal entries; and its print.
#include "dbtext.h"
#include "historicopagamento.h"
#include "titulofixture.h"

#include "platform/report/reportpainter.h"
#include "platform/ui/exithandler.h"

#include "caixasdapagina.h"
#include "scriptedmodalrunner.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

using payables::DBText;
using payables::TF_Titulo_Pagar_Detalhe;
using platform::db::Query;

namespace {

// The text of a printed page, written to PDF and read back with pdftotext.
QString impresso(const platform::report::ReportDocument &documento, const char *nome)
{
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/payables"));
    const QString pdf = QDir::tempPath() + QStringLiteral("/payables/historico_pagamento_%1.pdf").arg(QLatin1String(nome));
    QString erro;
    EXPECT_TRUE(platform::report::ReportPainter::writePdf(documento, pdf, &erro)) << erro.toStdString();
    QProcess p;
    // -layout keeps texts that share a printed line on one line of output, which the patterns for
    // "Liquidado" and "Em Aberto" rely on. The last "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // False when pdftotext cannot be started or still runs after 60 seconds; the text returned may
    // then be empty or cut short.
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Compares the payment history tab and its print with payments of several kinds. A test loads a
// title, scripts the edit window and clicks to open it; inside that step it reads Q_Baixa and the
// widgets, and builds the report from the same title, query and resumoImpresso. The report needs
// the open window, so its text goes into a variable outside the step and is searched after the
// window has closed.
class HistoricoTela : public TituloTest<HistoricoTela> {
public:
    static constexpr const char *DatabaseName = "payables_historicotela";
};

TEST_F(HistoricoTela, every_source_shows_and_only_approved_payments_count_as_liquidated)
{
    entra("aprovador");
    const QDate hoje = guardado(QStringLiteral("SELECT current_date")).toDate();
    // Counts from the database's current day: data(-6) is six days ago, written as the history
    // shows it.
    auto data = [&](int dias) { return hoje.addDays(dias).toString(QStringLiteral("dd/MM/yyyy")); };
    QString texto;
    lista->carregaTitulo(4013);
    ASSERT_EQ(titulos().recordCount(), 1);
    uitest::ScriptedModalRunner janela;
    janela.then([&](QDialog &) {
        TF_Titulo_Pagar_Detalhe &e = editor();
        Query &b = e.Q_Baixa();
        QStringList linhas;
        for (b.first(); !b.eof(); b.next()) {
            QStringList l;
            for (const char *c : {"ESTORNO", "SITUACAO", "DATA", "DOCUMENTO", "VALOR_LIQUIDO", "CONCILIADO"})
                l << b.fieldByName(QLatin1String(c)).displayText();
            linhas << l.join(QLatin1Char('|'));
        }
        // The loop ran past the end, and VALOR_LIQUIDADO below is read from the current record, so
        // the query returns to its first row.
        b.first();
        // The list fixes the order too, oldest payment first. ESTORNO is 1 on the reversal entry,
        // and the texts end in a bar because CONCILIADO is empty. These rows give the 300.00
        // checked below: 410,00 - 410,00 + 300,00, with the 200,00 awaiting approval left out.
        EXPECT_EQ(linhas, (QStringList{
                              QStringLiteral("0|Aprovado|%1|(TED) 000470|410,00|").arg(data(-6)),
                              QStringLiteral("1|Aprovado|%1|(EST) 000471|410,00|").arg(data(-5)),
                              QStringLiteral("0|Aprovado|%1|(DEV-NF: 5120)|300,00|").arg(data(-4)),
                              QStringLiteral("0|Aguardando Aprovação|%1|(DUP) FERR-2041|200,00|").arg(data(-1)),
                          }));
        // The reversal nets out; the settlement awaiting approval paid nothing yet.
        EXPECT_EQ(payables::Decimal::fromVariant(b.fieldByName(QStringLiteral("VALOR_LIQUIDADO")).value()).toFixed(2),
                  QStringLiteral("300.00"));
        // The form's own total is held to the same amount as the query's field, so the two cannot
        // drift apart unnoticed.
        EXPECT_EQ(e.ValorBaixadoSemModalidade().toFixed(2), QStringLiteral("300.00"));
        e.PageControl1->setCurrentWidget(e.TabSheet3);
        QDir().mkpath(QDir::tempPath() + QStringLiteral("/payables"));
        EXPECT_TRUE(e.grab().toImage().save(QDir::tempPath() + QStringLiteral("/payables/historico_pagamento.png")));

        texto = impresso(payables::documentoHistoricoPagamento(titulos(), b, e.resumoImpresso()), "4013");
        // Every printed text keeps inside its box, and no two texts of a line meet.
        const auto pagina = payables::documentoHistoricoPagamento(titulos(), b, e.resumoImpresso());
        EXPECT_EQ(xarvo::test::foraDaCaixa(pagina), QStringList());
        EXPECT_EQ(xarvo::test::encostados(pagina, 4), QStringList());
        // The "Liquidado" lines the screen does not show leave the print, the lines below moving up.
        payables::ResumoImpresso soNacional = e.resumoImpresso();
        // Two copies of the summary, with one line switched off in each, so the rest of the print
        // stays as the screen would give it.
        soNacional.mostraEstrangeiro = false;
        payables::ResumoImpresso soEstrangeiro = e.resumoImpresso();
        soEstrangeiro.mostraNacional = false;
        const std::pair<payables::ResumoImpresso, const char *> variantes[] = {
            {soNacional, "Liquidado +300,00\\s*\\n\\s*Em Aberto +610,00"},
            {soEstrangeiro, "Liquidado US\\$ +0,00\\s*\\n\\s*Em Aberto +610,00"},
        };
        for (const auto &[resumo, esperado] : variantes) {
            const QString t = impresso(payables::documentoHistoricoPagamento(titulos(), b, resumo), "4013_parcial");
            EXPECT_TRUE(QRegularExpression(QString::fromUtf8(esperado)).match(t).hasMatch()) << esperado << "\n"
                                                                                             << t.toStdString();
            // The pattern alone would still match if the national line were printed above the
            // foreign one; the count shows that the other line is gone.
            EXPECT_EQ(t.count(QStringLiteral("Liquidado")), 1) << t.toStdString();
        }
        titulos().cancel();
        e.close();
    });
    lista->B_AlteraClick();
    EXPECT_TRUE(janela.allRun());
    for (const char *esperado : {"Histórico Pagamento", "FERR-2041", "(DEV-NF: 5120)", "(EST) 000471", "Conc.", "Usuário",
                                 "FINANCEIRO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Paid in national currency only: the configured foreign currency shows 0,00; the invoice settlement
    // counts against the open value.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                                       "Liquidado +300,00\\s*\\n\\s*Liquidado US\\$ +0,00\\s*\\n\\s*Em Aberto +610,00"))
                    .match(texto)
                    .hasMatch())
        << texto.toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// A title paid in reais and in dollars, and by an invoice settlement: the
// liquidated totals per currency on the tab and on the print, and the open
// value less everything paid.
TEST_F(HistoricoTela, liquidated_totals_per_currency_show_on_the_tab_and_the_print)
{
    auto admin = platform::db::Session::open(s_db->dsn());
    // A title of 2000.00 in currency 1 that gets three payments below. Its open value becomes
    // 2000.00 - 500.00 - 520.00 - 300.00 = 680.00.
    admin->exec(QStringLiteral(
        "INSERT INTO xarvo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,"
        "    sequencial_especie_titulo, origem, numero_titulo, numero_titulo_banco, codigo_fornecedor, data_emissao,"
        "    data_vencimento_original, data_vencimento, valor, codigo_indice, situacao_aprovacao, usuario_criacao,"
        "    modalidade_pagamento)"
        " VALUES (4990, 2, 2, 1, 'D', 'CAMB-77', '.', 9304, current_date - 8, current_date + 10, current_date + 10,"
        "         2000.00, 1, 'N', 'APROVADOR', '00')"));
    admin->exec(QStringLiteral("INSERT INTO xarvo_fin.movimento_bancario (sequencial_movimento_bancario, id_conta_corrente,"
                               " tipo_movimento, documento, data) VALUES (9901, 1, 'TED', '000901', current_date - 3),"
                               " (9902, 1, 'CAM', '000902', current_date - 2)"));
    // The first payment is in the title's own currency and has no rate. The second pays 100.00 in
    // currency 2 at 5.2, so valor_bruto holds 520.00, the amount that counts against the title,
    // while the foreign total shows the 100.00 of valor_liquido.
    admin->exec(QStringLiteral(
        "INSERT INTO xarvo_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario,"
        "    data_pagamento, valor_bruto, valor_liquido, moeda_pagamento, valor_cotacao)"
        " VALUES (9901, 4990, 9901, current_date - 3, 500.00, 500.00, 1, NULL),"
        "        (9902, 4990, 9902, current_date - 2, 520.00, 100.00, 2, 5.2)"));
    admin->exec(QStringLiteral(
        "INSERT INTO xarvo_fin.pagamento_fatura (id_pagamento_fatura, sequencial_titulo_pagar, data_pagamento,"
        "    codigo_tipo_baixa, usuario, data_criacao, valor_bruto, valor_liquido)"
        " VALUES (9901, 4990, current_date - 1, 3, 'FINANCEIRO', current_date - 1 + time '10:00', 300.00, 300.00)"));
    // The database function is asked before the window opens, which confirms the prepared rows
    // separately from the screen. The cast to text makes the comparison cover both decimals.
    EXPECT_EQ(guardado(QStringLiteral("SELECT CAST(xarvo_fin.pkg_titulo_pagar_valor_aberto(4990) AS text)")).toString(),
              QStringLiteral("680.00"));

    entra("aprovador");
    QString texto;
    lista->carregaTitulo(4990);
    ASSERT_EQ(titulos().recordCount(), 1);
    uitest::ScriptedModalRunner janela;
    janela.then([&](QDialog &) {
        TF_Titulo_Pagar_Detalhe &e = editor();
        e.PageControl1->setCurrentWidget(e.TabSheet3);
        // Label, its value and whether both show.
        const std::tuple<QLabel *, DBText *, const char *, const char *, bool> linhas[] = {
            {e.LbNacional, e.DBText22, "Liquidado", "800,00", true},
            {e.LbEstrangeira1, e.DBTextLiquidado1, "Liquidado US$", "100,00", true},
            {e.LbEstrangeira2, e.DBTextLiquidado2, "Liquidado", "0,00", false},
        };
        // The national 800,00 is 500.00 by bank plus 300.00 by invoice settlement; the dollar line
        // shows the 100.00 paid. The title has payments in one foreign currency, so the third pair
        // stays hidden, and its legend serves just the failure message.
        for (const auto &[rotulo, valor, legenda, total, mostra] : linhas) {
            // isVisibleTo asks whether the widget would show once TabSheet3 does, so the answer
            // does not depend on the state of the window around it.
            EXPECT_EQ(rotulo->isVisibleTo(e.TabSheet3), mostra) << legenda;
            EXPECT_EQ(valor->isVisibleTo(e.TabSheet3), mostra) << legenda;
            if (mostra) {
                EXPECT_EQ(rotulo->text(), QString::fromUtf8(legenda));
                EXPECT_EQ(valor->text(), QString::fromUtf8(total)) << legenda;
            }
        }
        EXPECT_EQ(e.DBText11->text(), QStringLiteral("680,00"));
        QDir().mkpath(QDir::tempPath() + QStringLiteral("/payables"));
        EXPECT_TRUE(e.grab().toImage().save(QDir::tempPath() + QStringLiteral("/payables/historico_moedas.png")));

        const auto pagina = payables::documentoHistoricoPagamento(titulos(), e.Q_Baixa(), e.resumoImpresso());
        EXPECT_EQ(xarvo::test::foraDaCaixa(pagina), QStringList());
        EXPECT_EQ(xarvo::test::encostados(pagina, 4), QStringList());
        texto = impresso(pagina, "4990");
        titulos().cancel();
        e.close();
    });
    lista->B_AlteraClick();
    EXPECT_TRUE(janela.allRun());
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                                       "Liquidado +800,00\\s*\\n\\s*Liquidado US\\$ +100,00\\s*\\n\\s*Em Aberto +680,00"))
                    .match(texto)
                    .hasMatch())
        << texto.toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // Payments go before the bank movements and the title they refer to. Deleting by the keys
    // inserted above leaves other rows as they were.
    for (const char *limpa : {"DELETE FROM xarvo_fin.pagamento_fatura WHERE sequencial_titulo_pagar = 4990",
                              "DELETE FROM xarvo_fin.pagamento_titulo WHERE sequencial_titulo_pagar = 4990",
                              "DELETE FROM xarvo_fin.movimento_bancario WHERE sequencial_movimento_bancario IN (9901, 9902)",
                              "DELETE FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar = 4990"})
        admin->exec(QString::fromUtf8(limpa));
}

// The summary panels under the payment history, left to right: the legend,
// the national values and, for a title in a foreign currency, its rates and
// the foreign values; with one, two and three currencies, every caption and
// value readable in full.
TEST_F(HistoricoTela, the_summary_panels_follow_the_title_currency)
{
    auto admin = platform::db::Session::open(s_db->dsn());
    // One script with three statements: titles, bank movements, then the payments that point to
    // both. Title 4991 is paid in its own currency 2. Title 4992 is paid in 2 and also in 3, so it
    // needs one more "Liquidado" line.
    admin->execScript(QStringLiteral(
        "INSERT INTO xarvo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,"
        "    sequencial_especie_titulo, origem, numero_titulo, numero_titulo_banco, codigo_fornecedor, data_emissao,"
        "    data_vencimento_original, data_vencimento, valor, codigo_indice, situacao_aprovacao, usuario_criacao,"
        "    modalidade_pagamento)"
        " VALUES (4991, 2, 2, 1, 'D', 'IMP-301', '.', 9304, current_date - 8, current_date + 10, current_date + 10,"
        "         1000.00, 2, 'N', 'APROVADOR', '00'),"
        "        (4992, 2, 2, 1, 'D', 'IMP-302', '.', 9304, current_date - 8, current_date + 10, current_date + 10,"
        "         3000.00, 2, 'N', 'APROVADOR', '00');"
        "INSERT INTO xarvo_fin.movimento_bancario (sequencial_movimento_bancario, id_conta_corrente, tipo_movimento,"
        "    documento, data) VALUES (9911, 1, 'CAM', '000911', current_date - 3), (9912, 1, 'CAM', '000912', current_date - 2),"
        "    (9913, 1, 'CAM', '000913', current_date - 1);"
        "INSERT INTO xarvo_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, sequencial_movimento_bancario,"
        "    data_pagamento, valor_bruto, valor_liquido, moeda_pagamento, valor_cotacao)"
        " VALUES (9911, 4991, 9911, current_date - 3, 400.00, 400.00, 2, 5.15),"
        "        (9912, 4992, 9912, current_date - 2, 500.00, 500.00, 2, 5.15),"
        "        (9913, 4992, 9913, current_date - 1, 320.00, 300.00, 3, 5.50)"));
    struct Caso {
        int titulo;
        const char *nome;
        bool estrangeira;
        QStringList liquidados;  // the "Liquidado" captions shown
    };
    // Title 4013 is in national currency and still has a "Liquidado US$" caption, because the
    // lines per currency stand in the national panel. estrangeira is about the two other panels,
    // pCotacao and pMoedaEstrangeira.
    const Caso casos[] = {
        {4013, "uma_moeda", false, {QStringLiteral("Liquidado"), QStringLiteral("Liquidado US$")}},
        {4991, "duas_moedas", true, {QStringLiteral("Liquidado"), QStringLiteral("Liquidado US$")}},
        {4992, "tres_moedas", true,
         {QStringLiteral("Liquidado"), QStringLiteral("Liquidado US$"), QStringLiteral("Liquidado €")}},
    };
    entra("aprovador");
    for (const auto &c : casos) {
        lista->carregaTitulo(c.titulo);
        ASSERT_EQ(titulos().recordCount(), 1) << c.nome;
        uitest::ScriptedModalRunner janela;
        janela.then([&](QDialog &) {
            TF_Titulo_Pagar_Detalhe &e = editor();
            e.PageControl1->setCurrentWidget(e.TabSheet3);
            // A fixed size gives the width limits below something to be measured against.
            e.resize(1000, 640);
            // Layout work caused by the resize may still wait in the event queue; it has to be
            // done before positions and widths are read.
            QApplication::processEvents();
            EXPECT_TRUE(e.pLegenda->isVisible()) << c.nome;
            EXPECT_TRUE(e.pMoedaNacional->isVisible()) << c.nome;
            EXPECT_EQ(e.pCotacao->isVisible(), c.estrangeira) << c.nome;
            EXPECT_EQ(e.pMoedaEstrangeira->isVisible(), c.estrangeira) << c.nome;
            // With the rates and foreign values hidden, the national panel has to take up more
            // room: at least 608 pixels instead of 409.
            EXPECT_GE(e.pMoedaNacional->width(), c.estrangeira ? 409 : 608) << c.nome;
            // Left to right, side by side, inside the tab.
            QList<QWidget *> visiveis;
            // Listed in the order expected from left to right. Hidden panels are left out, so
            // neighbours in visiveis are neighbours on the screen.
            for (QWidget *p : std::initializer_list<QWidget *>{e.pLegenda, e.pMoedaNacional, e.pCotacao,
                                                               e.pMoedaEstrangeira})
                if (p->isVisible())
                    visiveis << p;
            // QRect::right() is x + width - 1. A panel at 0 that is 100 wide ends at 99, so the
            // next one passes at 100 and fails at 98, where the two would overlap.
            for (int i = 1; i < visiveis.size(); ++i)
                EXPECT_GE(visiveis[i]->x(), visiveis[i - 1]->geometry().right()) << c.nome << " " << i;
            EXPECT_LE(visiveis.last()->geometry().right(), e.TabSheet3->width()) << c.nome;
            // Every caption and value shows in full.
            QStringList liquidados;
            for (QWidget *p : visiveis)
                for (QLabel *l : p->findChildren<QLabel *>()) {
                    if (!l->isVisible())
                        continue;
                    // Measured in the label's own font: a caption wider than its label would be
                    // cut off.
                    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width())
                        << c.nome << " " << l->text().toStdString();
                    // Captions are taken from the national panel, in the order findChildren walks
                    // the child objects and not by their place on the screen; the expected lists
                    // follow that order.
                    if (l->text().startsWith(QStringLiteral("Liquidado")) && p == e.pMoedaNacional)
                        liquidados << l->text();
                }
            for (QWidget *p : visiveis)
                for (DBText *t : p->findChildren<DBText *>()) {
                    if (t->isVisible()) {
                        // Values have to leave 4 pixels of the contents rectangle free: in one 60
                        // wide, the text may take up 56.
                        EXPECT_LE(t->fontMetrics().horizontalAdvance(t->text()), t->contentsRect().width() - 4)
                            << c.nome << " " << t->objectName().toStdString() << " " << t->text().toStdString();
                    }
                }
            EXPECT_EQ(liquidados, c.liquidados) << c.nome;
            QDir().mkpath(QDir::tempPath() + QStringLiteral("/payables"));
            EXPECT_TRUE(e.TabSheet3->grab().toImage().save(
                QDir::tempPath() + QStringLiteral("/payables/resumo_%1.png").arg(QLatin1String(c.nome))));
            // Changing the title's currency rearranges them.
            if (!c.estrangeira) {
                // Setting the field from code moves no focus, so the exit handler of DBEdit4 is
                // run by hand, as leaving the field would do. The open record of title 4013 then
                // has currency 2, and both hidden panels have to appear.
                titulos().edit();
                titulos().fieldByName(QStringLiteral("CODIGO_INDICE")).setValue(2);
                platform::ui::ExitHandler::of(e.DBEdit4)->run();
                EXPECT_TRUE(e.pCotacao->isVisibleTo(e.TabSheet3));
                EXPECT_TRUE(e.pMoedaEstrangeira->isVisibleTo(e.TabSheet3));
            }
            // For title 4013 this also drops the currency change made above, so its row keeps the
            // national currency.
            titulos().cancel();
            e.close();
        });
        lista->B_AlteraClick();
        EXPECT_TRUE(janela.allRun()) << c.nome;
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // Removes the inserted rows by key, payments before what they refer to; title 4013 is not one
    // of them and stays.
    admin->execScript(QStringLiteral(
        "DELETE FROM xarvo_fin.pagamento_titulo WHERE sequencial_titulo_pagar IN (4991, 4992);"
        "DELETE FROM xarvo_fin.movimento_bancario WHERE sequencial_movimento_bancario IN (9911, 9912, 9913);"
        "DELETE FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar IN (4991, 4992)"));
}

} // namespace
