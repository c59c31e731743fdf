// Dead animals and the reclassification and closing of a lot's weighing on
// the real database, as the demo buyer, through the two forms offscreen.
#include "U_LoteAbateQuantidadeMortos.h"
#include "U_ReclassificacaoPesagens.h"
#include "listadelegate.h"
#include "validamortos.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"

#include "../operatorsession.h"
#include "lotesdeteste.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace purchase_orders::weighing;
using platform::db::Query;
using uitest::ScriptedMessages;
using uitest::ScriptedModalRunner;
using weighingtest::retrato;

// Table-driven check of validaMortos, which takes the lot's settings and totals plus the counts to
// test, and returns an optional text: empty when closing may go on, otherwise the refusal message.
// No database or form is involved, so the rules can be exercised one by one.
TEST(ValidaMortos, checks_the_settings_the_counts_and_the_heads_received)
{
    // The totals shared by the cases: 1 dead in transit, 3 sequestered and 150 heads received. The
    // two settings given here are replaced in each case, so only the counts and the received
    // quantity carry over.
    DadosMortos d;
    d.tipificacaoMortos = 60;
    d.tipificacaoSequestro = 61;
    d.qtdeMortosViagem = 1;
    d.qtdeMortosSequestro = 3;
    d.qtdeRecebida = 150;
    // Each failing row departs from the agreeing values 60, 61, 1, 3 and at most 150. The row with
    // counts 0 also disagrees with the totals, yet expects the message about the setting, which
    // fixes the order: settings are checked before counts. A setting of 0 counts as missing, just
    // like null. The limit on heads is inclusive: 150 weighed of 150 received passes, 152 does
    // not.
    const struct {
        const char *caso;
        QVariant mortos, sequestro;
        int viagem, seq, pesadas;
        const char *mensagem;   // start of the message; "" passes
    } casos[] = {
        {"no dead-in-transit setting", QVariant(), 61, 1, 3, 10,
         "Atenção! Não existe Destino parametrizado para Animais Mortos em Viagem"},
        {"no sequestration setting, counts 0", 60, QVariant(), 0, 0, 0,
         "Atenção! Não existe Destino parametrizado para Animais Mortos em Sequestro"},
        {"sequestration setting 0", 60, 0, 1, 3, 10,
         "Atenção! Não existe Destino parametrizado para Animais Mortos em Sequestro"},
        {"two sequestered typed, three weighed", 60, 61, 1, 2, 10,
         "\"Atenção! A quantidade de animais mortos em sequestro não confere"},
        {"dead in transit differ", 60, 61, 0, 3, 10, "\"Atenção! A quantidade de animais mortos em Viagem não confere"},
        {"more weighed than received", 60, 61, 1, 3, 152,
         "\"Operação não permitida! Quantidade de animais Pesadas(152) ultrapassou a quantidade Recebida(150)!"},
        {"all agree", 60, 61, 1, 3, 150, ""},
    };
    for (const auto &c : casos) {
        // Work on a copy, so that a null or zero setting from one case does not leak into the
        // next.
        DadosMortos x = d;
        x.tipificacaoMortos = c.mortos;
        x.tipificacaoSequestro = c.sequestro;
        const auto falha = validaMortos(x, c.viagem, c.seq, c.pesadas);
        if (!*c.mensagem) {
            EXPECT_FALSE(falha.has_value()) << c.caso;
        } else {
            // This must be an ASSERT: the next line dereferences the optional, which is undefined
            // when it is empty. The price is that a failure here ends the test and skips the
            // remaining cases.
            ASSERT_TRUE(falha.has_value()) << c.caso;
            EXPECT_TRUE(falha->startsWith(QString::fromUtf8(c.mensagem))) << c.caso << ": " << falha->toStdString();
        }
    }
}

