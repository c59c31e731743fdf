/*
 * Drives the payable-title editor against a test database and checks which controls it unlocks,
 * what its labels show and what leaving a field does to the rest of the title. A test logs in
 * through the fixture, loads a title into the list's dataset and queues steps that run while the
 * editor is shown modally. The steps work on the dataset returned by titulos(), which is the one
 * the editor edits, so a value set there and a value read from a control belong to the same
 * record. Exit handlers are run by hand, because setting a field moves no focus. Reported errors
 * gather in erros, which has to be empty when an editor session ends.
 */
#include "dbtext.h"
#include "dbradiogroup.h"
#include "titulofixture.h"

#include "framework/NumEdit.h"
#include "framework/globalforms.h"
#include "framework/search/tf_pesquisaglobal5.h"

#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using platform::db::Query;
using payables::TF_Titulo_Pagar_Detalhe;

namespace {

// Adds to the shared title fixture one way of opening a stored title, abre, and a tab check. Tests
// on a new title do not use abre, since it goes through the list's change button; they insert a
// row and show the editor themselves.
class TituloPagarDetalhe : public TituloTest<TituloPagarDetalhe> {
public:
    static constexpr const char *DatabaseName = "payables_titulopagardetalhe";

protected:
    // Opens the editor as the list does (edit gating included) and hands it
    // to `olha` while it is shown; the user then closes it.
    void abre(int chave, const std::function<void(TF_Titulo_Pagar_Detalhe &)> &olha, int mensagens = 0)
    {
        lista->carregaTitulo(chave);
        // A fatal assertion returns from this helper only, not from the test that called it. The
        // caller goes on, and whatever `olha` was to fill keeps its initial value.
        ASSERT_EQ(titulos().recordCount(), 1) << chave;
        // One OK is queued for each box expected during the session. The count is compared
        // afterwards, so both a missing box and an extra one fail the test.
        uitest::ScriptedMessages caixas;
        for (int i = 0; i < mensagens; ++i)
            caixas.answer(platform::ui::mrOk);
        // The step must be queued before the click below, because the click returns only after the
        // modal editor has closed.
        uitest::ScriptedModalRunner janela;
        janela.then([&](QDialog &) {
            olha(editor());
            editor().close();
        });
        lista->B_AlteraClick();
        // Without this check an editor that never opened would pass unnoticed, as the expectations
        // inside `olha` would simply not run.
        EXPECT_TRUE(janela.allRun());
        EXPECT_EQ(static_cast<int>(caixas.shown().size()), mensagens) << chave;
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    }
    // Qt returns -1 from indexOf for a widget that is not a page, and isTabVisible is false for
    // such an index, so a removed page counts as hidden too.
    static bool abaVisivel(TF_Titulo_Pagar_Detalhe &e, QWidget *aba)
    {
        return e.PageControl1->isTabVisible(e.PageControl1->indexOf(aba));
    }
};

// What the user may change, control by control, for each kind of title.
struct Abertura {
    // Goes into the failure trace, so a failing control can be tied to its case.
    const char *nome;
    const char *usuario;
    int chave;
    // Number of message boxes the session must raise, each answered with OK; 0 means that none may
    // appear.
    int mensagens;
    // Holds only the controls that matter for the case. A key left out is not checked, and a key
    // used here must be spelled as in estados().
    std::map<std::string, bool> esperado;
};

// Takes a snapshot of the editor's locks as plain booleans, so that it can be compared after the
// editor has closed. It has to be called while the editor is set up for the title, since
// isEnabled() also reflects disabled parents.
std::map<std::string, bool> estados(TF_Titulo_Pagar_Detalhe &e)
{
    auto escreve = [](QPlainTextEdit *m) { return m->isEnabled() && !m->isReadOnly(); };
    // An edit may be locked by disabling it or by making it read-only.
    auto usavel = [](QWidget *w) {
        // Reading the lock through the Qt property lets one lambda serve line edits and date edits
        // alike. A widget without a readOnly property gives an invalid variant, and then only its
        // enabled state counts.
        const QVariant somenteLeitura = w->property("readOnly");
        return w->isEnabled() && !(somenteLeitura.isValid() && somenteLeitura.toBool());
    };
    // The exchange panel is tested with isHidden(), which looks at the panel's own flag, so the
    // answer does not change with a parent being out of view.
    std::map<std::string, bool> s{
        {"ativa", e.AtivaOuDesativa == 1},
        {"numero", usavel(e.DBEdit1)},
        {"especie", usavel(e.DBEdit15)},
        {"fornecedor", usavel(e.DBEdit2)},
        {"valor", usavel(e.DBEdit7)},
        {"vencimento", usavel(e.DBDateEdit3)},
        {"emissao", usavel(e.DBDateEdit1)},
        {"moeda", usavel(e.DBEdit4)},
        {"origem", e.RG_Origem->isEnabled() && !e.RG_Origem->isReadOnly()},
        {"observacao", escreve(e.edmObservacao)},
        {"parcelas", e.b_parcela->isEnabled()},
        {"custo_adiciona", e.b_adiciona->isEnabled()},
        {"custo_modifica", e.b_modifica->isEnabled()},
        {"novo", e.B_Novo->isEnabled()},
        {"aba_nota", e.PageControl1->isTabVisible(e.PageControl1->indexOf(e.TabSheet6))},
        {"cambio", !e.pnlFechamentoCambio->isHidden()},
    };
    return s;
}

TEST_F(TituloPagarDetalhe, gating_follows_state_origin_and_permission)
{
    // The cases pair a user with a title, because the same control may open or lock by state,
    // origin, company and permission. For example, 4011 and 4012 are both opened by "aprovador",
    // yet the number is locked in the first and open in the second, whose company allows changes.
    // Only 4002 expects a message box.
    const Abertura casos[] = {
        {"pending other expenses, buyer", "comprador", 4001, 0,
         {{"ativa", true}, {"numero", true}, {"especie", true}, {"fornecedor", true}, {"valor", true},
          {"vencimento", true}, {"emissao", false}, {"moeda", true}, {"origem", true}, {"observacao", true},
          {"parcelas", true}, {"novo", true}, {"aba_nota", false}, {"cambio", false}}},
        {"approved, company forbids changes: a view", "aprovador", 4011, 0,
         {{"ativa", false}, {"numero", false}, {"especie", false}, {"fornecedor", false}, {"valor", false},
          {"vencimento", false}, {"emissao", false}, {"moeda", false}, {"origem", false}, {"observacao", false},
          {"parcelas", true}, {"novo", false}, {"aba_nota", true}}},
        {"vistoed, company allows changes", "aprovador", 4012, 0,
         {{"ativa", true}, {"numero", true}, {"especie", false}, {"fornecedor", false}, {"valor", false},
          {"vencimento", false}, {"moeda", true}, {"observacao", true}, {"custo_adiciona", true},
          {"aba_nota", true}}},
        {"rejected forecast: no visto, so it may change", "comprador", 4004, 0,
         {{"ativa", true}, {"numero", true}, {"especie", true}, {"valor", true}, {"aba_nota", false}}},
        {"entry taxation: read-only but for the lines and notes", "aprovador", 4008, 0,
         {{"numero", false}, {"especie", false}, {"origem", false}, {"observacao", true}, {"parcelas", false},
          {"custo_adiciona", false}, {"custo_modifica", true}}},
        {"advance of a purchase order", "comprador", 4007, 0,
         {{"ativa", true}, {"origem", false}, {"fornecedor", false}, {"parcelas", false}, {"aba_nota", true}}},
        {"contract title has no new button", "aprovador", 4003, 0, {{"ativa", true}, {"novo", false}}},
        {"paid payroll title of a company that forbids changes", "aprovador", 4005, 0,
         {{"ativa", false}, {"moeda", false}, {"origem", false}, {"numero", false}}},
        {"entry-note title vistoed, with a cheque requested", "aprovador", 4002, 1,
         {{"ativa", false}, {"fornecedor", false}, {"aba_nota", true}}},
        {"foreign currency", "comprador", 4010, 0, {{"ativa", true}, {"cambio", true}, {"moeda", true}}},
        {"conversion title", "aprovador", 4006, 0, {{"origem", false}}},
    };
    for (const Abertura &c : casos) {
        SCOPED_TRACE(c.nome);
        entra(c.usuario);
        std::map<std::string, bool> visto;
        // `visto` is filled inside the modal session and compared after it. If the title could not
        // be loaded it stays empty, and each control expected to be true then fails.
        abre(c.chave, [&](TF_Titulo_Pagar_Detalhe &e) { visto = estados(e); }, c.mensagens);
        // operator[] gives false for a key the snapshot lacks, which is why the two sets of names
        // must agree.
        for (const auto &[controle, ligado] : c.esperado)
            EXPECT_EQ(visto[controle], ligado) << controle;
        // Ends this case's login before the next entra(). GoogleTest calls TearDown again after
        // the test body, so the fixture's version must bear two calls in a row.
        TearDown();
    }
}

// One page, TabSheet6, serves two purposes and takes its caption from the title: the advance 4007
// shows "Compensação", 4001 shows "Nota Entrada". The caption is checked for 4001 although the
// gating table expects that page to be hidden there.
TEST_F(TituloPagarDetalhe, tabs_and_captions_follow_the_title)
{
    entra("comprador");
    abre(4007, [&](TF_Titulo_Pagar_Detalhe &e) {
        EXPECT_EQ(e.PageControl1->tabText(e.PageControl1->indexOf(e.TabSheet6)), QStringLiteral("Compensação"));
        EXPECT_FALSE(abaVisivel(e, e.TabSheet7));
        EXPECT_FALSE(abaVisivel(e, e.tbsHistoricoAprovacao));  // company 1 needs one approval
        // The option has to stay on view but greyed out, so being shown and being disabled are
        // tested together.
        EXPECT_TRUE(e.RG_Origem->button(2)->isHidden() == false && !e.RG_Origem->button(2)->isEnabled());
    });
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        EXPECT_EQ(e.PageControl1->tabText(e.PageControl1->indexOf(e.TabSheet6)), QStringLiteral("Nota Entrada"));
        EXPECT_TRUE(abaVisivel(e, e.tbs_Conversao));  // 4001 was converted into 4006
        // Titles of other origins cannot become conversions or, while edited, payroll.
        EXPECT_FALSE(e.RG_Origem->button(e.RG_Origem->indexOf(QStringLiteral("O")))->isEnabled());
        EXPECT_FALSE(e.RG_Origem->button(e.RG_Origem->indexOf(QStringLiteral("L")))->isEnabled());
    });
    // The second half needs another user, so the first login is ended here, as in the gating loop.
    TearDown();
    entra("aprovador");
    abre(4012, [&](TF_Titulo_Pagar_Detalhe &e) {
        EXPECT_TRUE(abaVisivel(e, e.tbsHistoricoAprovacao));  // company 2 approves in two steps
        EXPECT_EQ(e.Q_HistoricoAprovacao().recordCount(), 2);  // creation and visto
    });
}

