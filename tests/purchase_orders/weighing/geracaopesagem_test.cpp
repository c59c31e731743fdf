// Carcass-weighing generation on the real database, as the demo buyer: new,
// added and overwritten runs, the quality marking, the refusals that leave
// the lot as it was, and the undo that gives back exactly what a run
// changed; then the dialog itself, offscreen.
#include "U_GeraPesagemCarcaca.h"
#include "geracaopesagem.h"
#include "recusa.h"

#include "framework/NumEdit.h"

#include "platform/db/dberror.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/modalresult.h"

#include "../operatorsession.h"
#include "lotesdeteste.h"
#include "scriptedmessages.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace purchase_orders::weighing;
using platform::db::Session;
using uitest::ScriptedMessages;
using weighingtest::retrato;

namespace {

// The SQL in this fixture and its tests spells the same id out as 990101, so the two have to
// change together.
constexpr int Lote = 990101;

// A random source that walks through the range, so every run is repeatable.
Sorteio sorteioFixo()
{
    // The counter sits behind a shared_ptr so that copies of the lambda go on with one sequence,
    // while each call of sorteioFixo starts again from zero. With n = 10 the first draws are 37 %
    // 10 = 7, 74 % 10 = 4 and 111 % 10 = 1. A range of zero or less returns 0 without advancing,
    // which also keeps the modulo from dividing by zero.
    auto passo = std::make_shared<int>(0);
    return [passo](int n) { return n <= 0 ? 0 : (*passo += 37) % n; };
}

} // namespace

class GeracaoPesagem : public OperatorSessionTest<GeracaoPesagem> {
public:
    static constexpr const char *DatabaseName = "weighing_generation";
    static void prepareDatabase(const xarvo::test::TestDatabase &db) { weighingtest::criaOrdens(db); }

protected:
    // Also called by hand between the cases of the refusal test, so it has to take back whatever a
    // case may have done: weighings, the start date, and the limits and active flag of the
    // weighing classes. The range 0 to 999.99 covers the total of every pair the runs here
    // produce.
    void SetUp() override
    {
        OperatorSessionTest::SetUp();
        s_db->exec("DELETE FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate IN (990101, 990102);"
                   "UPDATE xarvo_pec.lote_abate SET data_inicio = NULL WHERE id_lote_abate IN (990101, 990102);"
                   "UPDATE xarvo_pec.classificacao_pesagem SET peso_inicial = 0, peso_final = 999.99, ativo = 1;");
    }

    // The planned 40 heads are the ceiling that cabecas is checked against, and the start time of
    // 07:30 is what a run is expected to store in the lot.
    PedidoGeracao pedido(int cabecas, ModoGeracao modo = ModoGeracao::Nova, double media = 120) const
    {
        PedidoGeracao p;
        p.idLote = Lote;
        p.especie = 1;
        p.cabecas = cabecas;
        p.media = media;
        p.quantidadePrevista = 40;
        p.dataInicio = QDateTime(QDate::currentDate().addDays(-1), QTime(7, 30));
        p.modo = modo;
        return p;
    }

    // Weighings of the lot: id, carcass numbers, weights, quality, typification, origin.
    std::vector<QStringList> pesagens()
    {
        // The tests read these columns by position, so a new one belongs at the end; positions 8
        // and 9 are the weighing class and the species. Ordering by id puts hand-inserted rows
        // with high ids, such as 990501, after the generated ones.
        const auto r = m_session->exec(
            QStringLiteral("SELECT id_carcaca_pesagem, carcaca1, carcaca2, peso1, peso2, id_qualidade_carcaca,"
                           "       id_tipificacao_gado, origem, id_classificacao_pesagem, id_especie_gado"
                           "  FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1 ORDER BY id_carcaca_pesagem"),
            {Lote});
        std::vector<QStringList> linhas;
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList l;
            for (int c = 0; c < r.columnCount(); ++c)
                l << r.value(i, c).toString();
            linhas.push_back(l);
        }
        return linhas;
    }
};