// Fixture for the form tests. Setup SQL goes through s_db, while m_session is used to read results
// back and to check that no transaction was left open.
class Reclassificacao : public OperatorSessionTest<Reclassificacao> {
public:
    static constexpr const char *DatabaseName = "weighing_reclassification";
    // Adds what the closing needs beyond the orders: a receipt of 40 heads for order 990001, and a
    // pen entry giving lot 990101 five animals, one of them dead. That single dead animal is the
    // count the dead animals form later shows for the pens. The orders go in first because these
    // rows refer to their ids.
    static void prepareDatabase(const xarvo::test::TestDatabase &db)
    {
        weighingtest::criaOrdens(db);
        db.exec("INSERT INTO xarvo_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado)"
                " VALUES (990001, 990001);"
                "INSERT INTO xarvo_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado,"
                " id_especie_gado, quantidade) VALUES (990001, 990001, 1, 40);"
                "INSERT INTO xarvo_pec.lote_abate_curral (id_lote_abate_curral, id_lote_abate,"
                " id_item_recebimento_gado, numero_curral, quantidade, quantidade_morto)"
                " VALUES (990001, 990101, 990001, '12', 5, 1);");
    }

protected:
    static constexpr int Lote = 990101;

    // Also called by hand in the middle of a test to start the next scenario, so it must undo what
    // a scenario can leave behind: prices, weighings, the closing date and user, the dead counts,
    // the class ranges and the settings. For n = 1 to 6 it makes weighing 990800 + n with
    // carcasses 2n - 1 and 2n, 120 kg each. The slaughter sequence is 100 + carcaca2 / 2, so the
    // first weighing gets 101 and the sixth 106.
    void SetUp() override
    {
        OperatorSessionTest::SetUp();
        // Six weighings: four of 240 kg, one dead in transit (60) and one sequestered (61),
        // each with its slaughter record; band B graded like band A.
        s_db->exec(
            "DELETE FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = 990101;"
            "DELETE FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = 990101;"
            "UPDATE xarvo_pec.lote_abate SET data_encerramento = NULL, usuario_encerramento = NULL,"
            " qtde_mortos_viagem = NULL, qtde_mortos_sequestro = NULL WHERE id_lote_abate = 990101;"
            "UPDATE xarvo_pec.classificacao_pesagem SET peso_inicial = 0, peso_final = 999.99, ativo = 1;"
            "UPDATE xarvo_pec.parametros SET utiliza_desclassificacao_banda = 1, informar_animais_mortos = 0,"
            " tipificacao_mortos = 60, tipificacao_sequestro = 61 WHERE codigo_empresa = 1;"
            "INSERT INTO xarvo_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1, peso2,"
            " id_qualidade_carcaca, id_tipificacao_gado, id_qualidade_carcaca_b, id_tipificacao_gado_b,"
            " id_especie_gado, origem, id_classificacao_pesagem)"
            " SELECT 990800 + n, 990101, 2 * n - 1, 2 * n, 120, 120, 1,"
            "  CASE n WHEN 5 THEN 60 WHEN 6 THEN 61 ELSE 2 END, 1,"
            "  CASE n WHEN 5 THEN 60 WHEN 6 THEN 61 ELSE 2 END, 1, 'B',"
            "  (SELECT min(id_classificacao_pesagem) FROM xarvo_pec.classificacao_pesagem"
            "    WHERE id_especie_gado = 1 AND codigo_empresa = 1)"
            " FROM generate_series(1, 6) n;"
            "INSERT INTO xarvo_pec.registro_abate (id_registro_abate, id_carcaca_pesagem, id_lote_abate,"
            " sequencia_abate, id_especie, id_tipificacao, id_qualidade, id_tipificacao_b, id_qualidade_b)"
            " SELECT id_carcaca_pesagem, id_carcaca_pesagem, id_lote_abate, 100 + carcaca2 / 2, id_especie_gado,"
            "  id_tipificacao_gado, id_qualidade_carcaca, id_tipificacao_gado_b, id_qualidade_carcaca_b"
            " FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = 990101;");
    }