TEST_F(TituloPagarDetalhe, the_payment_summary_names_its_currencies_and_the_open_amount)
{
    // The payment must exist before the editor opens. It is 500 in currency 3, the euro, which is
    // why the labels below expect "€" and why the second foreign label stays hidden.
    s_db->exec("INSERT INTO xarvo_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar,"
               " sequencial_movimento_bancario, data_pagamento, valor_bruto, valor_liquido, moeda_pagamento)"
               " VALUES (2, 4010, 1, current_date - 1, 500, 500, 3)");
    entra("comprador");
    abre(4010, [&](TF_Titulo_Pagar_Detalhe &e) {
        EXPECT_EQ(e.lbMoedaNacional->text(), QStringLiteral("Moeda Nacional (R$) "));
        EXPECT_EQ(e.lbMoedaEstrangeira->text(), QStringLiteral("€"));
        EXPECT_FALSE(e.LbEstrangeira1->isHidden());
        EXPECT_EQ(e.LbEstrangeira1->text(), QStringLiteral("Liquidado €"));
        EXPECT_TRUE(e.LbEstrangeira2->isHidden());
        EXPECT_TRUE(e.b_imprimir->isEnabled());
        // With payments the open amount is the payments' one.
        EXPECT_EQ(e.DBText11->text(), e.Q_Baixa().fieldByName(QStringLiteral("VALOR_ABERTO")).displayText());
        // A grab shows the current page only, so the payments page is brought forward first. The
        // folder is made beforehand because QImage::save does not create directories.
        e.PageControl1->setCurrentWidget(e.TabSheet3);
        const QString pasta = QDir::tempPath() + QStringLiteral("/payables");
        QDir().mkpath(pasta);
        EXPECT_TRUE(e.grab().toImage().save(pasta + QStringLiteral("/titulo_pagar_detalhe_pagamentos.png")));
        // Closing here, ahead of the close in abre, lets the test read the captions after their
        // reset to neutral text. The editor must therefore accept being closed twice.
        e.close();
        EXPECT_EQ(e.lbMoedaNacional->text(), QStringLiteral("Moeda Nacional"));
        EXPECT_EQ(e.LbEstrangeira1->text(), QStringLiteral("Liquidado"));
    });
    // The contrast to 4010: printing is disabled, and the open amount is the plain 1.500,00 in
    // Brazilian format.
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        EXPECT_EQ(e.LbEstrangeira1->text(), QStringLiteral("Liquidado US$"));  // the configured one
        EXPECT_FALSE(e.b_imprimir->isEnabled());
        EXPECT_EQ(e.DBText11->text(), QStringLiteral("1.500,00"));
    });
    // Title 4010 is also used by the gating test, so the payment is taken away again. A fatal
    // assertion in abre does not skip this line, since it leaves abre alone.
    s_db->exec("DELETE FROM xarvo_fin.pagamento_titulo WHERE id_pagamento_titulo = 2");
}

