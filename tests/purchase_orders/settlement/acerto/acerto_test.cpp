// The settlement windows against the database: the list of an order's
// settlements, the detail showing the settlement read-only and its payment
// lines added, changed and refused through the line editor.
#include "purchase_orders/settlement/acerto/U_Acerto.h"

#include "framework/database.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/slotguard.h"

#include "qtestapp.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"
#include "suitedatabase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace purchase_orders::settlement;
using platform::db::Query;

namespace {

// The windows work through m_session under an ordinary user's role, while settings and results go
// through separate admin connections. Exceptions that reach the error handler are collected in
// erros, which a test has to check itself.
class Acerto : public uitest::SuiteDatabaseTest<Acerto> {
public:
    static constexpr const char *DatabaseName = "settlement_acerto";

    void SetUp() override
    {
        uitest::ensureApplication();
        m_session = platform::db::Session::open(s_db->dsn("comprador"));
        // From here on the session has the rights of xarvo_user, so a window that needs more than
        // that role is granted fails in these tests.
        m_session->exec(QStringLiteral("SET ROLE xarvo_user"));
        // The framework gets a plain pointer; the fixture keeps ownership and has to keep the
        // session alive as long as windows use it.
        framework::setDataBase(m_session.get());
        // The handler captures this fixture, so TearDown has to put the previous one back before
        // the fixture goes away.
        m_previous = platform::ui::setErrorHandler(
            [this](std::exception_ptr e) { erros << platform::ui::exceptionMessage(e); });
        auto s = admin();
        // The two minimums are read separately, so the tests rely on the lowest order being the
        // one that owns the lowest settlement.
        m_ordem = s->scalar(QStringLiteral("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.acerto")).toDouble();
        m_acerto = s->scalar(QStringLiteral("SELECT min(id_acerto) FROM xarvo_pec.acerto")).toInt();
    }
    void TearDown() override
    {
        platform::ui::setErrorHandler(m_previous);
        // Cleared before the session is destroyed, so that the framework is not left pointing at a
        // dead session.
        framework::setDataBase(nullptr);
        m_session.reset();
    }
    // Opens a new connection at each call. A check made through it sees what the windows have
    // committed, not what is still pending in their own session.
    static std::unique_ptr<platform::db::Session> admin() { return platform::db::Session::open(s_db->dsn()); }
    // Setting the text changes just the widget; the commit carries it into the bound field.
    // Neither runs the form's exit handler, so tests call DBEdit1Exit and its like themselves when
    // they need what it fills in.
    static void escreve(QLineEdit *e, const QString &texto)
    {
        e->setText(texto);
        platform::ui::DataLink::of(e)->commit();
    }
    QVariant guardado(const QString &sql, const QVariantList &p = {}) { return admin()->scalar(sql, p); }
    int linhas() { return guardado(QStringLiteral("SELECT count(*) FROM xarvo_pec.acerto_forma_pagamento WHERE id_acerto = $1"), {m_acerto}).toInt(); }
    // The pictures are for looking at: a failed save does not fail the test.
    void salvaPng(QWidget &w, const QString &nome)
    {
        const QString dir = QDir::tempPath() + QStringLiteral("/settlement_pngs");
        QDir().mkpath(dir);
        w.grab().save(dir + QLatin1Char('/') + nome);
    }

    // Titles of the grid's columns too narrow for their title or their rows' texts.
    static QStringList cortadas(const platform::ui::QueryGrid &g)
    {
        QStringList nomes;
        for (int c = 0; c < g.model()->columnCount(); ++c) {
            if (g.isColumnHidden(c))
                continue;
            // The width a column needs is the largest of its title and its cells. With a title of
            // 80 and a widest cell of 120, a column of 100 is reported. Hidden columns are passed
            // over.
            int largura = g.horizontalHeader()->sectionSizeHint(c);
            for (int r = 0; r < g.model()->rowCount(); ++r)
                largura = std::max(largura, g.sizeHintForIndex(g.model()->index(r, c)).width());
            if (g.columnWidth(c) < largura)
                nomes << g.model()->headerData(c, Qt::Horizontal).toString();
        }
        return nomes;
    }