    // Finds the column by field name, so the tests do not depend on the order of the grid's
    // columns. Row 0 is weighing 990801.
    QModelIndex celula(TF_ReclassificacaoPesagens &f, int linha, const char *campo)
    {
        auto *m = f.CXG_PesagensDBTV->queryModel();
        return m->index(linha, m->columnOf(QString::fromLatin1(campo)));
    }

    // Binds the lot as $1 in each query. A query that selects by weighing id therefore carries a
    // harmless "$1 > 0", so that the statement still uses the parameter it is given.
    QVariant valor(const QString &sql) { return m_session->scalar(sql, {Lote}); }
};

// The full successful path: two corrections in the first row, one refused edit in the second, then
// confirmation. Afterwards the weighings, slaughter records, lot row and prices are read from the
// database instead of from the form. Moving one of the four 240 kg carcasses to quality 2 splits
// typification 2 into 3 heads at 720 kg and 1 at 240 kg; the change of band B to typification 3
// creates no price group, since prices follow band A.
TEST_F(Reclassificacao, confirming_writes_the_corrections_reclassifies_and_closes_the_weighing)
{
    TF_ReclassificacaoPesagens f(Lote);
    f.show();
    ASSERT_TRUE(f.bandaBVisivel());
    auto *m = f.CXG_PesagensDBTV->queryModel();
    EXPECT_FALSE(f.CXG_PesagensDBTV->isColumnHidden(m->columnOf("TIPIFICACAO_B")));
    ASSERT_EQ(f.Q_Pesagens().recordCount(), 6);
    // The first weighing has carcaca2 = 2, hence 100 + 2 / 2 = 101.
    EXPECT_EQ(f.Q_Pesagens().fieldByName("SEQ").asInteger(), 101);   // the slaughter line's order
    EXPECT_TRUE(f.btnEncerrarLote->isEnabled());
    EXPECT_EQ(f.CXG_PesagensDBTV->model()->headerData(m->columnOf("PESO_A"), Qt::Horizontal).toString(),
              "Peso Banda A");

    // Band B of the first carcass becomes a female's typification, quality 2.
    EXPECT_TRUE(f.listas().grava(m, celula(f, 0, "TIPIFICACAO_B"), 3));
    EXPECT_TRUE(f.listas().grava(m, celula(f, 0, "QUALIDADE_A"), 2));
    {
        // An empty choice is refused with the column's text and changes nothing.
        ScriptedMessages mensagens;
        mensagens.answer(platform::ui::mrOk);
        EXPECT_FALSE(f.listas().grava(m, celula(f, 1, "ESPECIE_A"), QVariant()));
        EXPECT_EQ(mensagens.shown().at(0).text, "Espécie é um campo obrigatório. Por favor, verifique!");
    }
    // The accepted edits are held by the form's dataset until confirmation writes them.
    EXPECT_TRUE(f.Q_Pesagens().updatesPending());
    const QString png = QDir::temp().filePath(QStringLiteral("F_ReclassificacaoPesagens.png"));
    EXPECT_TRUE(f.grab().save(png));
    {
        ScriptedMessages mensagens;
        mensagens.answer(platform::ui::mrOk);
        f.B_Confirma->click();
        // Exactly one message: with the dead animals setting off, confirming asks nothing and only
        // reports success.
        ASSERT_EQ(mensagens.shown().size(), 1u);
        EXPECT_EQ(mensagens.shown()[0].text, "Carcaças Abatidas atualizadas com Sucesso!");
    }
    // A transaction left open would keep the changes uncommitted and disturb the reads that
    // follow.
    EXPECT_FALSE(m_session->inTransaction());
    // Typification 3 in band B, quality 2 in band A, and the row marked as modified.
    EXPECT_EQ(valor("SELECT id_tipificacao_gado_b || '/' || id_qualidade_carcaca || '/' || modificado"
                    " FROM xarvo_pec.carcaca_pesagem WHERE id_carcaca_pesagem = 990801 AND $1 > 0")
                  .toString(),
              "3/2/1");
    // The slaughter record repeats the grading of its weighing, so both corrections must reach it
    // as well.
    EXPECT_EQ(valor("SELECT id_tipificacao_b || '/' || id_qualidade FROM xarvo_pec.registro_abate"
                    " WHERE id_carcaca_pesagem = 990801 AND $1 > 0")
                  .toString(),
              "3/2");
    // All six weighings are marked, not just the corrected one, because confirming reclassifies
    // the whole lot.
    EXPECT_EQ(valor("SELECT count(*) FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1 AND modificado = 1")
                  .toInt(),
              6);
    EXPECT_FALSE(valor("SELECT data_encerramento FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1").isNull());
    EXPECT_EQ(valor("SELECT usuario_encerramento FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1").toString(),
              "COMPRADOR");
    // Prices by classification, typification and quality of band A: 2/1 three heads, 2/2 one, 60 and 61 one each.
    EXPECT_EQ(valor("SELECT string_agg(id_tipificacao_gado || ':' || id_qualidade_carcaca || '=' || quantidade::integer"
                    " || '@' || peso::integer, ' ' ORDER BY id_tipificacao_gado, id_qualidade_carcaca)"
                    " FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1 AND tipo_peso = 'M'")
                  .toString(),
              "2:1=3@720 2:2=1@240 60:1=1@240 61:1=1@240");
    EXPECT_FALSE(f.btnEncerrarLote->isEnabled());
    EXPECT_FALSE(f.Q_Pesagens().updatesPending());
}