TEST_F(TituloPagarDetalhe, a_pending_forecast_may_only_become_other_expenses)
{
    entra("comprador");
    abre(4009, [&](TF_Titulo_Pagar_Detalhe &e) {
        // Exactly one of the seven options, index 3, may be enabled. The comparison with i == 3
        // checks the locked ones in the same pass.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(e.RG_Origem->button(i)->isEnabled(), i == 3) << i;
        EXPECT_TRUE(e.RG_Origem->isEnabled());
    });
}

TEST_F(TituloPagarDetalhe, fine_interest_and_discount_fields_keep_one_another_consistent)
{
    entra("comprador");
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        Query &t = titulos();
        auto sai = [](QWidget *w) { platform::ui::ExitHandler::of(w)->run(); };
        // Going through Decimal with two fixed places makes the comparison independent of how the
        // field stores or displays the number.
        auto texto = [&](const char *c) { return payables::Decimal::fromVariant(t.fieldByName(QLatin1String(c)).value()).toFixed(2); };

        // Interest by percentage replaces interest by amount: 2% of 1000.00 gives a daily 20.00,
        // and the 5 entered as VALOR_JUROS drops to 0.00 when the percentage field is left.
        t.fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("1000.00"));
        t.fieldByName(QStringLiteral("VALOR_JUROS")).setValue(5);
        t.fieldByName(QStringLiteral("JUROS_MORA")).setValue(2);
        sai(e.dbMoraPerc);
        EXPECT_EQ(texto("MORA_DIARIA"), QStringLiteral("20.00"));
        EXPECT_EQ(texto("VALOR_JUROS"), QStringLiteral("0.00"));

        // The fine is worked out the same way: 2.5% of 1000.00 is 25.00.
        t.fieldByName(QStringLiteral("JUROS_MULTA")).setValue(QStringLiteral("2.5"));
        sai(e.dbMultaPerc);
        EXPECT_EQ(texto("MULTA"), QStringLiteral("25.00"));

        // A daily discount excludes a fixed one. Both the amount of 30 and its limit date are
        // filled first, so that leaving the daily field can be seen to reset the amount and empty
        // the date.
        t.fieldByName(QStringLiteral("DESCONTO")).setValue(30);
        t.fieldByName(QStringLiteral("DATA_DESCONTO")).setValue(QDateTime(QDate::currentDate().addDays(2), QTime()));
        t.fieldByName(QStringLiteral("DESCONTO_DIARIO")).setValue(1);
        sai(e.DBEdit16);
        EXPECT_EQ(texto("DESCONTO"), QStringLiteral("0.00"));
        EXPECT_TRUE(t.fieldByName(QStringLiteral("DATA_DESCONTO")).isNull());

        // The field is emptied and the number is typed into the edit alone, so the result must
        // have come through the edit. The tilde is replaced by a full stop.
        t.fieldByName(QStringLiteral("NUMERO_TITULO")).setValue(QString());
        e.DBEdit1->setText(QStringLiteral("NF~123"));
        sai(e.DBEdit1);
        EXPECT_EQ(t.fieldByName(QStringLiteral("NUMERO_TITULO")).asString(), QStringLiteral("NF.123"));

        // A discount date after the due date is refused and cleared.
        uitest::ScriptedMessages caixas;
        // This inner script takes the box raised below, so the count kept by abre stays at the 0
        // it expects.
        caixas.answer(platform::ui::mrOk);
        t.fieldByName(QStringLiteral("DATA_DESCONTO"))
            .setValue(QDateTime(t.fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDate().addDays(1), QTime()));
        sai(e.DBDateEdit3);
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_TRUE(t.fieldByName(QStringLiteral("DATA_DESCONTO")).isNull());

        // The due date may equal the discount date.
        t.fieldByName(QStringLiteral("DATA_DESCONTO")).setValue(t.fieldByName(QStringLiteral("DATA_VENCIMENTO")).value());
        sai(e.DBDateEdit3);
        EXPECT_FALSE(t.fieldByName(QStringLiteral("DATA_DESCONTO")).isNull());
        // Drops the trial values, so that 4001 keeps its stored ones for the other tests that open
        // it.
        t.cancel();
    });
}