    std::unique_ptr<platform::db::Session> m_session;
    // Messages of exceptions caught by the error handler, in the order they arrived.
    QStringList erros;
    double m_ordem = 0;
    int m_acerto = 0;

private:
    platform::ui::ErrorHandler m_previous;
};

TEST_F(Acerto, the_list_shows_the_orders_settlement_and_the_detail_its_payment_lines_read_only)
{
    TF_Acerto lista;
    lista.FIdOrdemCompraGado = m_ordem;
    lista.show();
    ASSERT_TRUE(lista.MainTable->isActive());
    ASSERT_EQ(lista.MainTable->recordCount(), 1);
    EXPECT_FALSE(lista.B_Novo->isVisible());
    EXPECT_FALSE(lista.B_Exclui->isVisible());
    EXPECT_EQ(lista.Q_Parametros->fieldByName(QStringLiteral("LAYOUT_ACERTO")).asString(), QStringLiteral("B"));
    EXPECT_TRUE(cortadas(*lista.DBGrid1).isEmpty()) << cortadas(*lista.DBGrid1).join(QLatin1Char(',')).toStdString();
    salvaPng(lista, QStringLiteral("F_Acerto.png"));

    uitest::ScriptedModalRunner janelas;
    // Steps are queued before the click that opens the window, because B_Altera's click returns
    // only after the modal detail has closed. The dialog passed in is not needed, as the list
    // holds the detail in F_AcertoDetalhe.
    janelas.then([&](QDialog &) {
        TF_AcertoDetalhe &d = *lista.F_AcertoDetalhe;
        EXPECT_EQ(d.Q_FormaPagamento().recordCount(), 2);
        for (QLineEdit *e : {d.DBEdit1, d.DBEdit2, d.DBEdit3, d.DBEdit4, d.DBEdit5, d.DBEdit_DataIcms,
                             d.DBEdit_CidadeIcms, d.DBEdit_EspecieIcms, d.DBEdit_SerieIcms})
            EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        EXPECT_TRUE(d.DBMemo1->isReadOnly());
        EXPECT_EQ(d.DBEdit_CidadeIcms->text(), QStringLiteral("Campo Grande"));
        EXPECT_EQ(d.DBMemo1->toPlainText(), QStringLiteral("NFP 1201, 1202"));
        // The settlement comes from billing: the detail starts none.
        EXPECT_FALSE(d.B_Novo->isVisible());
        EXPECT_FALSE(d.Novo1->isVisible());
        EXPECT_TRUE(cortadas(*d.DBGrid2).isEmpty()) << cortadas(*d.DBGrid2).join(QLatin1Char(',')).toStdString();
        d.resize(760, 600);
        salvaPng(d, QStringLiteral("F_AcertoDetalhe.png"));
        // Ends the modal loop; without it the click on B_Altera would not return.
        d.close();
    });
    lista.B_Altera->click();
    EXPECT_TRUE(janelas.allRun());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Acerto, a_new_payment_line_takes_its_key_settlement_situation_due_date_commitment_and_value)
{
    const int antes = linhas();
    // Reading last_value does not use up a key, as nextval would. The prediction holds if the
    // sequence has been used before, steps by one and nobody else draws from it in between.
    const int proximo = guardado(QStringLiteral("SELECT last_value + 1 FROM xarvo_pec.sq_acerto_forma_pagamento")).toInt();
    const double liquido = guardado(QStringLiteral("SELECT valor_liquido FROM xarvo_pec.acerto WHERE id_acerto = $1"), {m_acerto}).toDouble();
    TF_Acerto lista;
    lista.FIdOrdemCompraGado = m_ordem;
    lista.show();
    uitest::ScriptedModalRunner janelas;
    // This click opens the line editor on top of the detail, so the second step runs while the
    // first is still waiting inside it.
    janelas.then([&](QDialog &) { lista.F_AcertoDetalhe->SpeedButton1->click(); });
    janelas.then([&](QDialog &dlg) {
        auto &item = static_cast<TF_AcertoDetalheItem &>(dlg);
        EXPECT_EQ(item.lblEmpenho->text(), QStringLiteral("Empenho"));
        escreve(item.DBEdit1, QStringLiteral("3")); // 30 days: the term commitment
        // The exit handler is called directly because the focus never moves in the test. For form
        // 3 it locks the due date and fills in the description and commitment 11.
        item.DBEdit1Exit();
        EXPECT_FALSE(item.DBDateEdit1->isEnabled());
        EXPECT_EQ(item.DBText1->text(), QStringLiteral("30 dias do abate"));
        EXPECT_EQ(item.DBEdit2->text(), QStringLiteral("11"));
        item.DBLookupComboBox1->setCurrentIndex(item.DBLookupComboBox1->findText(QStringLiteral("DUP")));
        platform::ui::DataLink::of(item.DBLookupComboBox1)->commit();
        escreve(item.DBEdit3, QStringLiteral("25"));
        // Leaving the percentage works out the value, which is compared with the settlement's net
        // value at the end.
        item.DBEdit3Exit();
        item.resize(560, 300);
        salvaPng(item, QStringLiteral("F_AcertoDetalheItem.png"));
        item.B_Grava->click();
    });
    lista.B_Altera->click();
    EXPECT_TRUE(janelas.allRun());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(linhas(), antes + 1);
    // Joining the columns gives one text to compare. In SQL a NULL in any of them makes the whole
    // text NULL, so a field left unfilled also fails the comparison. The last part is the number
    // of days from today to the due date.
    const QString linha = guardado(
        QStringLiteral("SELECT id_acerto || '/' || situacao_pagamento || '/' || codigo_forma_pagamento || '/' ||"
                       "       codigo_empenho || '/' || valor || '/' || (CAST(data AS date) - CURRENT_DATE)"
                       "  FROM xarvo_pec.acerto_forma_pagamento WHERE id_acerto_forma_pagamento = $1"),
        {proximo}).toString();
    // Multiplying by 25 gives the share directly in cents, rounded before the division: 1234.56 ×
    // 25 = 30864, or 308.64.
    const QString valor = QString::number(qRound64(liquido * 25) / 100.0, 'f', 2);
    EXPECT_EQ(linha, QStringLiteral("%1/C/3/11/%2/30").arg(m_acerto).arg(valor));
}

TEST_F(Acerto, refused_commitments_leave_the_lines_as_they_were)
{
    auto s = admin();
    // Active again at the end of the test, because a later test saves a line with commitment 20.
    s->exec(QStringLiteral("UPDATE xarvo_ger.empenho SET ativo = 0 WHERE codigo_empenho = 20"));
    const int antes = linhas();
    TF_Acerto lista;
    lista.FIdOrdemCompraGado = m_ordem;
    lista.show();
    uitest::ScriptedMessages caixas;
    caixas.answer(platform::ui::mrOk).answer(platform::ui::mrOk).answer(platform::ui::mrOk);
    uitest::ScriptedModalRunner janelas;
    janelas.then([&](QDialog &) { lista.F_AcertoDetalhe->SpeedButton1->click(); });
    janelas.then([&](QDialog &dlg) {
        auto &item = static_cast<TF_AcertoDetalheItem &>(dlg);
        escreve(item.DBEdit1, QStringLiteral("1"));
        item.DBEdit1Exit();
        // Takes the first species in the list, so that the line is not refused for lacking one.
        item.DBLookupComboBox1->setCurrentIndex(0);
        platform::ui::DataLink::of(item.DBLookupComboBox1)->commit();
        // An inactive commitment is refused when the field is left.
        escreve(item.DBEdit2, QStringLiteral("20"));
        // Called directly, so the Abort reaches the test. The message has been shown by then, and
        // the exception stops the rest of the exit.
        EXPECT_THROW(item.DBEdit2Exit(), platform::ui::Abort);
        // Under the unified chart, a commitment that is no account of the
        // company is refused when the line is posted.
        escreve(item.DBEdit2, QStringLiteral("10"));
        EXPECT_NO_THROW(item.DBEdit2Exit());
        // Switched on only after the field was left, so that the refusal has to come from posting:
        // the exit itself accepts commitment 10 just before.
        item.plano_contas_unificado = 1;
        item.B_Grava->click();
        EXPECT_TRUE(item.isVisible());
        item.plano_contas_unificado = 0;
        // Drops the pending line before the editor closes, so nothing of it is left to be saved.
        item.Cancela();
        item.close();
    });
    lista.B_Altera->click();
    EXPECT_TRUE(janelas.allRun());
    // ASSERT, because the next lines index into the list of messages.
    ASSERT_GE(caixas.shown().size(), 2u);
    EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Empenho Desativado!!"));
    EXPECT_TRUE(caixas.shown()[1].text.startsWith(QStringLiteral("Conta Contábil inválida")));
    EXPECT_EQ(linhas(), antes);
    s->exec(QStringLiteral("UPDATE xarvo_ger.empenho SET ativo = 1 WHERE codigo_empenho = 20"));
}

TEST_F(Acerto, a_payment_line_lacking_a_required_field_is_refused_in_words_and_saves_once_completed)
{
    using Item = TF_AcertoDetalheItem;
    // These three helpers enter a field as a user would. The ones for form and commitment also run
    // the exit handler, which may fill other fields.
    const auto especie = [](Item &item, const char *codigo) {
        item.DBLookupComboBox1->setCurrentIndex(item.DBLookupComboBox1->findText(QString::fromUtf8(codigo)));
        platform::ui::DataLink::of(item.DBLookupComboBox1)->commit();
    };
    const auto forma = [](Item &item, const char *codigo) {
        escreve(item.DBEdit1, QString::fromUtf8(codigo));
        item.DBEdit1Exit();
    };
    const auto empenho = [](Item &item, const char *codigo) {
        escreve(item.DBEdit2, QString::fromUtf8(codigo));
        item.DBEdit2Exit();
    };
    // One row per missing field: how the line is filled, the refusal expected, and what completes
    // it. In the first case commitment 10 is typed but 11 is saved, because entering form 3
    // afterwards brings its own commitment. The case with the cleared commitment skips the exit
    // handler, so the empty field is first met when saving.
    const struct {
        const char *caso;
        bool semEmpenhoAVista; // the cash commitment setting left empty
        // Goes into the editor's plano_contas_unificado; with 1 the same empty field is refused as
        // an account instead of a commitment.
        int planoUnificado;
        std::function<void(Item &)> preenche;
        const char *mensagem;
        std::function<QWidget *(Item &)> campo; // the field the refusal focuses
        std::function<void(Item &)> completa;
        const char *gravada; // form/species/commitment/percentage of the saved line
    } casos[] = {
        {"no payment form", false, 0,
         [&](Item &i) { especie(i, "DUP"); empenho(i, "10"); },
         "Informe a Forma de Pagamento!", [](Item &i) -> QWidget * { return i.DBEdit1; },
         [&](Item &i) { forma(i, "3"); }, "3/DUP/11/10.0000"},
        {"no title species", false, 0,
         [&](Item &i) { forma(i, "1"); },
         "Informe a Espécie do Título!", [](Item &i) -> QWidget * { return i.DBLookupComboBox1; },
         [&](Item &i) { especie(i, "DUP"); }, "1/DUP/10/10.0000"},
        {"cash commitment setting empty", true, 0,
         [&](Item &i) { forma(i, "1"); especie(i, "DUP"); },
         "Informe o Empenho!", [](Item &i) -> QWidget * { return i.DBEdit2; },
         [&](Item &i) { empenho(i, "20"); }, "1/DUP/20/10.0000"},
        {"commitment cleared", false, 0,
         [&](Item &i) { forma(i, "3"); especie(i, "DUP"); escreve(i.DBEdit2, QString()); },
         "Informe o Empenho!", [](Item &i) -> QWidget * { return i.DBEdit2; },
         [&](Item &i) { empenho(i, "10"); }, "3/DUP/10/10.0000"},
        {"no account under the unified chart", true, 1,
         [&](Item &i) { forma(i, "1"); especie(i, "DUP"); },
         "Informe a Conta Contábil!", [](Item &i) -> QWidget * { return i.DBEdit2; },
         [&](Item &i) { empenho(i, "50"); }, "1/DUP/50/10.0000"},
    };
    auto s = admin();
    // Kept to be put back after the last case, since the cases overwrite this setting.
    const QVariant aVista = s->scalar(QStringLiteral("SELECT empenho_a_vista FROM xarvo.config_xarvo"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Written before the windows are created, so that they meet the case's setting; an invalid
        // QVariant stores NULL.
        s->exec(QStringLiteral("UPDATE xarvo.config_xarvo SET empenho_a_vista = $1"),
                {c.semEmpenhoAVista ? QVariant() : aVista});
        // Keys above this one belong to the line the case saves, which is how it is found and
        // deleted below. COALESCE covers an empty table.
        const int ultima = guardado(QStringLiteral("SELECT COALESCE(max(id_acerto_forma_pagamento), 0)"
                                                   "  FROM xarvo_pec.acerto_forma_pagamento")).toInt();
        const int antes = linhas();
        TF_Acerto lista;
        lista.FIdOrdemCompraGado = m_ordem;
        lista.show();
        uitest::ScriptedModalRunner janelas;
        QStringList antesDaRecusa, depoisDaRecusa;
        QString mensagem;
        // These start with values a correct run does not leave behind, so a step that never ran
        // shows up in the checks after the click.
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        bool sobreOEditor = false;
        int gravadasNaRecusa = -1;
        // Taken before and after the refusal to show that no entry was lost or altered by it.
        const auto entradas = [](Item &i) {
            return QStringList{i.DBEdit1->text(), i.DBLookupComboBox1->currentText(), i.DBEdit3->text(),
                               i.DBEdit4->text(), i.DBEdit2->text()};
        };
        janelas.then([&](QDialog &) { lista.F_AcertoDetalhe->SpeedButton1->click(); });
        janelas.then([&](QDialog &dlg) {
            auto &item = static_cast<Item &>(dlg);
            // Set before the fields are filled, because filling them already runs exit handlers.
            item.plano_contas_unificado = c.planoUnificado;
            c.preenche(item);
            escreve(item.DBEdit3, QStringLiteral("10"));
            item.DBEdit3Exit();
            antesDaRecusa = entradas(item);
            item.B_Grava->click();
            // Refused: the editor stays open with every entry, nothing written.
            EXPECT_TRUE(item.isVisible());
            depoisDaRecusa = entradas(item);
            // Counted over another connection at the moment of refusal; after the second save it
            // would be too late to tell whether the refused line had been written.
            gravadasNaRecusa = linhas();
            // focusWidget() names the child that holds the focus within this window, so the check
            // does not depend on the window being active on the desktop.
            EXPECT_EQ(item.focusWidget(), c.campo(item));
            item.resize(560, 300);
            // c refers to the array element itself, so the subtraction gives the case's index, 0
            // for the first, and each case keeps its own picture.
            salvaPng(item, QStringLiteral("F_AcertoDetalheItem_recusado_%1.png").arg(&c - casos));
            // Completed, the same line saves.
            c.completa(item);
            item.B_Grava->click();
            EXPECT_FALSE(item.isVisible());
        });
        // The refusal, as the user sees it.
        janelas.then([&](QDialog &dlg) {
            auto &caixa = dynamic_cast<QMessageBox &>(dlg);
            mensagem = caixa.text();
            icone = caixa.icon();
            // The box has to belong to the line editor, so that it opens above it and not above
            // the detail or the list.
            sobreOEditor = qobject_cast<Item *>(caixa.parentWidget()) != nullptr;
            salvaPng(caixa, QStringLiteral("F_AcertoDetalheItem_recusa_%1.png").arg(&c - casos));
            // Closes the box, which lets the first click on B_Grava return and the step before go
            // on.
            caixa.accept();
        });
        lista.B_Altera->click();
        EXPECT_TRUE(janelas.allRun());
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(icone, QMessageBox::Warning);
        EXPECT_TRUE(sobreOEditor);
        EXPECT_EQ(depoisDaRecusa, antesDaRecusa);
        EXPECT_EQ(gravadasNaRecusa, antes);
        EXPECT_EQ(linhas(), antes + 1);
        EXPECT_EQ(guardado(QStringLiteral("SELECT af.codigo_forma_pagamento || '/' || et.codigo_especie || '/' ||"
                                          "       af.codigo_empenho || '/' || af.percentagem"
                                          "  FROM xarvo_pec.acerto_forma_pagamento af"
                                          "  JOIN xarvo_fin.especie_titulo et USING (sequencial_especie_titulo)"
                                          " WHERE af.id_acerto = $1 AND af.id_acerto_forma_pagamento > $2"),
                           {m_acerto, ultima}).toString(),
                  QString::fromUtf8(c.gravada));
        // The next case must find the same lines as this one did.
        s->exec(QStringLiteral("DELETE FROM xarvo_pec.acerto_forma_pagamento WHERE id_acerto_forma_pagamento > $1"),
                {ultima});
    }
    s->exec(QStringLiteral("UPDATE xarvo.config_xarvo SET empenho_a_vista = $1"), {aVista});
}

TEST_F(Acerto, form_99_keeps_a_typed_due_date_and_a_typed_value_survives_the_percentage)
{
    auto s = admin();
    // Days are 0, so a due date worked out from the form would be today. An existing form 99 is
    // left as it is.
    s->exec(QStringLiteral("INSERT INTO xarvo_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias, tipo)"
                           " VALUES (99, 'Data informada', 0, 'PR') ON CONFLICT DO NOTHING"));
    const int id = s->scalar(QStringLiteral("SELECT min(id_acerto_forma_pagamento) FROM xarvo_pec.acerto_forma_pagamento"
                                            " WHERE id_acerto = $1"), {m_acerto}).toInt();
    // Differs from today, so a date overwritten by the form's term would be noticed.
    const QDate escolhida = QDate::currentDate().addDays(17);
    TF_Acerto lista;
    lista.FIdOrdemCompraGado = m_ordem;
    lista.show();
    uitest::ScriptedModalRunner janelas;
    janelas.then([&](QDialog &) {
        TF_AcertoDetalhe &d = *lista.F_AcertoDetalhe;
        // Places the detail on the line to edit before its editor is opened. ASSERT leaves just
        // this step, not the whole test.
        ASSERT_TRUE(d.Q_FormaPagamento().locate(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO"), id));
        d.SpeedButton5->click();
    });
    janelas.then([&](QDialog &dlg) {
        auto &item = static_cast<TF_AcertoDetalheItem &>(dlg);
        EXPECT_FALSE(item.DBDateEdit1->isEnabled()); // form 1 locks the date
        escreve(item.DBEdit1, QStringLiteral("99"));
        item.DBEdit1Exit();
        EXPECT_TRUE(item.DBDateEdit1->isEnabled());
        item.DBDateEdit1->setDate(escolhida);
        platform::ui::DataLink::of(item.DBDateEdit1)->commit();
        escreve(item.DBEdit4, QStringLiteral("123,45"));
        // The value is typed first on purpose: leaving the percentage fills the value of a new
        // line, and here it must keep the 123,45 already typed instead of half the net value.
        escreve(item.DBEdit3, QStringLiteral("50"));
        item.DBEdit3Exit();
        item.B_Grava->click();
    });
    lista.B_Altera->click();
    EXPECT_TRUE(janelas.allRun());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // Read back by key, so the existing line must have been changed in place.
    EXPECT_EQ(guardado(QStringLiteral("SELECT codigo_forma_pagamento || '/' || valor || '/' || percentagem || '/' ||"
                                      " to_char(data, 'YYYY-MM-DD') FROM xarvo_pec.acerto_forma_pagamento"
                                      " WHERE id_acerto_forma_pagamento = $1"), {id}).toString(),
              QStringLiteral("99/123.45/50.0000/%1").arg(escolhida.toString(Qt::ISODate)));
}

TEST_F(Acerto, deleting_a_payment_line_asks_first_and_removes_only_that_line)
{
    const int id = guardado(QStringLiteral("SELECT max(id_acerto_forma_pagamento) FROM xarvo_pec.acerto_forma_pagamento"
                                           " WHERE id_acerto = $1"), {m_acerto}).toInt();
    const int antes = linhas();
    const struct {
        const char *caso;
        platform::ui::ModalResult resposta;
        // The number of lines left in the settlement once the question is answered.
        int restam;
    } casos[] = {{"answered No", platform::ui::mrNo, antes}, {"answered Yes", platform::ui::mrYes, antes - 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TF_Acerto lista;
        lista.FIdOrdemCompraGado = m_ordem;
        lista.show();
        uitest::ScriptedMessages caixas;
        // The answer is queued in advance, since the question appears during the click on the
        // delete button.
        caixas.answer(c.resposta);
        uitest::ScriptedModalRunner janelas;
        int mostradas = -1;
        janelas.then([&](QDialog &) {
            TF_AcertoDetalhe &d = *lista.F_AcertoDetalhe;
            ASSERT_TRUE(d.Q_FormaPagamento().locate(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO"), id));
            d.SpeedButton2->click();
            // Read after the deletion but before closing, to show that the open window follows the
            // database.
            mostradas = d.Q_FormaPagamento().recordCount();
            d.close();
        });
        lista.B_Altera->click();
        EXPECT_TRUE(janelas.allRun());
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Deseja excluir registro?"));
        EXPECT_EQ(linhas(), c.restam);
        EXPECT_EQ(mostradas, c.restam);
        // The total alone would not tell which line went; this shows that the chosen one is still
        // there after No and gone after Yes.
        EXPECT_EQ(guardado(QStringLiteral("SELECT count(*) FROM xarvo_pec.acerto_forma_pagamento"
                                          " WHERE id_acerto_forma_pagamento = $1"), {id}).toInt(),
                  c.restam == antes ? 1 : 0);
    }
}

} // namespace