// With band B switched off, its columns are hidden but still belong to the dataset. Confirming
// must write back the values SetUp stored, the same typification as band A and quality 1, and not
// blank them because the user cannot see them.
TEST_F(Reclassificacao, hidden_band_b_keeps_its_stored_values)
{
    // Set before the form is built, so that the form opens with band B already off.
    s_db->exec("UPDATE xarvo_pec.parametros SET utiliza_desclassificacao_banda = 0 WHERE codigo_empresa = 1;");
    TF_ReclassificacaoPesagens f(Lote);
    f.show();
    auto *m = f.CXG_PesagensDBTV->queryModel();
    EXPECT_FALSE(f.bandaBVisivel());
    EXPECT_TRUE(f.CXG_PesagensDBTV->isColumnHidden(m->columnOf("TIPIFICACAO_B")));
    EXPECT_TRUE(f.CXG_PesagensDBTV->isColumnHidden(m->columnOf("QUALIDADE_B")));
    {
        ScriptedMessages mensagens;
        mensagens.answer(platform::ui::mrOk);
        f.B_Confirma->click();
    }
    EXPECT_EQ(valor("SELECT count(*) FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1"
                    " AND id_tipificacao_gado_b = id_tipificacao_gado AND id_qualidade_carcaca_b = 1")
                  .toInt(),
              6);
    EXPECT_EQ(valor("SELECT count(*) FROM xarvo_pec.registro_abate WHERE id_lote_abate = $1"
                    " AND id_tipificacao_b IS NOT NULL AND id_qualidade_b = 1")
                  .toInt(),
              6);
}