// Both refusals work by a message box followed by an aborted exit: guarded() returns false, while
// erros stays empty, as abre demands at the end.
TEST_F(TituloPagarDetalhe, a_blocked_supplier_or_a_species_not_allowed_is_refused_on_leaving_its_field)
{
    entra("comprador");
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        Query &t = titulos();
        uitest::ScriptedMessages caixas;
        // Two answers are queued because two exits are refused; the boxes are then read in the
        // order in which they appeared, supplier first.
        caixas.answer(platform::ui::mrOk).answer(platform::ui::mrOk);
        t.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(9303);
        e.DBEdit2->setText(QStringLiteral("9303"));
        EXPECT_FALSE(platform::ui::guarded([&] { platform::ui::ExitHandler::of(e.DBEdit2)->run(); }));
        t.fieldByName(QStringLiteral("CODIGO_ESPECIE")).setValue(QStringLiteral("NF"));
        EXPECT_FALSE(platform::ui::guarded([&] { platform::ui::ExitHandler::of(e.DBEdit15)->run(); }));
        ASSERT_EQ(caixas.shown().size(), 2u);
        EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Não é possível realizar esta operação com um fornecedor bloqueado"));
        EXPECT_EQ(caixas.shown()[0].title, QStringLiteral("Fornecedor bloqueado"));
        EXPECT_EQ(caixas.shown()[1].text,
                  QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"));
        // A refused species is also wiped from the record, so the wrong code cannot remain behind
        // the message.
        EXPECT_TRUE(t.fieldByName(QStringLiteral("CODIGO_ESPECIE")).isNull());
        t.cancel();
    });
}