TEST_F(GeracaoPesagem, a_new_run_weighs_every_head_marks_thirty_percent_and_its_undo_restores_the_lot)
{
    // Taken before the run and compared as one text after the undo, so a single stored difference
    // in the lot's image fails the test.
    const QString antes = retrato(*m_session, Lote);
    const ExecucaoGeracao e = executaGeracao(*m_session, pedido(10), sorteioFixo());
    EXPECT_FALSE(m_session->inTransaction());
    const auto linhas = pesagens();
    ASSERT_EQ(linhas.size(), 10u);
    EXPECT_EQ(e.inseridas.size(), 10u);
    EXPECT_TRUE(e.anteriores.empty());
    // Thirty percent of 10 heads gives 3.
    EXPECT_EQ(e.marcadasComQualidade, 3);
    int comQualidade = 0;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const QStringList &l = linhas[i];
        // Each head takes two consecutive numbers: the first gets 1 and 2, the tenth 19 and 20.
        EXPECT_EQ(l[1].toInt(), int(i) * 2 + 1);
        EXPECT_EQ(l[2].toInt(), int(i) * 2 + 2);
        const double a = l[3].toDouble(), b = l[4].toDouble();
        // The lower limit is 80 percent of the requested average: 0.8 * 120 = 96. The overwrite
        // test uses the same proportion, 0.8 * 150 = 120.
        EXPECT_GE(a, 96);
        EXPECT_LE(a, 139.5);
        EXPECT_GE(b, a);
        EXPECT_DOUBLE_EQ(a * 2, std::round(a * 2));   // ends in .0 or .5
        EXPECT_DOUBLE_EQ(b * 2, std::round(b * 2));
        EXPECT_EQ(l[6], "54");
        EXPECT_EQ(l[7], "M");
        EXPECT_FALSE(l[8].isEmpty());
        EXPECT_EQ(l[9], "1");
        // Quality 24 is what an unmarked weighing carries, so a different one counts as marked.
        if (l[5] != "24")
            ++comQualidade;
    }
    EXPECT_EQ(comQualidade, 3);
    // The marked ones are the lightest band B, with the qualities in their order.
    const auto marcadas = m_session->exec(
        QStringLiteral("SELECT id_qualidade_carcaca FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = $1"
                       " ORDER BY peso2, id_carcaca_pesagem LIMIT 3"),
        {Lote});
    // The qualities a marking can hand out, in id order, leaving out the 24 of unmarked weighings.
    const auto qualidades = m_session->exec(QStringLiteral(
        "SELECT id_qualidade_carcaca FROM xarvo_pec.qualidade_carcaca WHERE id_qualidade_carcaca <> 24"
        " ORDER BY 1"));
    // The lightest weighing gets the first quality, the next the second, and so on. When the table
    // has fewer than three, the last one repeats: with two rows the indexes are 0, 1, 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(marcadas.value(i, 0), qualidades.value(std::min(i, qualidades.rowCount() - 1), 0));
    EXPECT_EQ(m_session->scalar(QStringLiteral("SELECT to_char(data_inicio, 'HH24:MI') FROM xarvo_pec.lote_abate"
                                               " WHERE id_lote_abate = $1"),
                                {Lote})
                  .toString(),
              "07:30");

    // The undo works from the result of the run, which holds the inserted weighings and the former
    // content of overwritten ones, so e has to be kept until then.
    desfazGeracao(*m_session, e);
    EXPECT_EQ(retrato(*m_session, Lote), antes);
}