// Four independent scenarios, each with the same shape: take the snapshot, open the form, attempt
// the step, and compare the snapshot again. As the snapshot precedes the form, merely opening it
// must not write to the lot either. From the second scenario on, SetUp is called first to discard
// the previous one's changes.
TEST_F(Reclassificacao, refused_steps_leave_the_lot_as_it_was)
{
    // A weighing of 50 kg that no class covers: the whole run is undone,
    // the correction of an earlier row too.
    {
        // The two halves add up to 25 + 25 = 50 kg, below the new lower limit of 100, while the
        // other five weighings at 240 kg stay covered. The sixth row is the one that fails, so the
        // corrected first row shows whether the rollback reaches earlier work.
        s_db->exec("UPDATE xarvo_pec.carcaca_pesagem SET peso1 = 25, peso2 = 25 WHERE id_carcaca_pesagem = 990806;"
                   "UPDATE xarvo_pec.classificacao_pesagem SET peso_inicial = 100;");
        const QString antes = retrato(*m_session, Lote);
        TF_ReclassificacaoPesagens f(Lote);
        f.show();
        EXPECT_TRUE(f.listas().grava(f.CXG_PesagensDBTV->queryModel(), celula(f, 0, "QUALIDADE_A"), 2));
        ScriptedMessages mensagens;
        mensagens.answer(platform::ui::mrOk);
        f.B_Confirma->click();
        ASSERT_EQ(mensagens.shown().size(), 1u);
        EXPECT_EQ(mensagens.shown()[0].text,
                  "Atenção! Classificação Pesagem não localizada! Espécie: Boi Gordo Peso: 50 Empresa: 1");
        EXPECT_FALSE(m_session->inTransaction());
        EXPECT_EQ(retrato(*m_session, Lote), antes);
        EXPECT_TRUE(f.CXG_PesagensDBTV->isEnabled());
        // The correction stays in the grid for the user to keep or undo.
        EXPECT_TRUE(f.Q_Pesagens().updatesPending());
        EXPECT_EQ(f.CXG_PesagensDBTV->queryModel()->data(celula(f, 0, "QUALIDADE_A"), Qt::EditRole).toInt(), 2);
    }
    // A closed lot: the button is off, and a closing that reaches the handler is refused.
    {
        SetUp();
        // Closed directly in the database before the form opens, which is why the button starts
        // disabled.
        s_db->exec("UPDATE xarvo_pec.lote_abate SET data_encerramento = now(), usuario_encerramento = 'X'"
                   " WHERE id_lote_abate = 990101;");
        const QString antes = retrato(*m_session, Lote);
        TF_ReclassificacaoPesagens f(Lote);
        f.show();
        EXPECT_FALSE(f.btnEncerrarLote->isEnabled());
        ScriptedMessages mensagens;
        // Answers are used in the order they are queued: Yes to the closing question, then OK to
        // the refusal. The refusal is thus the second message, at index 1.
        mensagens.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
        // Calls the handler directly, because click() does nothing on a disabled button.
        f.btnEncerrarLoteClick();
        EXPECT_EQ(mensagens.shown().at(1).text, "Atenção!\rEste Lote já foi encerrado.");
        EXPECT_EQ(mensagens.shown().at(1).title, "Atenção");
        EXPECT_EQ(retrato(*m_session, Lote), antes);
    }
    // Dead animals that do not agree with the weighings: nothing is closed.
    {
        SetUp();
        // With this setting on, closing the lot opens the dead animals form before anything is
        // written.
        s_db->exec("UPDATE xarvo_pec.parametros SET informar_animais_mortos = 1 WHERE codigo_empresa = 1;");
        const QString antes = retrato(*m_session, Lote);
        TF_ReclassificacaoPesagens f(Lote);
        f.show();
        ScriptedModalRunner runner;
        ScriptedMessages mensagens;
        mensagens.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
        // The step is registered before the handler is called, since the handler does not return
        // until the modal form has ended.
        runner.then([&](QDialog &d) {
            // Casting to a reference throws if a different dialog appears, so the wrong form
            // cannot pass unnoticed.
            auto &m = dynamic_cast<TF_LoteAbateQuantidadeMortos &>(d);
            EXPECT_EQ(m.DBEdit8->text(), "1");    // dead of the pens
            EXPECT_EQ(m.DBEdit9->text(), "1");    // sequestered weighings
            // Weighings 5 and 6, typified 60 and 61, weigh 240 kg each: 240 + 240 = 480.
            EXPECT_EQ(m.tabela().fieldByName("PESO_TOTAL_MORTOS").asDouble(), 480);
            // Two typed against one weighed with typification 61, enough to make the sequestration
            // check fail.
            m.tabela().fieldByName("QTDE_MORTOS_SEQUESTRO").setValue(2);
            m.B_Grava->click();   // refused: the form stays open and the runner closes it
            EXPECT_FALSE(m.vConfirmado);
        });
        f.btnEncerrarLoteClick();
        // Confirms that the dialog really appeared; otherwise the expectations inside the step
        // would be skipped silently.
        EXPECT_TRUE(runner.allRun());
        EXPECT_TRUE(mensagens.shown().at(1).text.contains("mortos em sequestro não confere"));
        // A refused closing leaves the main form open for another attempt.
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(retrato(*m_session, Lote), antes);
    }
    // Closing with unsaved corrections: "No" keeps the form open, and nothing is written.
    {
        SetUp();
        const QString antes = retrato(*m_session, Lote);
        TF_ReclassificacaoPesagens f(Lote);
        f.show();
        EXPECT_TRUE(f.listas().grava(f.CXG_PesagensDBTV->queryModel(), celula(f, 2, "TIPIFICACAO_A"), 1));
        ScriptedMessages mensagens;
        // Answering No must cancel the close event, so the form is still visible after close().
        mensagens.answer(platform::ui::mrNo);
        f.close();
        EXPECT_EQ(mensagens.shown().at(0).text, "As alterações realizadas não serão salvas. Deseja realmente sair?");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(retrato(*m_session, Lote), antes);
    }
}