TEST_F(TituloPagarDetalhe, company_currency_value_and_due_date_exits)
{
    entra("financeiro");  // allowed company 2 only
    abre(4006, [&](TF_Titulo_Pagar_Detalhe &e) {
        Query &t = titulos();
        // Returns whether the exit was completed: false stands for a refusal, true for an exit
        // that went through, even if it showed a warning.
        auto sai = [](QWidget *w) { return platform::ui::guarded([w] { platform::ui::ExitHandler::of(w)->run(); }); };

        t.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(1);
        e.DBEdit20->setText(QStringLiteral("1"));
        EXPECT_FALSE(sai(e.DBEdit20));
        ASSERT_EQ(erros.size(), 1);
        // takeFirst() also removes the expected error from the list. Left there, it would fail the
        // check for an empty list at the end of abre.
        EXPECT_EQ(erros.takeFirst(), QStringLiteral("Empresa não permitida!"));
        // Company 2, which this user may use, is put back before the remaining exits run.
        t.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(2);

        // Leaving the value of a stored title changes none of its currency fields.
        const QVariant total = t.fieldByName(QStringLiteral("VALOR_TOTAL")).value();
        t.fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("999.99"));
        EXPECT_TRUE(sai(e.DBEdit7));
        EXPECT_EQ(t.fieldByName(QStringLiteral("VALOR_TOTAL")).value(), total);

        // An empty currency only warns; a foreign one shows the exchange closing.
        uitest::ScriptedMessages caixas;
        // Only the empty currency raises a box. The later changes to currencies 3 and 1 must pass
        // silently, as no further answer is queued.
        caixas.answer(platform::ui::mrOk);
        t.fieldByName(QStringLiteral("CODIGO_INDICE")).clear();
        e.DBEdit4->clear();
        EXPECT_TRUE(sai(e.DBEdit4));
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Moeda Inválida"));
        t.fieldByName(QStringLiteral("CODIGO_INDICE")).setValue(3);
        e.DBEdit4->setText(QStringLiteral("3"));
        EXPECT_TRUE(sai(e.DBEdit4));
        EXPECT_EQ(t.fieldByName(QStringLiteral("DESCRICAO_INDICE")).asString(), QStringLiteral("Euro"));
        EXPECT_FALSE(e.pnlFechamentoCambio->isHidden());
        EXPECT_FALSE(e.Label45->isHidden());  // neither the national nor the first foreign currency
        // The quotation is text whose decimal sign may be a comma or a point, so both forms are
        // accepted.
        EXPECT_TRUE(t.fieldByName(QStringLiteral("COTACAO_DIA")).asString().contains(QStringLiteral(" - 5,6")) ||
                    t.fieldByName(QStringLiteral("COTACAO_DIA")).asString().contains(QStringLiteral(" - 5.6")));
        // A closing date is entered while the panel is shown, to prove that going back to currency
        // 1 clears the date as well as hiding the panel.
        t.fieldByName(QStringLiteral("DATA_FECHAMENTO_CAMBIO")).setValue(QDateTime(QDate::currentDate(), QTime()));
        t.fieldByName(QStringLiteral("CODIGO_INDICE")).setValue(1);
        e.DBEdit4->setText(QStringLiteral("1"));
        EXPECT_TRUE(sai(e.DBEdit4));
        EXPECT_TRUE(e.pnlFechamentoCambio->isHidden());
        EXPECT_TRUE(t.fieldByName(QStringLiteral("DATA_FECHAMENTO_CAMBIO")).isNull());

        // The due date follows an original due date entered first.
        t.fieldByName(QStringLiteral("DATA_VENCIMENTO")).clear();
        t.fieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).setValue(QDateTime(QDate(2031, 3, 14), QTime()));
        // The test unlocks the due date itself, so the result does not hang on how the gating left
        // that control for 4006.
        e.DBDateEdit3->setEnabled(true);
        EXPECT_TRUE(sai(e.DBDateEdit2));
        EXPECT_EQ(t.fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDate(), QDate(2031, 3, 14));
        t.cancel();
    });
}