TEST_F(GeracaoPesagem, an_added_run_numbers_on_and_marks_only_its_own_weighings)
{
    // Two scale weighings, light ones, that an added run must leave alone.
    s_db->exec("INSERT INTO xarvo_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, carcaca1, carcaca2, peso1,"
               " peso2, id_qualidade_carcaca, id_tipificacao_gado, id_especie_gado, origem, id_classificacao_pesagem)"
               " SELECT 990500 + n, 990101, 2 * n - 1, 2 * n, 50, 50, 2, 2, 1, 'B',"
               "  (SELECT min(id_classificacao_pesagem) FROM xarvo_pec.classificacao_pesagem"
               "    WHERE id_especie_gado = 1 AND codigo_empresa = 1)"
               " FROM generate_series(1, 2) n;");
    // At 50 a side, the two scale weighings would be the first marked if the whole lot were ranked
    // by weight; their unchanged quality shows that only the new rows are candidates. They are
    // part of this image, so the undo has to leave them in place too.
    const QString antes = retrato(*m_session, Lote);
    const ExecucaoGeracao e = executaGeracao(*m_session, pedido(10, ModoGeracao::Adiciona), sorteioFixo());
    const auto linhas = pesagens();
    ASSERT_EQ(linhas.size(), 12u);
    // The scale weighings (the highest ids here) keep their quality.
    EXPECT_EQ(linhas[10][5], "2");
    EXPECT_EQ(linhas[11][5], "2");
    EXPECT_EQ(linhas[10][7], "B");
    EXPECT_EQ(linhas[0][1], "5");   // after carcasses 1 to 4
    // Numbering goes on from 5, so head i takes 5 + 2i and 6 + 2i, and the tenth ends at 24.
    EXPECT_EQ(linhas[9][2], "24");
    EXPECT_EQ(e.marcadasComQualidade, 3);
    desfazGeracao(*m_session, e);
    EXPECT_EQ(retrato(*m_session, Lote), antes);
}

TEST_F(GeracaoPesagem, an_overwrite_rewrites_the_generated_weighings_inserts_the_extra_heads_and_undoes_exactly)
{
    // The result is dropped on purpose: the only undo in this test is that of the overwrite.
    executaGeracao(*m_session, pedido(5), sorteioFixo());
    // Somebody reclassified one weighing since: the overwrite takes it as it stands.
    s_db->exec("UPDATE xarvo_pec.carcaca_pesagem SET modificado = 1, id_qualidade_carcaca = 2"
               " WHERE id_carcaca_pesagem = (SELECT max(id_carcaca_pesagem) FROM xarvo_pec.carcaca_pesagem"
               "                              WHERE id_lote_abate = 990101)");
    const auto primeiras = pesagens();
    // Taken after the reclassification, so the undo has to bring back quality 2 and the modified
    // flag, and not the row as the first run wrote it.
    const QString antes = retrato(*m_session, Lote);
    const ExecucaoGeracao e = executaGeracao(*m_session, pedido(7, ModoGeracao::Sobrepoe, 150), sorteioFixo());
    // Seven heads over five stored ones: five rows are rewritten, with their former content kept
    // for the undo, and the remaining 7 - 5 = 2 are inserted.
    EXPECT_EQ(e.anteriores.size(), 5u);
    EXPECT_EQ(e.inseridas.size(), 2u);
    const auto linhas = pesagens();
    ASSERT_EQ(linhas.size(), 7u);
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (i < primeiras.size()) {
            EXPECT_EQ(linhas[i][0], primeiras[i][0]);   // the same rows, written over
        }
        // Unlike an added run, an overwrite numbers the carcasses from 1 again, and the two
        // inserted heads follow on with 11 to 14.
        EXPECT_EQ(linhas[i][1].toInt(), int(i) * 2 + 1);
        EXPECT_GE(linhas[i][3].toDouble(), 120);       // around the new average
        EXPECT_EQ(linhas[i][7], "M");
    }
    desfazGeracao(*m_session, e);
    EXPECT_EQ(retrato(*m_session, Lote), antes);
}