// The counterpart of the refused case: the counts the form proposes are accepted unchanged, so one
// Yes is the only answer needed and the lot is closed through the button's handler, without
// confirming corrections first.
TEST_F(Reclassificacao, closing_with_the_dead_animals_confirmed_closes_the_lot)
{
    s_db->exec("UPDATE xarvo_pec.parametros SET informar_animais_mortos = 1 WHERE codigo_empresa = 1;");
    TF_ReclassificacaoPesagens f(Lote);
    f.show();
    ScriptedModalRunner runner;
    ScriptedMessages mensagens;
    mensagens.answer(platform::ui::mrYes);
    QString png;
    runner.then([&](QDialog &d) {
        auto &m = dynamic_cast<TF_LoteAbateQuantidadeMortos &>(d);
        // The weights read "##,###,##0.00".
        EXPECT_EQ(m.DBEdit11->text(), QStringLiteral("240,00"));
        EXPECT_EQ(m.DBEdit12->text(), QStringLiteral("240,00"));
        EXPECT_EQ(m.DBEdit13->text(), QStringLiteral("480,00"));
        png = QDir::temp().filePath(QStringLiteral("F_LoteAbateQuantidadeMortos.png"));
        EXPECT_TRUE(m.grab().save(png));
        m.B_Grava->click();
        EXPECT_TRUE(m.vConfirmado);
    });
    f.btnEncerrarLoteClick();
    EXPECT_TRUE(runner.allRun());
    // A successful closing also closes the form, unlike the refusals above.
    EXPECT_FALSE(f.isVisible());
    // One dead in transit and one sequestered are stored on the lot, together with the closing
    // date.
    EXPECT_EQ(valor("SELECT qtde_mortos_viagem || '/' || qtde_mortos_sequestro || '/' ||"
                    " (data_encerramento IS NOT NULL) FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1")
                  .toString(),
              "1/1/true");
    // SetUp removed the lot's prices, so these rows come from this closing. Their quantities add
    // up to all six weighings, the two dead animals included; a second set of rows for the same
    // heads would double the sum.
    EXPECT_EQ(valor("SELECT sum(quantidade)::integer FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate = $1")
                  .toInt(),
              6);
}