TEST_F(TituloPagarDetalhe, the_value_of_a_new_title_in_a_foreign_currency_gives_its_national_values)
{
    entra("comprador");
    lista->carregaTitulo(1);
    // insert() follows the loading because it adds the new row to the dataset that the loading
    // left in place.
    titulos().insert();
    uitest::ScriptedModalRunner janela;
    janela.then([&](QDialog &) {
        Query &t = titulos();
        t.fieldByName(QStringLiteral("CODIGO_INDICE")).setValue(2);
        t.fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("100.00"));
        platform::ui::ExitHandler::of(editor().DBEdit7)->run();
        // The rate is read from the database for the same day, so no quotation is fixed in the
        // test. Were it 5.60, a value of 100.00 would give a VALOR_TITULO of 560.00, while
        // VALOR_TOTAL and VALOR_ABERTO would stay at 100.00 in the title's own currency.
        const auto cotacao = payables::Decimal::fromVariant(
            guardado(QStringLiteral("SELECT xarvo_fin.valor_indice(2, current_date)")));
        EXPECT_EQ(payables::Decimal::fromVariant(t.fieldByName(QStringLiteral("VALOR_TOTAL")).value()).toFixed(2),
                  QStringLiteral("100.00"));
        // The product is rounded to two places before comparing, because a rate with more decimals
        // would otherwise never match the stored amount.
        EXPECT_EQ(payables::Decimal::fromVariant(t.fieldByName(QStringLiteral("VALOR_TITULO")).value()),
                  (payables::Decimal(100) * cotacao).rounded(2));
        EXPECT_EQ(payables::Decimal::fromVariant(t.fieldByName(QStringLiteral("VALOR_ABERTO")).value()).toFixed(2),
                  QStringLiteral("100.00"));
    });
    // The flag is set by hand because the list's change button is not involved here; 1 is the
    // value that estados() reads as open to changes.
    editor().AtivaOuDesativa = 1;
    platform::ui::ModalRunner::run(editor());
    // Discards the new row, which served only for the calculation.
    titulos().cancel();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TituloPagarDetalhe, new_saves_the_title_and_starts_the_next_one)
{
    entra("comprador");
    lista->carregaTitulo(1);
    titulos().insert();
    // The key is already assigned on insert. It must be kept now, since after the click on B_Novo
    // the dataset stands on the next title.
    const qint64 primeira = titulos().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asLargeInt();
    uitest::ScriptedModalRunner janela;
    janela.then([&](QDialog &) {
        Query &t = titulos();
        t.fieldByName(QStringLiteral("NUMERO_TITULO")).setValue(QStringLiteral("NOVO-1"));
        t.fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(9304);
        t.fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).setValue(QStringLiteral("Casa Agropecuária Central Ltda"));
        t.fieldByName(QStringLiteral("DATA_VENCIMENTO")).setValue(QDateTime(QDate::currentDate().addDays(9), QTime()));
        // One click has to do two things: store the current title, and leave the same editor open
        // on a fresh row with a higher key and origin "D".
        editor().B_Novo->click();
        EXPECT_TRUE(editor().isVisible());
        EXPECT_EQ(t.state(), Query::State::Insert);
        EXPECT_GT(t.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asLargeInt(), primeira);
        EXPECT_EQ(t.fieldByName(QStringLiteral("ORIGEM")).asString(), QStringLiteral("D"));
        EXPECT_TRUE(editor().b_parcela->isEnabled());
    });
    editor().AtivaOuDesativa = 1;
    platform::ui::ModalRunner::run(editor());
    // Reading the row back by its first key shows that it reached the table; the dataset can no
    // longer show it, having moved on.
    EXPECT_EQ(guardado(QStringLiteral("SELECT numero_titulo FROM xarvo_fin.titulo_pagar WHERE sequencial_titulo_pagar = %1")
                           .arg(primeira))
                  .toString(),
              QStringLiteral("NOVO-1"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TituloPagarDetalhe, the_supplier_search_fills_the_code_and_runs_the_supplier_exit)
{
    entra("comprador");
    framework::TF_PesquisaGlobal5 busca;
    // The editor finds the search form through this global, so it is pointed at a local form for
    // the test. It must be reset before `busca` goes out of scope, or it would dangle.
    framework::F_PesquisaGlobal5 = &busca;
    lista->carregaTitulo(4001);
    uitest::ScriptedModalRunner janela;
    janela.then([&](QDialog &) {
              // The click opens the search modally, so the second step runs inside it. When the
              // click returns the supplier has been chosen, and the code and name can be checked
              // straight away.
              editor().b_Fornecedor->click();
              EXPECT_EQ(titulos().fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).asInteger(), 105);
              EXPECT_EQ(titulos().fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).asString(),
                        QStringLiteral("Fazendas Reunidas Pantanal S.A."));
          })
        .then([&](QDialog &) {
            // If supplier 105 is not among the results the assertion leaves this step at once, and
            // OK is not pressed on some other row.
            ASSERT_TRUE(busca.Query->locate(QStringLiteral("Código"), 105));
            busca.B_OK->click();
        });
    editor().AtivaOuDesativa = 1;
    editor().AlteraRegistro(titulos());
    framework::F_PesquisaGlobal5 = nullptr;
    EXPECT_TRUE(janela.allRun());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // Two steps run means that both dialogs, the editor and the search, were really opened.
    EXPECT_EQ(janela.ran().size(), 2u);
}