TEST_F(GeracaoPesagem, refused_runs_and_undos_leave_the_lot_as_it_was)
{
    // The texts are matched as fragments, so a case may give only the part that matters. The
    // limits in numbers: 41 exceeds the planned 40; 30 stored plus 15 added make 45; one weighing
    // of origin B among those of origin M is enough to refuse an overwrite. A class limit of 200
    // lies below pairs that total about 240 for an average of 120, and the single head of the
    // inactive class weighs exactly 2 * 120 = 240.
    const struct {
        const char *caso;
        const char *preparo;
        int cabecas;
        ModoGeracao modo;
        const char *mensagem;
    } casos[] = {
        {"heads above the planned ones", "", 41, ModoGeracao::Nova,
         "Valor ultrapassa a Quantidade de Cabeças existente no Lote!"},
        {"added heads above the planned ones",
         "INSERT INTO xarvo_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso1, peso2, origem)"
         " SELECT 990600 + n, 990101, 100, 100, 'M' FROM generate_series(1, 30) n;",
         15, ModoGeracao::Adiciona, "Valor ultrapassa a Quantidade de Cabeças existente no Lote!"},
        {"an overwrite over scale weighings",
         "INSERT INTO xarvo_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso1, peso2, origem)"
         " VALUES (990700, 990101, 100, 100, 'M'), (990701, 990101, 100, 100, 'B');",
         2, ModoGeracao::Sobrepoe, "Somente pesagens geradas podem ser substituídas."},
        {"a total no class covers",
         "UPDATE xarvo_pec.classificacao_pesagem SET peso_final = 200 WHERE id_especie_gado = 1;",
         10, ModoGeracao::Nova, "Atenção! Classificação Pesagem não localizada! Espécie: Boi Gordo Peso: "},
        {"an inactive class",
         "UPDATE xarvo_pec.classificacao_pesagem SET ativo = 0 WHERE id_especie_gado = 1;",
         1, ModoGeracao::Nova, "Peso: 240 Empresa: 1"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts from the reset lot and classes; without this the narrowed or inactive
        // class of one case would refuse the next for the wrong reason.
        SetUp();
        if (*c.preparo)
            s_db->exec(c.preparo);
        const QString antes = retrato(*m_session, Lote);
        try {
            executaGeracao(*m_session, pedido(c.cabecas, c.modo), sorteioFixo());
            // Reached only when nothing was thrown. An exception other than Recusa is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "not refused";
        } catch (const Recusa &r) {
            EXPECT_TRUE(r.mensagem().contains(QString::fromUtf8(c.mensagem))) << r.mensagem().toStdString();
        }
        // The run has to end its own transaction before the refusal leaves it, or the next
        // statements on this session would run inside it.
        EXPECT_FALSE(m_session->inTransaction());
        EXPECT_EQ(retrato(*m_session, Lote), antes);
    }

    // An undo after somebody changed a generated weighing, or removed one.
    for (const char *mudanca : {"UPDATE xarvo_pec.carcaca_pesagem SET id_qualidade_carcaca = 2, modificado = 1"
                                " WHERE id_carcaca_pesagem = (SELECT min(id_carcaca_pesagem)"
                                " FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = 990101)",
                                "DELETE FROM xarvo_pec.carcaca_pesagem WHERE id_carcaca_pesagem = (SELECT"
                                " max(id_carcaca_pesagem) FROM xarvo_pec.carcaca_pesagem WHERE id_lote_abate = 990101)"}) {
        SCOPED_TRACE(mudanca);
        SetUp();
        const ExecucaoGeracao e = executaGeracao(*m_session, pedido(4), sorteioFixo());
        s_db->exec(mudanca);
        // Taken after the outside change, so the refused undo has to keep that change and also
        // leave the other three weighings alone: it undoes the whole run or nothing.
        const QString antes = retrato(*m_session, Lote);
        EXPECT_THROW(desfazGeracao(*m_session, e), Recusa);
        EXPECT_EQ(retrato(*m_session, Lote), antes);
    }
}

TEST_F(GeracaoPesagem, a_run_waits_for_another_session_working_on_the_lot_and_changes_nothing_when_it_gives_up)
{
    // A second connection holds the row lock on the lot. It is released only by the rollback
    // further down in this same thread, so the run cannot succeed by waiting.
    auto b = Session::open(s_db->dsn("aprovador"));
    b->exec("SET ROLE xarvo_user");
    b->begin();
    b->exec("SELECT 1 FROM xarvo_pec.lote_abate WHERE id_lote_abate = $1 FOR UPDATE", {Lote});
    // Without a limit the run would wait forever for a lock that this thread holds through b.
    // After 300 ms the database gives up, which arrives as a DbError and not as a Recusa.
    m_session->exec("SET lock_timeout = '300ms'");
    const QString antes = retrato(*m_session, Lote);
    EXPECT_THROW(executaGeracao(*m_session, pedido(5), sorteioFixo()), platform::db::DbError);
    EXPECT_FALSE(m_session->inTransaction());
    b->rollback();
    EXPECT_EQ(retrato(*m_session, Lote), antes);
    // Once the other session is done, the same run goes through.
    EXPECT_EQ(executaGeracao(*m_session, pedido(5), sorteioFixo()).inseridas.size(), 5u);
}

TEST_F(GeracaoPesagem, the_dialog_generates_and_undoes_through_its_buttons)
{
    LoteGeracao lote{Lote, weighingtest::Ordem, QDate::currentDate().addDays(-1), 40};
    TF_GeraPesagemCarcaca dialogo(lote);
    // Replaces the random source before the first run, so the dialog's weighings are repeatable
    // like those of the direct calls.
    dialogo.setSorteio(sorteioFixo());
    dialogo.show();
    EXPECT_EQ(dialogo.NumEdit1->Value(), 40);
    EXPECT_EQ(dialogo.B_Sair->text(), "&Executa");
    EXPECT_FALSE(dialogo.SpeedButton2->isEnabled());

    {
        ScriptedMessages mensagens;
        mensagens.answer(platform::ui::mrOk);
        dialogo.B_Sair->click();
        ASSERT_EQ(mensagens.shown().size(), 1u);
        EXPECT_EQ(mensagens.shown()[0].text, "É necessário informar os parâmetros!");
    }
    {
        // More heads than the lot plans: refused on leaving the field.
        ScriptedMessages mensagens;
        mensagens.answer(platform::ui::mrOk);
        dialogo.NumEdit1->setValue(41);
        // The exit handler is called directly in place of a focus change. It shows its message
        // first and then throws Abort, so the scripted answer has to be ready beforehand.
        EXPECT_THROW(dialogo.NumEdit1Exit(), platform::ui::Abort);
        EXPECT_EQ(mensagens.shown().at(0).text, "Valor ultrapassa a Quantidade de Cabeças existente no Lote!");
    }
    dialogo.NumEdit1->setValue(6);
    dialogo.NumEdit2->setValue(120);
    dialogo.NumEdit3->setValue(1);
    // Leaving the species field is what looks up the number and fills the label checked next.
    dialogo.NumEdit3Exit();
    EXPECT_EQ(dialogo.lblEspecie->text(), "Boi Gordo");
    {
        ScriptedMessages mensagens;
        // Answers are used up in order: Yes to the question before the run, Ok to the closing
        // message. The lot is still empty, so nothing is asked about replacing weighings.
        mensagens.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
        dialogo.B_Sair->click();
        EXPECT_TRUE(mensagens.allAnswered());
        EXPECT_EQ(mensagens.shown().back().text, "Processamento Concluído com Sucesso! ");
    }
    EXPECT_EQ(pesagens().size(), 6u);
    EXPECT_TRUE(dialogo.SpeedButton2->isEnabled());
    // Only checks that the dialog can be drawn and saved; the picture is not compared with
    // another.
    const QString png = QDir::temp().filePath(QStringLiteral("F_GeraPesagemCarcaca.png"));
    EXPECT_TRUE(dialogo.grab().save(png));

    {
        // A second run: the lot has weighings; "No" adds to them.
        ScriptedMessages mensagens;
        // The middle answer goes to the replacement question: No adds six heads to the six stored,
        // 12 in all and well under the planned 40.
        mensagens.answer(platform::ui::mrYes).answer(platform::ui::mrNo).answer(platform::ui::mrOk);
        dialogo.B_Sair->click();
        EXPECT_TRUE(mensagens.allAnswered());
        EXPECT_EQ(mensagens.shown()[1].text, "Já existem Pesagens para o Lote selecionado, deseja substituí-las?");
    }
    EXPECT_EQ(pesagens().size(), 12u);
    {
        ScriptedMessages mensagens;
        mensagens.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
        dialogo.SpeedButton2->click();
        EXPECT_EQ(mensagens.shown()[0].text, "Deseja Desfazer o Processo? ");
    }
    EXPECT_EQ(pesagens().size(), 6u);   // only the last run is undone
    // The button goes off although the six weighings of the first run remain, since the dialog
    // offers the undo of its latest run alone.
    EXPECT_FALSE(dialogo.SpeedButton2->isEnabled());
}