// Saves pictures of the editor for a person to look at. The test checks that they were taken and
// written, not what they show.
TEST_F(TituloPagarDetalhe, the_editor_on_a_new_title_looks_finished)
{
    entra("comprador");
    lista->carregaTitulo(1);
    titulos().insert();
    titulos().fieldByName(QStringLiteral("NUMERO_TITULO")).setValue(QStringLiteral("DUP-2001"));
    titulos().fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(103);
    titulos().fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).setValue(QStringLiteral("Agropecuária Santa Fé Ltda"));
    titulos().fieldByName(QStringLiteral("CGC_FORNECEDOR")).setValue(QStringLiteral("55597971000152"));
    titulos().fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("45000.00"));
    titulos().fieldByName(QStringLiteral("OBSERVACAO")).setValue(QStringLiteral("Adiantamento para compra de bezerros"));
    uitest::ScriptedModalRunner janela;
    // Declared outside the step because the picture has to be taken while the dialog is shown but
    // is saved after it has closed.
    QImage imagem;
    janela.then([&](QDialog &d) {
        EXPECT_TRUE(editor().RG_Origem->isEnabled());
        EXPECT_TRUE(editor().DBEdit20->isEnabled());
        imagem = d.grab().toImage();
    });
    editor().AtivaOuDesativa = 1;
    platform::ui::ModalRunner::run(editor());
    titulos().cancel();
    // A null image means that the step did not run, so there would be nothing to save.
    ASSERT_FALSE(imagem.isNull());
    const QString pasta = QDir::tempPath() + QStringLiteral("/payables");
    QDir().mkpath(pasta);
    EXPECT_TRUE(imagem.save(pasta + QStringLiteral("/titulo_pagar_detalhe.png")));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();

    // A title in dollars, approved, of a company that allows changes.
    TearDown();
    entra("aprovador");
    // A second image lets one session capture two pages; each is made current before its grab.
    QImage custos;
    abre(4003, [&](TF_Titulo_Pagar_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.TabSheet1);
        imagem = e.grab().toImage();
        e.PageControl1->setCurrentWidget(e.TabSheet2);
        custos = e.grab().toImage();
    });
    EXPECT_TRUE(imagem.save(pasta + QStringLiteral("/titulo_pagar_detalhe_aprovado.png")));
    EXPECT_TRUE(custos.save(pasta + QStringLiteral("/titulo_pagar_detalhe_custos.png")));
}

} // namespace
