// The order editor driven offscreen through the planner on the demo data of
// a fresh database: new and changed orders with their items and terms, the
// checks that refuse a save, the buttons by state, the header's look-ups.
#include "U_OrdemCompra.h"
#include "consultacontribuinte.h"
#include "editor/U_DisponibilidadeCaixaDetalhe.h"
#include "editor/U_LoginOrdemCompra.h"
#include "editor/U_OrdemCompraDetalhe.h"
#include "editor/U_OrdemCompraItens.h"
#include "editor/validacota.h"
#include "historicoaprovacao.h"
#include "states/operacoesordem.h"

#include "database.h"
#include "globalforms.h"
#include "search/tf_pesquisaglobal5.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/planner/dayplanner.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"
#include "platform/ui/querytablemodel.h"

#include "plannersession.h"
#include "operatorhelpers.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace purchase_orders;
using platform::db::Query;
using platform::db::Session;
using uitest::ScriptedMessages;
using uitest::ScriptedModalRunner;

using ordertest::textos;
using ordertest::senhaDe;

namespace {

// Types into a bound line edit and leaves it, as a user would.
void digita(QLineEdit *edit, const QString &texto)
{
    // A fatal assertion returns from this helper alone, so on a null edit the calling test records
    // the failure and still goes on to its next statement.
    ASSERT_NE(edit, nullptr);
    // Setting the text changes the widget alone. The commit then hands it to the bound field, and
    // the exit handler runs last, as it would when the focus leaves. That last step is where a
    // typed code turns into its looked-up data: typing 1002 as the producer gives the row the name
    // "Maria Helena Rezende".
    edit->setText(texto);
    platform::ui::DataLink::of(edit)->commit();
    // Edits without an exit handler are accepted too; for them the commit is the last step.
    if (auto *saida = platform::ui::ExitHandler::of(edit))
        saida->run();
}

// A taxpayer registry that answers what it is told.
class RegistroFalso : public ConsultaContribuinte {
public:
    // What the next enquiry answers. With 0 the saves in these tests go through, 1 brings the
    // refusal for an inactive taxpayer and -1 the one for a status that could not be verified. A
    // case that changes it has to set it back to 0 for the cases after it.
    int resposta = 0;
    int chamadas = 0;
    int ConsultaCNPJ(const QString &, const QString &, int) override
    {
        ++chamadas;
        return resposta;
    }
};

// Fixture of the editor tests. The base supplies the planner, the operator's session and an
// administrator's connection; tests use the last one to prepare rows, to play another session and
// to read what was really stored. Settings and demo rows that a test changes are put back by the
// test itself, so a new test that touches them has to do the same.
class Editor : public PlannerSessionTest<Editor> {
public:
    static constexpr const char *DatabaseName = "order_editor";

protected:
    // A pending order of the first line, today, that no other test uses.
    int novaOrdemPendente(int produtor = 102, int propriedade = 12)
    {
        // The number comes from the sequence the orders use, so repeated calls, also within one
        // test, give separate orders and cannot collide with those the editor creates.
        const int ordem = m_admin->scalar("SELECT nextval('xarvo_pec.sq_ordem_compra_gado')").toInt();
        // The values are chosen to pass the save checks, so a test has to break just one thing.
        // Slaughter is today and the validity ends ten days later; property 12 belongs to entity
        // 102. These are entity ids, not the codes a user types: 102 is the producer with code
        // 1002 and 201 the adviser with code 2001.
        m_admin->exec("INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao,"
                      " situacao, data_compra, data_emissao, data_embarque, data_abate, data_validade, usuario,"
                      " codigo_funcionario, id_entidade_acessor, id_entidade_proprietario, id_propriedade_rural,"
                      " id_destino_abate, codigo_indice)"
                      " VALUES ($1, 1, 1, 'PE', current_date, current_date, current_date, current_date,"
                      " current_date + 10, 'COMPRADOR', 10, 201, $2, $3, 1, 1)",
                      {ordem, produtor, propriedade});
        // Other tests count on this single item: species 1, 10 head at 20 and a price of 300,
        // state O, tax-table value 4200. A second item of species 1 is refused as a duplicate
        // because of it, and the counts that stay at 1 refer to it.
        m_admin->exec("INSERT INTO xarvo_pec.item_ordem_compra_gado (id_item_ordem_compra_gado, id_ordem_compra_gado,"
                      " id_especie_gado, quantidade, peso_medio, valor_arroba, id_raca, situacao, valor_pauta)"
                      " VALUES (nextval('xarvo_pec.sq_item_ordem_compra_gado'), $1, 1, 10, 20, 300, 1, 'O', 4200)",
                      {ordem});
        // The rows were written over another connection, so the planner has to search again before
        // it knows the order. The locate then makes it the current row, which is the one the
        // editor opens.
        m_planner->B_LocalizaClick();
        // EXPECT and not ASSERT, because a fatal assertion needs a void function and this one
        // returns the order number.
        EXPECT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
        return ordem;
    }

    QString linha(int ordem)
    {
        // Takes the order and its items as one text, so that comparing two calls reveals a change
        // in any column, also in columns added later. The items are sorted by id to keep the text
        // stable, and COALESCE turns the null that json_agg gives for no items into an empty text.
        return m_admin->scalar("SELECT row_to_json(o)::text FROM xarvo_pec.ordem_compra_gado o"
                               " WHERE id_ordem_compra_gado = $1", {ordem}).toString()
               + m_admin->scalar("SELECT COALESCE(json_agg(i ORDER BY i.id_item_ordem_compra_gado)::text, '')"
                                 "  FROM xarvo_pec.item_ordem_compra_gado i WHERE id_ordem_compra_gado = $1", {ordem})
                     .toString();
    }

    // Opens the planner's current order in the editor and runs step inside it.
    // Dialogs the step opens (the item dialog) take the steps that follow.
    void altera(const std::function<void(TF_OrdemCompraDetalhe &)> &passo,
                const std::vector<ScriptedModalRunner::Step> &seguintes = {})
    {
        // The steps have to be queued before the click, because the editor runs modally and the
        // click returns only after it has closed. The first step gets the editor; the following
        // ones get the dialogs opened from inside it, in the order in which they appear.
        ScriptedModalRunner runner;
        runner.then([&](QDialog &d) {
            // The cast to a reference throws when another dialog turns up in the editor's place,
            // so a step cannot go on with the wrong window.
            auto &editor = dynamic_cast<TF_OrdemCompraDetalhe &>(d);
            passo(editor);
        });
        for (const auto &s : seguintes)
            runner.then(s);
        m_planner->B_Altera->click();
        // A dialog that did not open would leave its step waiting, and the expectations inside
        // that step would be skipped without a sound. This check turns that into a failure.
        EXPECT_TRUE(runner.allRun());
    }

    template <class T>
    T *filho(QWidget &w, const char *nome)
    {
        auto *c = w.findChild<T *>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // Answers are queued before the action that raises the message, since the message appears
    // while the action is still running. The texts shown accumulate over the whole test: a test
    // expecting none can ask once at its end, while a loop has to look at the last one or count
    // from the size it noted before.
    ScriptedMessages m_messages;
};

// Drives three dialogs from one click. The editor's step fills the header and, while it is still
// running, its item button opens the item dialog twice; these are served by the two steps queued
// after it. The stored rows are then read over the administrator's connection, so the expectations
// do not depend on what the editor holds in memory.
TEST_F(Editor, novo_creates_an_order_with_its_header_two_items_and_two_terms)
{
    // Filled in by the editor's step and read after the editor has closed. It stays 0 if the step
    // does not get that far, which the check before the queries catches.
    int ordem = 0;
    ScriptedModalRunner runner;
    // Builds the step for one item dialog. The step runs long after this call has returned, so it
    // holds its own copies of the arguments; they are pointers to string literals, which live as
    // long as the program.
    auto item = [&](const char *raca, const char *especie, const char *quantidade, const char *peso, const char *preco) {
        return [=, this](QDialog &d) {
            auto &dialogo = dynamic_cast<TF_OrdemCompraItens &>(d);
            EXPECT_EQ(dialogo.windowTitle(), "Itens da Compra de Gado");
            EXPECT_EQ(dialogo.lblUnidade->text(), "@");
            digita(dialogo.DBEdit5, raca);
            digita(dialogo.DBEdit1, especie);
            digita(dialogo.DBEdit2, quantidade);
            digita(dialogo.DBEdit3, peso);
            digita(dialogo.DBEdit4, preco);
            dialogo.B_Grava->click();
        };
    };
    runner.then([&](QDialog &d) {
        auto &editor = dynamic_cast<TF_OrdemCompraDetalhe &>(d);
        EXPECT_EQ(editor.windowTitle(), "Detalhe das Ordens de Compra de Matéria Prima");
        EXPECT_EQ(editor.MainTable->state(), Query::State::Insert);
        // The user types codes, the row stores ids: adviser 2001 ends up as entity 201, producer
        // 1002 as entity 102 and the origin MI as destination 1, which the queries below confirm.
        digita(editor.DBEdit7, "10");
        digita(editor.DBEdit1, "2001");
        digita(editor.DBEdit2, "1002");
        digita(editor.DBEdit3, "12");
        digita(editor.DBEdt_Procedencia, "MI");
        // These values were not typed. They come from the look-ups that run as the edits are left,
        // and need no save.
        EXPECT_EQ(editor.MainTable->fieldByName("Pecuarista").asString(), "Maria Helena Rezende");
        EXPECT_EQ(editor.MainTable->fieldByName("Propriedade Rural").asString(), "Fazenda Santa Helena");
        EXPECT_EQ(editor.MainTable->fieldByName("UF").asString(), "MS");
        EXPECT_EQ(editor.MainTable->fieldByName("Distância Total").asDouble(), 140.0);
        EXPECT_EQ(editor.MainTable->fieldByName("Comprador Ordem Compra").asString(), "Carlos Eduardo Comprador");
        // A date set from code has to be committed as well, or the row would keep its earlier
        // value. Five days from now lies after the slaughter, as the validity check demands.
        editor.dtValidade->setDate(QDate::currentDate().addDays(5));
        platform::ui::DataLink::of(editor.dtValidade)->commit();
        editor.SpeedButton6->click();   // saves the order, then the first item
        editor.SpeedButton6->click();
        // Read once the first item has caused the order to be saved, so that this is the number
        // under which the row is stored.
        ordem = editor.MainTable->fieldByName("Número Ordem Compra").asInteger();
        EXPECT_EQ(editor.Q_Item_Ordem_Compra_Gado().recordCount(), 2);
        // The head count follows the items without a save by the user: 20 + 10 = 30.
        EXPECT_EQ(editor.MainTable->fieldByName("CABECA").asInteger(), 30);

        Query &termos = editor.Q_Forma_Pagamento();
        // The two shares make exactly 100 %, the most the terms may add up to. Form 1 falls due on
        // the slaughter day and form 3 thirty days after it.
        for (const auto &[forma, percentual] : {std::pair{1, 60.0}, std::pair{3, 40.0}}) {
            editor.SpeedButton15->click();
            // The fields below write to whatever row is current, so the step ends here if the
            // button has not started a new one.
            ASSERT_EQ(termos.state(), Query::State::Insert);
            termos.fieldByName("Código").setValue(forma);
            termos.fieldByName("ESPECIE_TITULO").setValue("DUP");
            termos.fieldByName("Percentual").setValue(percentual);
            termos.post();
        }
        EXPECT_EQ(termos.recordCount(), 2);
        editor.B_Grava->click();
    });
    // The steps are queued in the order of the two clicks on the item button: the steer first,
    // then the cow.
    runner.then(item("NEL", "1", "20", "18", "310"));
    runner.then(item("ANG", "2", "10", "14", "285.5"));
    m_planner->B_Novo->click();
    EXPECT_TRUE(runner.allRun());
    // A message, even one that was answered, would show up here; the whole path has to run without
    // a question or a refusal.
    EXPECT_TRUE(textos(m_messages).isEmpty()) << textos(m_messages).join(" | ").toStdString();
    ASSERT_GT(ordem, 0);

    const auto o = m_admin->exec("SELECT situacao, id_entidade_proprietario, id_propriedade_rural, codigo_funcionario,"
                                 " id_entidade_acessor, valor_total, cabeca, total_pauta, id_destino_abate, usuario"
                                 " FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {ordem});
    ASSERT_EQ(o.rowCount(), 1);
    EXPECT_EQ(o.value(0, 0).toString(), "PE");
    EXPECT_EQ(o.value(0, 1).toInt(), 102);
    EXPECT_EQ(o.value(0, 2).toInt(), 12);
    EXPECT_EQ(o.value(0, 3).toInt(), 10);
    EXPECT_EQ(o.value(0, 4).toInt(), 201);
    // Head × weight × price, summed over the items: 20 × 18 × 310 = 111600 and 10 × 14 × 285.5 =
    // 39970, together 151570.
    EXPECT_DOUBLE_EQ(o.value(0, 5).toDouble(), 20 * 18 * 310 + 10 * 14 * 285.5);
    EXPECT_EQ(o.value(0, 6).toInt(), 30);
    // The tax-table total counts heads and ignores weight and price: 20 × 4200 + 10 × 3300 =
    // 117000.
    EXPECT_DOUBLE_EQ(o.value(0, 7).toDouble(), 20 * 4200 + 10 * 3300);
    EXPECT_EQ(o.value(0, 8).toInt(), 1);
    EXPECT_EQ(o.value(0, 9).toString(), "COMPRADOR");

    // Sorting by species fixes which item is row 0 (species 1) and which is row 1 (species 2);
    // without it the expectations by row number could hit the wrong one.
    const auto itens = m_admin->exec("SELECT i.id_especie_gado, r.codigo_raca, i.quantidade, i.situacao,"
                                     " i.aliquota_comissao, i.usuario_criacao, i.forma_pagamento"
                                     " FROM xarvo_pec.item_ordem_compra_gado i JOIN xarvo_pec.raca r ON r.id_raca = i.id_raca"
                                     " WHERE i.id_ordem_compra_gado = $1 ORDER BY i.id_especie_gado", {ordem});
    ASSERT_EQ(itens.rowCount(), 2);
    EXPECT_EQ(itens.value(0, 1).toString(), "NEL");
    EXPECT_EQ(itens.value(1, 1).toString(), "ANG");
    EXPECT_EQ(itens.value(0, 3).toString(), "O");
    // The adviser's commission is a rate per species.
    EXPECT_DOUBLE_EQ(itens.value(0, 4).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(itens.value(1, 4).toDouble(), 0.8);
    EXPECT_EQ(itens.value(0, 5).toString(), "COMPRADOR");
    EXPECT_EQ(itens.value(0, 6).toString(), "VI");

    // Gathers both instalments into one row. Casting the due dates to date before subtracting
    // gives whole days, so the time of day plays no part.
    const auto termos = m_admin->exec("SELECT sum(porcentagem), sum(valor_parcela), count(*),"
                                      " min(data)::date - current_date, max(data)::date - current_date"
                                      " FROM xarvo_pec.forma_pagamento_ordem_compra WHERE id_ordem_compra_gado = $1",
                                      {ordem});
    EXPECT_DOUBLE_EQ(termos.value(0, 0).toDouble(), 100.0);
    // The instalments carry amounts as well as shares, and together they have to give the order's
    // total: 60 % of 151570 is 90942 and 40 % is 60628.
    EXPECT_DOUBLE_EQ(termos.value(0, 1).toDouble(), 20 * 18 * 310 + 10 * 14 * 285.5);
    EXPECT_EQ(termos.value(0, 2).toInt(), 2);
    EXPECT_EQ(termos.value(0, 3).toInt(), 0);    // at sight: the slaughter day
    EXPECT_EQ(termos.value(0, 4).toInt(), 30);   // thirty days after it

    // The planner shows the saved order at once, selected.
    const int indice = m_planner->DBPlanner2().findItem(ordem);
    // A negative index means that the planner does not show the order.
    ASSERT_GE(indice, 0);
    EXPECT_EQ(m_planner->DBPlanner2().selectedItem(), indice);
    EXPECT_EQ(m_planner->MainTable->fieldByName("Número Ordem Compra").asInteger(), ordem);
}

TEST_F(Editor, altera_changes_an_item_and_the_remarks_and_saves_them)
{
    const int ordem = novaOrdemPendente();
    altera(
        [&](TF_OrdemCompraDetalhe &editor) {
            EXPECT_EQ(editor.MainTable->state(), Query::State::Edit);
            EXPECT_EQ(editor.Q_Item_Ordem_Compra_Gado().recordCount(), 1);
            // The button opens the current item in the item dialog, which the step passed below
            // the editor's step answers. The click returns once that dialog has closed, so the
            // remarks are typed afterwards and one save takes both changes.
            EXPECT_TRUE(editor.SpeedButton11->isEnabled());
            editor.SpeedButton11->click();
            // Memos are not line edits and so cannot go through the typing helper; setting the
            // text and committing it by hand does the same.
            auto *memo = editor.findChild<QPlainTextEdit *>("DBMemo2");
            memo->setPlainText("Embarque pela manhã");
            platform::ui::DataLink::of(memo)->commit();
            editor.B_Grava->click();
        },
        {[](QDialog &d) {
            auto &dialogo = dynamic_cast<TF_OrdemCompraItens &>(d);
            // The dialog has to open on the stored item, not on an empty one. The weight is left
            // alone further down and so keeps its stored 20.
            EXPECT_EQ(dialogo.DBEdit1->text(), "1");
            digita(dialogo.DBEdit5, "NEL");
            digita(dialogo.DBEdit2, "25");
            digita(dialogo.DBEdit4, "312");
            dialogo.B_Grava->click();
        }});
    EXPECT_TRUE(textos(m_messages).isEmpty()) << textos(m_messages).join(" | ").toStdString();
    // The cast to two decimals makes the text independent of how many the column itself would
    // print.
    EXPECT_EQ(m_admin->scalar("SELECT quantidade || '|' || valor_arroba::numeric(10,2) FROM xarvo_pec.item_ordem_compra_gado"
                              " WHERE id_ordem_compra_gado = $1", {ordem}).toString(), "25|312.00");
    // The header follows the changed item: the head count becomes 25 and the total 25 × 20 × 312 =
    // 156000, which the database prints with two decimals.
    EXPECT_EQ(m_admin->scalar("SELECT observacao || '|' || cabeca || '|' || valor_total FROM xarvo_pec.ordem_compra_gado"
                              " WHERE id_ordem_compra_gado = $1", {ordem}).toString(),
              QString("Embarque pela manhã|25|%1").arg(25 * 20 * 312) + ".00");
}

// Runs every row of the table through the same scene: a new order, a change made behind the open
// editor, the user's edit, a refused save. Three things must hold after it: the expected message,
// the edit still on screen, and the stored order unchanged by the save. To add a check, add a row
// whose edit breaks that one rule and no other.
TEST_F(Editor, every_check_refuses_with_its_message_and_leaves_database_and_screen_as_they_were)
{
    // The fake registry takes the place of the real one for the whole process. It lives on this
    // test's stack, so the earlier registry has to be put back before the test ends, or the
    // pointer would outlive the object.
    RegistroFalso registro;
    ConsultaContribuinte *anterior = setConsultaContribuinte(&registro);
    struct Case {
        const char *nome;
        std::function<void(Session &, int)> prepara;       // database state for the case
        std::function<void(Query &)> altera;               // the user's edit
        const char *mensagem;                             // start of the refusal
        std::function<void(Session &, int)> desfaz;        // puts the database back
    };
    auto nada = [](Session &, int) {};
    // Builds an edit that sets a single field. The name and the value are copied into it, as the
    // edit runs long after this call; an empty QVariant clears the field.
    auto campo = [](const char *nome, QVariant valor) {
        return [=](Query &q) { q.fieldByName(nome).setValue(valor); };
    };
    // The edits go straight to the row's fields, so no look-up helps them along: a case that
    // changes the producer has to set the code, the entity and the property itself. The message is
    // the start of the expected text, because some refusals go on with dates or other details.
    const Case cases[] = {
        {"producer", nada, campo("Código Pecuarista", QVariant()), "ATENÇÃO! É necessário informar o Pecuarista!", nada},
        {"property", nada, campo("ID_PROPRIEDADE_RURAL", QVariant()), "ATENÇÃO! É necessário informar a Propriedade Rural!", nada},
        {"foreign property", nada, campo("ID_PROPRIEDADE_RURAL", 11),
         "ATENÇÃO! A proriedade rural informada não pertence a este produtor.", nada},
        {"slaughter window", nada,
         [](Query &q) { q.fieldByName("Data Abate").setValue(QDateTime(QDate::currentDate().addDays(31), QTime(0, 0)));
                        // The validity moves along, to day 40. If it stayed at day 10, a slaughter
                        // on day 31 would also be later than the validity, and another check could
                        // refuse the save before the slaughter window is looked at.
                        q.fieldByName("DATA_VALIDADE").setValue(QDateTime(QDate::currentDate().addDays(40), QTime(0, 0))); },
         "A Data do Abate deve estar entre: ", nada},
        {"validity", nada, campo("DATA_VALIDADE", QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0))),
         "Operação não Permitida!\r\nA Data do Abate não poderá ser maior que a Data de Validade", nada},
        {"buyer", nada, campo("Código Funcionário", QVariant()), "Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não possui o Comprador Informado.", nada},
        {"receiving property", nada, campo("ID_PROPRIEDADE_RURAL_RECEB", 12),
         "Atenção! A Propriedade Rural do Recebimento não pode ser igual a da Negociação.", nada},
        {"state changed elsewhere",
         [](Session &s, int o) { s.exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'FE' WHERE id_ordem_compra_gado = $1", {o}); },
         campo("Observação", "x"), "ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada",
         [](Session &s, int o) { s.exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'PE' WHERE id_ordem_compra_gado = $1", {o}); }},
        {"blocked property",
         [](Session &s, int) { s.exec("INSERT INTO xarvo_pec.historico_bloqueio_propriedade VALUES (9001, 12, xarvo.sysdate(), 'B', NULL, 'Embargo ambiental')"); },
         campo("Observação", "x"), "Atenção! Propriedade Rural Bloqueada!\rMotivo: Embargo ambiental",
         [](Session &s, int) { s.exec("DELETE FROM xarvo_pec.historico_bloqueio_propriedade WHERE id_historico = 9001"); }},
        {"closed lots fix the producer",
         [](Session &s, int o) { s.exec("INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, data_fechamento) VALUES (9101, $1, 1, xarvo.sysdate())", {o}); },
         [](Query &q) { q.fieldByName("Código Pecuarista").setValue(1006); q.fieldByName("ID_ENTIDADE_PROPRIETARIO").setValue(106); q.fieldByName("ID_PROPRIEDADE_RURAL").setValue(16); },
         "ATENÇÃO! Operação não Permitida!. Escala de Abate já fechada",
         [](Session &s, int) { s.exec("DELETE FROM xarvo_pec.lote_abate WHERE id_lote_abate = 9101"); }},
        {"billed order",
         [](Session &s, int o) { s.execScript(QString("INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote, data_liberacao_fat) VALUES (9102, %1, 1, xarvo.sysdate());"
                                                      "INSERT INTO xarvo_pec.acerto (id_acerto, id_ordem_compra_gado, situacao) VALUES (9102, %1, 'A');"
                                                      "INSERT INTO xarvo_pec.acerto_lote VALUES (9102, 9102);").arg(o)); },
         campo("Observação", "x"), "Operação não Permitida!\r\nOrdem de Compra Faturada!",
         [](Session &s, int) { s.execScript("DELETE FROM xarvo_pec.acerto WHERE id_acerto = 9102; DELETE FROM xarvo_pec.lote_abate WHERE id_lote_abate = 9102;"); }},
        {"inactive adviser",
         [](Session &s, int) { s.exec("UPDATE xarvo_ven.entidade SET ativa = 0 WHERE id_entidade = 201"); },
         campo("Observação", "x"), "Atenção! Esse Assessor Pecuário encontra-se inativado no Sistema.",
         [](Session &s, int) { s.exec("UPDATE xarvo_ven.entidade SET ativa = 1 WHERE id_entidade = 201"); }},
        {"origin for the EU",
         [](Session &s, int) { s.exec("UPDATE xarvo_ven.entidade SET habilitado_ue = 1 WHERE id_entidade = 102"); },
         [](Query &q) { q.fieldByName("HABILITADO_UE").setValue(1); q.fieldByName("ID_DESTINO_ABATE").setValue(QVariant()); q.fieldByName("SIGLA").setValue(QVariant()); },
         "A empresa da Ordem de Compra está com o parâmetro \"Habilitado Exportação para União Européia\" marcado.",
         [](Session &s, int) { s.exec("UPDATE xarvo_ven.entidade SET habilitado_ue = 0 WHERE id_entidade = 102"); }},
        {"environmental registry",
         [](Session &s, int) { s.exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET valida_cadast_ambiental_rural = 1 WHERE codigo_empresa = 1"); },
         campo("NUMERO_CAR", QVariant()), "Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não possui o Cadastro Ambiental.",
         [](Session &s, int) { s.exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET valida_cadast_ambiental_rural = 0 WHERE codigo_empresa = 1"); }},
        {"slaughter for others", nada, campo("TIPO_ABATE", "T"),
         "É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para o Pecuarista 1002", nada},
        {"taxpayer inactive",
         [&registro](Session &, int) { registro.resposta = 1; },
         [](Query &q) { q.fieldByName("Código Pecuarista").setValue(1003); q.fieldByName("ID_ENTIDADE_PROPRIETARIO").setValue(103);
                        // The property changes together with the producer, because 12 does not
                        // belong to producer 1003 and the ownership check would otherwise be the
                        // one to refuse. What remains to stop the save is the registry's answer.
                        // The next case makes the same edit with the answer -1.
                        q.fieldByName("ID_PECUARISTA").setValue(3); q.fieldByName("ID_PROPRIEDADE_RURAL").setValue(13); },
         "ATENÇÃO! O CNPJ do Pecuarista não está ativo.", [&registro](Session &, int) { registro.resposta = 0; }},
        {"taxpayer registry unreachable",
         [&registro](Session &, int) { registro.resposta = -1; },
         [](Query &q) { q.fieldByName("Código Pecuarista").setValue(1003); q.fieldByName("ID_ENTIDADE_PROPRIETARIO").setValue(103);
                        q.fieldByName("ID_PECUARISTA").setValue(3); q.fieldByName("ID_PROPRIEDADE_RURAL").setValue(13); },
         "ATENÇÃO! Não foi possível verificar o status do CNPJ.", [&registro](Session &, int) { registro.resposta = 0; }},
        {"traceability demands the origin",
         [](Session &s, int) { s.exec("UPDATE xarvo.config_xarvo SET utiliza_rastreabilidade = 1"); },
         [](Query &q) { q.fieldByName("ID_DESTINO_ABATE").setValue(QVariant()); q.fieldByName("SIGLA").setValue(QVariant()); },
         "Atenção! O sistema está configurado para \"Utilizar Rastreabilidade\"",
         [](Session &s, int) { s.exec("UPDATE xarvo.config_xarvo SET utiliza_rastreabilidade = 0"); }},
        {"origin against unchecked signatures",
         [](Session &s, int o) { s.exec("INSERT INTO xarvo_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, id_propriedade_rural, id_entidade_proprietario) VALUES (9201, $1, 12, 102)", {o}); },
         [](Query &q) { q.fieldByName("ID_DESTINO_ABATE").setValue(2); q.fieldByName("SIGLA").setValue("UE"); },
         "Atenção! Não é permitido informar a Procedência UE pois a Ordem de Compra",
         [](Session &s, int) { s.exec("DELETE FROM xarvo_pec.recebimento_gado WHERE id_recebimento_gado = 9201"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        // Each case gets an order of its own, so nothing left by one refusal can influence the
        // next.
        const int ordem = novaOrdemPendente();
        QString preparado;
        // One answer is enough, since a refusal shows one message.
        m_messages.answer(platform::ui::mrOk);
        altera([&](TF_OrdemCompraDetalhe &editor) {
            // What another session does while the editor is open.
            c.prepara(*m_admin, ordem);
            // Taken after the preparation, which may itself change the order (one case closes it),
            // and before the user's edit. A later difference can thus come only from the save.
            preparado = linha(ordem);
            c.altera(*editor.MainTable);
            // Producer and property as edited, in one text. A refusal that reset the row to its
            // stored values would show as a difference after the click.
            const QString editado = editor.MainTable->fieldByName("Código Pecuarista").asString() + "|"
                                    + editor.MainTable->fieldByName("ID_PROPRIEDADE_RURAL").asString();
            editor.B_Grava->click();
            // The editor stays open in edit with what the user typed.
            EXPECT_TRUE(editor.isVisible());
            EXPECT_EQ(editor.MainTable->state(), Query::State::Edit);
            EXPECT_EQ(editor.MainTable->fieldByName("Código Pecuarista").asString() + "|"
                          + editor.MainTable->fieldByName("ID_PROPRIEDADE_RURAL").asString(),
                      editado);
            // The widget has to agree with the row as well; keeping the edit in memory would be no
            // use if the screen showed the old property.
            EXPECT_EQ(editor.DBEdit3->text(), editor.MainTable->fieldByName("ID_PROPRIEDADE_RURAL").asString());
            // Drops the edit so that leaving the editor has nothing to ask about. Otherwise the
            // closing question would become the last message, the one compared below.
            editor.MainTable->cancel();
        });
        const QStringList vistos = textos(m_messages);
        ASSERT_FALSE(vistos.isEmpty());
        EXPECT_TRUE(vistos.last().startsWith(QString::fromUtf8(c.mensagem)))
            << vistos.last().toStdString() << " instead of " << c.mensagem;
        EXPECT_EQ(linha(ordem), preparado);
        // Several preparations touch rows that all orders share, such as the adviser, the property
        // or the company's settings, so they have to be undone before the next case opens its
        // order.
        c.desfaz(*m_admin, ordem);
        // Discards what the planner's table still holds from the refused edit before the next
        // round searches again.
        m_planner->MainTable->cancelUpdates();
    }
    // Must stay behind the loop and before the end of the test, while the local registry still
    // exists.
    setConsultaContribuinte(anterior);
}

TEST_F(Editor, a_new_order_without_a_price_table_in_force_is_refused_when_prices_follow_the_table)
{
    // With this setting the prices follow the price table. The next statement ends every table of
    // the company yesterday, so none covers today.
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET validar_cota_oc = 2 WHERE codigo_empresa = 1");
    m_admin->exec("UPDATE xarvo_pec.preco_originacao SET vigencia_final = current_date - 1 WHERE codigo_empresa = 1");
    // A refused new order may leave no trace. The count of all orders is compared because there is
    // no stored number to look for.
    const int antes = m_admin->scalar("SELECT count(*) FROM xarvo_pec.ordem_compra_gado").toInt();
    ScriptedModalRunner runner;
    runner.then([&](QDialog &d) {
        auto &editor = dynamic_cast<TF_OrdemCompraDetalhe &>(d);
        digita(editor.DBEdit7, "10");
        digita(editor.DBEdit2, "1002");
        digita(editor.DBEdit3, "12");
        digita(editor.DBEdt_Procedencia, "MI");
        editor.B_Grava->click();
        // Still inserting means that the row was neither stored nor thrown away; the user can go
        // on from there.
        EXPECT_EQ(editor.MainTable->state(), Query::State::Insert);
    });
    m_messages.answer(platform::ui::mrOk);
    m_planner->B_Novo->click();
    ASSERT_FALSE(m_messages.shown().empty());
    EXPECT_TRUE(m_messages.shown().back().text.startsWith("Atenção! Não existe tabela de Preço vigente na data "));
    EXPECT_EQ(m_admin->scalar("SELECT count(*) FROM xarvo_pec.ordem_compra_gado").toInt(), antes);
    // Gives the price tables a period that covers today again and switches the setting back, so
    // that later tests can create orders.
    m_admin->exec("UPDATE xarvo_pec.preco_originacao SET vigencia_final = current_date + 30 WHERE codigo_empresa = 1");
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET validar_cota_oc = 0 WHERE codigo_empresa = 1");
}

TEST_F(Editor, receipts_and_invoices_follow_a_new_producer_inside_the_save_and_only_when_the_user_agrees)
{
    // The order gets one receipt and one invoice of its present producer, 102 with property 12.
    // Without such rows there would be nothing to bring along with a new producer.
    const int ordem = novaOrdemPendente();
    m_admin->exec("INSERT INTO xarvo_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, id_propriedade_rural,"
                  " id_entidade_proprietario) VALUES (9301, $1, 12, 102)", {ordem});
    m_admin->exec("INSERT INTO xarvo_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, id_ordem_compra_gado,"
                  " id_propriedade_rural, id_entidade) VALUES (9301, $1, 12, 102)", {ordem});
    // The fields that describe the producer change as a set: code 1006, entity 106, producer 6 and
    // his property 16. Leaving property 12 in place would run into the check that the property
    // belongs to the producer.
    auto trocaProdutor = [](Query &q) {
        q.fieldByName("Código Pecuarista").setValue(1006);
        q.fieldByName("ID_ENTIDADE_PROPRIETARIO").setValue(106);
        q.fieldByName("ID_PECUARISTA").setValue(6);
        q.fieldByName("ID_PROPRIEDADE_RURAL").setValue(16);
    };
    const QString pergunta = "Será necessário atualizar o Pecuarista e/ou Propriedade em todos os Recebimentos e "
                             "Notas Fiscais desta Ordem de Compra. Deseja continuar?";
    // "Não": nothing is written.
    m_messages.answer(platform::ui::mrNo);
    altera([&](TF_OrdemCompraDetalhe &editor) {
        trocaProdutor(*editor.MainTable);
        editor.B_Grava->click();
        // Declining does not close the editor and does not throw the edit away; the save has
        // merely not taken place.
        EXPECT_EQ(editor.MainTable->state(), Query::State::Edit);
    });
    EXPECT_EQ(textos(m_messages).last(), pergunta);
    EXPECT_EQ(m_admin->scalar("SELECT id_entidade_proprietario FROM xarvo_pec.recebimento_gado WHERE id_recebimento_gado = 9301").toInt(), 102);
    // Clears the declined edit from the planner's table, so that the second round starts from the
    // stored order and not from the new producer.
    m_planner->MainTable->cancelUpdates();

    // "Sim": the order, the receipt and the invoice change together.
    m_messages.answer(platform::ui::mrYes);
    altera([&](TF_OrdemCompraDetalhe &editor) {
        trocaProdutor(*editor.MainTable);
        editor.B_Grava->click();
    });
    // Joins the three tables in one text: owner and property of the receipt, the same of the
    // invoice, and the owner of the order. If one of them had been left behind, an old 102 or 12
    // would stand in its place.
    EXPECT_EQ(m_admin->scalar("SELECT r.id_entidade_proprietario || '|' || r.id_propriedade_rural || '|' || n.id_entidade"
                              " || '|' || n.id_propriedade_rural || '|' || o.id_entidade_proprietario"
                              " FROM xarvo_pec.recebimento_gado r, xarvo_pec.nota_fiscal_produtor n, xarvo_pec.ordem_compra_gado o"
                              " WHERE r.id_recebimento_gado = 9301 AND n.id_nota_fiscal_produtor = 9301"
                              "   AND o.id_ordem_compra_gado = $1", {ordem}).toString(),
              "106|16|106|16|106");
}

TEST_F(Editor, items_are_refused_by_their_checks_and_the_dialog_keeps_what_was_typed)
{
    // One order serves all rounds, because no round may store an item; its count has to be 1 after
    // each.
    const int ordem = novaOrdemPendente();
    struct Case { const char *raca, *especie, *quantidade, *peso, *preco; const char *mensagem; };
    // Each row leaves out or spoils one value and is valid in the rest. The last one is complete,
    // but species 1 is already on the order through the item it was created with.
    const Case cases[] = {
        {"", "2", "5", "14", "280", "ATENÇÃO: Raça não informada! "},
        {"NEL", "", "5", "14", "280", "ATENÇÃO: Espécie não informada! "},
        {"NEL", "2", "", "14", "280", "ATENÇÃO: Quantidade não informada! "},
        {"XYZ", "2", "5", "14", "280", "Atenção: Raça não cadastrada!"},
        {"NEL", "1", "5", "14", "280", "Atenção: A espécie informada já foi cadastrada para esta ordem de compra."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mensagem);
        m_messages.answer(platform::ui::mrOk);
        altera([&](TF_OrdemCompraDetalhe &editor) { editor.SpeedButton6->click(); },
               {[&](QDialog &d) {
                   auto &dialogo = dynamic_cast<TF_OrdemCompraItens &>(d);
                   // Breed and species are set and committed without running an exit handler,
                   // unlike the other edits. This way the bad value reaches the save button as
                   // typed, and it is the check on saving that is put to the test.
                   dialogo.DBEdit5->setText(c.raca);
                   platform::ui::DataLink::of(dialogo.DBEdit5)->commit();
                   dialogo.DBEdit1->setText(c.especie);
                   platform::ui::DataLink::of(dialogo.DBEdit1)->commit();
                   digita(dialogo.DBEdit2, c.quantidade);
                   digita(dialogo.DBEdit3, c.peso);
                   digita(dialogo.DBEdit4, c.preco);
                   dialogo.B_Grava->click();
                   // After the refusal the new item is still being inserted and the price typed
                   // last is still in its edit, so the user can correct the one wrong value.
                   EXPECT_EQ(dialogo.MainTable->state(), Query::State::Insert);
                   EXPECT_EQ(dialogo.DBEdit4->text(), c.preco);
               }});
        EXPECT_TRUE(textos(m_messages).last().startsWith(QString::fromUtf8(c.mensagem))) << textos(m_messages).last().toStdString();
        EXPECT_EQ(m_admin->scalar("SELECT count(*) FROM xarvo_pec.item_ordem_compra_gado WHERE id_ordem_compra_gado = $1",
                                  {ordem}).toInt(), 1);
    }
}

// Shows two ways of treating a price above the quota. Method F stores the item and marks it with
// state A; method G refuses it and stores nothing. The same steps run under both settings, with
// another species each time because a species can appear once per order.
TEST_F(Editor, quota_marks_an_item_above_it_as_waiting_for_release_and_the_block_method_refuses_it)
{
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET validar_cota_oc = 1, validar_cota_metodo = 'F'"
                  " WHERE codigo_empresa = 1");
    const int ordem = novaOrdemPendente();
    // Adds one item and then saves the order. The item dialog opens and closes inside the first
    // click, so the save already finds its outcome, be it a stored item or a refused one.
    auto inclui = [&](const char *especie, const char *preco) {
        altera([&](TF_OrdemCompraDetalhe &editor) {
                   editor.SpeedButton6->click();
                   editor.B_Grava->click();
               },
               {[&](QDialog &d) {
                   auto &dialogo = dynamic_cast<TF_OrdemCompraItens &>(d);
                   digita(dialogo.DBEdit5, "NEL");
                   digita(dialogo.DBEdit1, especie);
                   digita(dialogo.DBEdit2, "5");
                   digita(dialogo.DBEdit3, "14");
                   digita(dialogo.DBEdit4, preco);
                   dialogo.B_Grava->click();
               }});
    };
    // 290 is above the quota of 285, yet no answer is queued: under method F the item goes through
    // without a message and the mark is the only trace.
    inclui("2", "290");   // at-sight quota of a cow is 285
    EXPECT_EQ(m_admin->scalar("SELECT situacao FROM xarvo_pec.item_ordem_compra_gado WHERE id_ordem_compra_gado = $1"
                              " AND id_especie_gado = 2", {ordem}).toString(), "A");
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET validar_cota_metodo = 'G' WHERE codigo_empresa = 1");
    m_messages.answer(platform::ui::mrOk);
    // 300 against a quota of 290. The message names the permitted price in the Portuguese style,
    // with a decimal comma.
    inclui("3", "300");   // heifer: 290
    EXPECT_EQ(textos(m_messages).last(), "Valor ultrapassa a Cota! O Valor à Vista permitido é 290,00");
    // No row means that the scalar is null; the refused item must not have been stored, not even
    // marked.
    EXPECT_TRUE(m_admin->scalar("SELECT 1 FROM xarvo_pec.item_ordem_compra_gado WHERE id_ordem_compra_gado = $1"
                                " AND id_especie_gado = 3", {ordem}).isNull());
    // The method goes back to null, not to an empty text, together with the quota switch.
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET validar_cota_oc = 0, validar_cota_metodo = NULL"
                  " WHERE codigo_empresa = 1");
}

TEST_F(Editor, terms_are_limited_to_a_hundred_percent_counted_by_the_server)
{
    const int ordem = novaOrdemPendente();
    // This share is in the database before the editor opens, so the editor reads it as an existing
    // instalment and the limit has to count it.
    m_admin->exec("INSERT INTO xarvo_pec.forma_pagamento_ordem_compra (id_forma_pagamen_ordem_compra, id_ordem_compra_gado,"
                  " codigo_forma_pagamento, porcentagem, data, sequencial_especie_titulo, forma_pagamento)"
                  " VALUES (nextval('xarvo_pec.sq_forma_pagamento_compra'), $1, 1, 60, current_date, 1, 'VI')", {ordem});
    altera([&](TF_OrdemCompraDetalhe &editor) {
        Query &termos = editor.Q_Forma_Pagamento();
        ASSERT_EQ(termos.recordCount(), 1);
        // Starts an instalment, fills it in and posts it. A refused post shows its message and
        // then throws Abort; the exception is caught here so that the step can go on to look at
        // the message and at the state of the row.
        auto novo = [&](double percentual) {
            editor.SpeedButton15->click();
            termos.fieldByName("Código").setValue(3);
            termos.fieldByName("ESPECIE_TITULO").setValue("TIT");
            termos.fieldByName("Percentual").setValue(percentual);
            try {
                termos.post();
            } catch (const platform::ui::Abort &) {
            }
        };
        m_messages.answer(platform::ui::mrOk);
        // 60 + 50 = 110, over the limit.
        novo(50);
        EXPECT_EQ(textos(m_messages).last(), "Soma do Percentual não deve ultrapassar 100%");
        // The refused row is still open for input, so it has to be cancelled before another one
        // can be tried.
        EXPECT_EQ(termos.state(), Query::State::Insert);
        termos.cancel();
        // 60 + 40 = 100. Reaching the limit exactly is allowed; going past it is not.
        novo(40);
        EXPECT_EQ(termos.recordCount(), 2);
        // Raising the stored 60 to 61 counts the other instalment (40), not an earlier value.
        termos.locate("Percentual", 60);
        termos.edit();
        termos.fieldByName("Percentual").setValue(61);
        m_messages.answer(platform::ui::mrOk);
        // 61 + 40 = 101 is refused. The old 60 of the same row must not be added on top, since
        // then even lowering the share would fail.
        EXPECT_THROW(termos.post(), platform::ui::Abort);
        termos.cancel();
        // The cancel has brought the stored 60 back, so the row can be found by it again.
        termos.locate("Percentual", 60);
        termos.edit();
        // 55 + 40 = 95 goes through: the shares may stay below a hundred while the terms are being
        // edited.
        termos.fieldByName("Percentual").setValue(55);
        termos.post();
        // A due date before the slaughter is refused.
        termos.edit();
        // The order's slaughter is today, so three days ago lies before it.
        termos.fieldByName("Data").setValue(QDateTime(QDate::currentDate().addDays(-3), QTime(0, 0)));
        m_messages.answer(platform::ui::mrOk);
        EXPECT_THROW(termos.post(), platform::ui::Abort);
        EXPECT_EQ(textos(m_messages).last(), "A Data do Pagamento não pode ser menor do que a Data do Abate !");
        termos.cancel();
        editor.B_Sair->click();
    });
    // 95 = 55 + 40 shows that the accepted posts are in the database and that the refused ones for
    // 50 and 61 left nothing there.
    EXPECT_EQ(m_admin->scalar("SELECT sum(porcentagem)::integer FROM xarvo_pec.forma_pagamento_ordem_compra"
                              " WHERE id_ordem_compra_gado = $1", {ordem}).toInt(), 95);
}

TEST_F(Editor, buttons_follow_the_state_of_the_order_and_the_users_rights)
{
    // state -> close, cancel, approve enabled; modify; item add; adviser editable
    struct Case { const char *s; bool fechar, cancelar, aprovar, modificar, inclui, partes; };
    // The values follow the order of the struct. An approved order, for example, can be neither
    // closed nor cancelled, can still have its approval button pressed and is the state in which
    // the modification is offered, while its items and parties are locked.
    const Case cases[] = {
        {"PE", true, true, false, false, true, true},
        {"FE", true, false, true, false, false, false},   // COMPRADOR approves company 1, cannot cancel
        {"AP", false, false, true, true, false, false},
        // A cancelled order leaves the item buttons as they were; the planner's check refuses them.
        {"CA", false, true, false, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        const int ordem = novaOrdemPendente();
        // The state is set behind the planner's back, so the planner has to search and locate
        // again before the editor is opened.
        m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = $2 WHERE id_ordem_compra_gado = $1", {ordem, c.s});
        m_planner->B_LocalizaClick();
        ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
        altera([&](TF_OrdemCompraDetalhe &editor) {
            EXPECT_EQ(editor.SpeedButton25->isEnabled(), c.fechar);
            EXPECT_EQ(editor.SpeedButton28->isEnabled(), c.cancelar);
            EXPECT_EQ(editor.SpeedButton38->isEnabled(), c.aprovar);
            // The modification button is compared for pending and approved orders only; for the
            // other two states the value in the table has no effect.
            if (c.s == QString("PE") || c.s == QString("AP")) {
                EXPECT_EQ(editor.btnModificar->isEnabled(), c.modificar);
            }
            EXPECT_EQ(editor.SpeedButton6->isEnabled(), c.inclui);
            // The table says whether the adviser can be edited while the widget knows whether it
            // is read-only, hence the negation.
            EXPECT_EQ(!editor.DBEdit1->isReadOnly(), c.partes);
        });
    }
}

// Calls the history and state functions directly, without opening the editor.
TEST_F(Editor, approval_history_and_the_stored_state)
{
    const int ordem = novaOrdemPendente();
    InsereLog("AP", ordem);
    InsereLog("CA", ordem);
    // Sorting by the history's id gives the entries in the order in which they were written. The
    // user is not passed to the calls; it is the operator who is logged in.
    EXPECT_EQ(m_admin->scalar("SELECT string_agg(tipo || ':' || usuario, ',' ORDER BY id_historico_aprovacao_compra)"
                              " FROM xarvo_pec.historico_aprovacao_compra WHERE id_ordem_compra_gado = $1", {ordem})
                  .toString(),
              "AP:COMPRADOR,CA:COMPRADOR");
    EXPECT_EQ(situacao_ordem_compra(ordem), "PE");
    // A blank state counts as pending, so callers need not handle it as a case of its own.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = ' ' WHERE id_ordem_compra_gado = $1", {ordem});
    EXPECT_EQ(situacao_ordem_compra(ordem), "PE");
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'AP' WHERE id_ordem_compra_gado = $1", {ordem});
    EXPECT_EQ(situacao_ordem_compra(ordem), "AP");
    // Operators add history, they do not rewrite it.
    EXPECT_FALSE(m_session->tryExec("DELETE FROM xarvo_pec.historico_aprovacao_compra"));
}

TEST_F(Editor, the_editor_on_a_demo_order_looks_like_a_finished_form)
{
    // Picks the lowest closed order of the first line whose slaughter is not over, instead of a
    // fixed number, so the test does not depend on how the demo data numbers its orders.
    const int ordem = m_admin->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado"
                                      " WHERE id_linha_producao = 1 AND situacao = 'FE' AND data_abate::date >= current_date").toInt();
    m_planner->B_LocalizaClick();
    ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
    altera([&](TF_OrdemCompraDetalhe &editor) {
        // A set size keeps the pictures saved below comparable from run to run.
        editor.resize(1240, 880);
        // Titles and order both matter, as other tests address these pages by position: 3 is the
        // lots, 4 the bank accounts and 8 the ICMS guides. Inserting a page moves those numbers.
        const QStringList abas{"Negociação", "Adiantamentos", "Recebimento", "Lotes Abate", "Contas Bancárias",
                               "API Integração", "Observação", "Monitoramento", "Guia Recolhimento ICMS"};
        for (int i = 0; i < abas.size(); ++i)
            EXPECT_EQ(editor.PageControl2->tabText(i), abas.at(i));
        EXPECT_EQ(editor.Q_Item_Ordem_Compra_Gado().recordCount(), 2);
        EXPECT_EQ(editor.Q_Forma_Pagamento().recordCount(), 2);
        editor.pageControlItens->setCurrentIndex(1);
        // The pictures go to the temporary directory for someone to look at. The test itself
        // checks that they could be written, not what they show.
        ASSERT_TRUE(editor.grab().save(QDir::temp().filePath("ordem_compra_detalhe_itens.png")));
        editor.pageControlItens->setCurrentIndex(2);
        ASSERT_TRUE(editor.grab().save(QDir::temp().filePath("ordem_compra_detalhe_pagamento.png")));
        editor.B_Sair->click();
    });
    EXPECT_TRUE(textos(m_messages).isEmpty()) << textos(m_messages).join(" | ").toStdString();
}

} // namespace

namespace {

// The approved order goes back to closed once the user has logged in again. The login opens from
// inside the button's click, so its step runs in the middle of the editor's step, and the lines
// after the click already see the outcome.
TEST_F(Editor, the_modification_request_reopens_an_approved_order_after_the_users_login)
{
    const int ordem = novaOrdemPendente();
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'AP' WHERE id_ordem_compra_gado = $1", {ordem});
    // The right to change the negotiated values is needed in addition to a correct password;
    // without it the same path ends in a refusal. It is taken away again at the end of the test.
    m_admin->exec("UPDATE xarvo_rh.funcionario SET alterar_valor_negociado = 1 WHERE usuario = 'COMPRADOR'");
    m_planner->B_LocalizaClick();
    ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
    const QString senha = senhaDe("comprador");
    // Stops the test when no password is known for the user, as the second login attempt below
    // could not succeed without it.
    ASSERT_FALSE(senha.isEmpty());
    m_messages.answer(platform::ui::mrOk);   // the wrong password
    altera(
        [&](TF_OrdemCompraDetalhe &editor) {
            EXPECT_TRUE(editor.btnModificar->isEnabled());
            editor.btnModificar->click();
            // The row shows the closed state and the number of the new modification as soon as the
            // click returns, before any save by the user.
            EXPECT_EQ(editor.MainTable->fieldByName("Situação").asString(), "FE");
            EXPECT_GT(editor.MainTable->fieldByName("ID_MODIFICA_OC").asDouble(), 0);
            // Under the approval of orders the parties stay fixed in the modification.
            EXPECT_TRUE(editor.DBEdit2->isReadOnly());
            editor.B_Sair->click();
        },
        {[&](QDialog &d) {
            auto &login = dynamic_cast<TF_LoginOrdemCompra &>(d);
            EXPECT_EQ(login.Edit1->text(), "COMPRADOR");
            // The wrong password comes first and the right one follows in the same dialog, which
            // proves that a refusal leaves it usable.
            login.Edit2->setText("errada");
            login.B_Ok->click();
            // A refused password keeps the dialog open.
            EXPECT_FALSE(login.conectou);
            EXPECT_EQ(textos(m_messages).last(), "Senha e usuário não combinam !");
            login.Edit2->setText(senha);
            login.B_Ok->click();
            EXPECT_TRUE(login.conectou);
        }});
    // The comparison prints as true or false, so the text does not depend on the number the
    // modification received.
    EXPECT_EQ(m_admin->scalar("SELECT situacao || '|' || usuario_fechamento || '|' || (id_modifica_oc > 0)"
                              " FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {ordem}).toString(),
              "FE|COMPRADOR|true");
    // The aggregate equals a single CA, so reopening the order writes one history entry, not
    // several.
    EXPECT_EQ(m_admin->scalar("SELECT string_agg(tipo, ',') FROM xarvo_pec.historico_aprovacao_compra"
                              " WHERE id_ordem_compra_gado = $1", {ordem}).toString(), "CA");
    // Closing the editor asked for the modification's approval.
    EXPECT_EQ(m_admin->scalar("SELECT m.situacao FROM xarvo_pec.modifica_oc m JOIN xarvo_pec.ordem_compra_gado o"
                              " ON o.id_modifica_oc = m.id_modifica_oc WHERE o.id_ordem_compra_gado = $1", {ordem}).toString(),
              "A");
    m_admin->exec("UPDATE xarvo_rh.funcionario SET alterar_valor_negociado = 0 WHERE usuario = 'COMPRADOR'");
}

TEST_F(Editor, the_future_market_box_saves_the_deals_state_and_clears_the_producers_answer)
{
    // The deal's state and the producer's answer are written by the order's
    // own save, as the operator (the rest of the state is the routines').
    const int ordem = novaOrdemPendente();
    // The starting point is a deal the producer has refused: ticked, state R, with a date of
    // answer and a reason. Each of these has to disappear when the box is unticked.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET negociacao_mercado_futuro = 1, situacao_negociacao_m_futuro = 'R',"
                  " resposta_negociacao_m_futuro = current_date, justifica_recusa_negociacao = 'caro'"
                  " WHERE id_ordem_compra_gado = $1", {ordem});
    struct Caso {
        bool marca;            // the box after the click
        const char *gravado;   // flag|state|answered|reason as stored
    };
    // Unticked, the deal goes with the producer's answer; ticked again, it is pending.
    for (const Caso &c : {Caso{false, "0|||"}, Caso{true, "1|P||"}}) {
        // Both rounds use the same order. The second one starts from what the first one stored, so
        // the rows of the table cannot be swapped.
        m_planner->B_LocalizaClick();
        ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
        altera([&](TF_OrdemCompraDetalhe &editor) {
            ASSERT_TRUE(editor.ckbNegociacaoMercadoFuturo->isEnabled());
            // The click reverses whatever the order has stored: from ticked to unticked in the
            // first round and back again in the second.
            editor.ckbNegociacaoMercadoFuturo->click();
            EXPECT_EQ(editor.ckbNegociacaoMercadoFuturo->isChecked(), c.marca);
            editor.B_Grava->click();
            editor.B_Sair->click();
        });
        // Joining a null with || would make the whole text null, so each column is given a
        // substitute. Cleared columns then appear as nothing between the bars: "0|||" is an
        // unticked box with no state, no date and no reason.
        EXPECT_EQ(m_admin->scalar("SELECT COALESCE(negociacao_mercado_futuro, 0) || '|'"
                                  " || COALESCE(situacao_negociacao_m_futuro, '') || '|'"
                                  " || COALESCE(resposta_negociacao_m_futuro::text, '') || '|'"
                                  " || COALESCE(justifica_recusa_negociacao, '')"
                                  " FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {ordem}).toString(),
                  c.gravado)
            << c.marca;
    }
    EXPECT_TRUE(textos(m_messages).isEmpty()) << textos(m_messages).join(" | ").toStdString();
}

TEST_F(Editor, a_user_without_the_right_to_change_the_negotiation_is_refused_after_the_login)
{
    const int ordem = novaOrdemPendente();
    // The same approved order as in the reopening test, but the employee's right to change
    // negotiated values is not granted here.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'AP' WHERE id_ordem_compra_gado = $1", {ordem});
    m_planner->B_LocalizaClick();
    ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
    m_messages.answer(platform::ui::mrOk);
    altera(
        [&](TF_OrdemCompraDetalhe &editor) {
            editor.btnModificar->click();
            EXPECT_EQ(editor.MainTable->fieldByName("Situação").asString(), "AP");
            editor.B_Sair->click();
        },
        {[&](QDialog &d) {
            auto &login = dynamic_cast<TF_LoginOrdemCompra &>(d);
            // The password is the right one, so it is the missing right and not the login that
            // leads to the refusal.
            login.Edit2->setText(senhaDe("comprador"));
            login.B_Ok->click();
        }});
    EXPECT_TRUE(textos(m_messages).last().startsWith("Usuário sem permissão para alterar o Valor e Prazo Negociado!"));
    // The order is still approved and no modification is attached to it; a null number is read as
    // 0.
    EXPECT_EQ(m_admin->scalar("SELECT situacao || '|' || COALESCE(id_modifica_oc, 0) FROM xarvo_pec.ordem_compra_gado"
                              " WHERE id_ordem_compra_gado = $1", {ordem}).toString(), "AP|0");
}

TEST_F(Editor, cash_availability_shows_seven_working_days_with_zeros_where_nothing_is_planned)
{
    // A Monday two weeks ahead; Wednesday has no planned cash.
    const QDate hoje = m_admin->scalar("SELECT current_date").toDate();
    // Looks for the first Monday at least fourteen days ahead. From a Wednesday that is five days
    // more, nineteen in all. A future base date also stays clear of the check against earlier
    // dates.
    QDate segunda = hoje.addDays(14);
    while (segunda.dayOfWeek() != 1)
        segunda = segunda.addDays(1);
    // Monday plus two days is the Wednesday, whose plan is removed to create the gap.
    m_admin->exec("DELETE FROM xarvo_pec.alcada_compra_diaria WHERE codigo_empresa = 1 AND data = $1", {segunda.addDays(2)});
    // The window is built on its own, without the editor, so the company has to be set before the
    // search. The base date has to be in place by then as well.
    TF_DisponibilidadeCaixaDetalhe janela;
    janela.vCodigoEmpresa = 1;
    janela.defineDataBase(segunda);
    janela.B_LocalizaClick();
    Query &q = janela.Q_AlcadaCompraDiaria();
    // Counted from a Monday, seven working days run to Friday and then over Monday and Tuesday of
    // the next week. The day without a plan counts as a row too.
    ASSERT_EQ(q.recordCount(), 7);
    QStringList dias;
    // Each entry joins the day's name with the available cash. The loop below looks at the name,
    // in English and in Portuguese because it follows the locale; the amount helps to read a
    // failure.
    for (q.first(); !q.eof(); q.next())
        dias << q.fieldByName("Data").asDate().toString("ddd dd") + "=" + q.fieldByName("Caixa Disponível").asString();
    for (const QString &d : dias)
        EXPECT_FALSE(d.startsWith("Sat") || d.startsWith("Sun") || d.startsWith("sáb") || d.startsWith("dom")) << d.toStdString();
    q.first();
    EXPECT_EQ(q.fieldByName("Data").asDate(), segunda);
    // Rows count from zero, so 2 is the Wednesday. It is there with a zero, where a missing row
    // would have put Thursday in its place.
    q.setCurrentRow(2);
    EXPECT_EQ(q.fieldByName("Caixa Previsto").asDouble(), 0.0);
    q.setCurrentRow(1);
    EXPECT_EQ(q.fieldByName("Caixa Previsto").asDouble(), 1500000.0);
    // A base date before today is refused and goes back to today.
    m_messages.answer(platform::ui::mrOk);
    // Changing the date is enough to trigger the check; no button is pressed. That is why the
    // answer to the message is queued before it.
    janela.cxDatalInicioVigencia->setDate(hoje.addDays(-3));
    EXPECT_EQ(textos(m_messages).last(), "A Data Base não pode ser menor que a data de hoje!");
    EXPECT_EQ(janela.cxDatalInicioVigencia->date(), hoje);
}

} // namespace

namespace {

TEST_F(Editor, the_signature_card_panel_shows_a_destination_that_checks_signatures)
{
    const int ordem = novaOrdemPendente();
    // Destination 2 is one that checks signatures, which brings up the card panel.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET id_destino_abate = 2 WHERE id_ordem_compra_gado = $1", {ordem});
    // The card ran out yesterday, so the panel has something to report, but the button to view the
    // card stays hidden.
    m_admin->exec("INSERT INTO xarvo_pec.pecuarista_assinatura (id_pecuarista_assinatura, id_pecuarista, data_inclusao,"
                  " data_vigencia, cartao_assinatura_nome) VALUES (9401, 2, current_date - 10, current_date - 1, 'a.pdf')");
    m_planner->B_LocalizaClick();
    ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
    altera([&](TF_OrdemCompraDetalhe &editor) {
        EXPECT_TRUE(editor.pnlCartaoAssinatura->isVisible());
        EXPECT_TRUE(editor.lblCartaoAssinatura->text().startsWith("Cartão de Assinatura Expirado em "));
        EXPECT_FALSE(editor.isToolButtonShown(editor.bVisualizarCartaoAssinatura));
        // A newer card valid until today counts as attached.
        m_admin->exec("INSERT INTO xarvo_pec.pecuarista_assinatura (id_pecuarista_assinatura, id_pecuarista,"
                      " data_inclusao, data_vigencia, cartao_assinatura_nome) VALUES (9402, 2, current_date, current_date, 'b.pdf')");
        // The new card was stored while the editor was open, so the check is called again by hand
        // to read it.
        editor.VerificaCartaoAssinatura();
        EXPECT_EQ(editor.lblCartaoAssinatura->text(), "Cartão de Assinatura Anexado");
        EXPECT_TRUE(editor.isToolButtonShown(editor.bVisualizarCartaoAssinatura));
        // A card stored under a runnable name is not opened.
        m_admin->exec("UPDATE xarvo_pec.pecuarista_assinatura SET cartao_assinatura_nome = 'C:\\x\\abre.bat'"
                      " WHERE id_pecuarista_assinatura = 9402");
        m_messages.answer(platform::ui::mrOk);
        editor.bVisualizarCartaoAssinatura->click();
        // Opening is refused by the file's name, and the user gets the general loading error.
        EXPECT_TRUE(textos(m_messages).last().startsWith("Erro ao Carregar o Cartão de Assinatura!"));
        editor.B_Sair->click();
    });
}

} // namespace

namespace {

// Calls the price check directly with hand-made lot prices, without the editor or a real lot. The
// checks mark the order's item as they go: a refusal leaves it at A and a covering release at L,
// even though the refusal also ends in an exception.
TEST_F(Editor, lot_prices_are_checked_against_the_quota_and_the_releases_before_billing)
{
    const int ordem = novaOrdemPendente();   // one steer item; the steer's at-sight quota is 310
    ContextoCota c;
    // The context points to the planner's table, whose current row is the order just created.
    // Moving that row would make the check work on another order.
    c.ordem = m_planner->MainTable;
    c.empresaLinha = 1;
    c.validarCotaOc = 1;
    c.metodoCota = "F";
    // Makes a result of one row for lot price 71 and species 1, holding the original, the agreed
    // and the calculated price. The casts give the parameters a numeric type, which plain values
    // in a VALUES list would not state. The caller owns the query; used as a temporary, it lives
    // until the check has returned.
    auto precos = [&](double original, double unitario, double calculado) {
        auto q = std::make_unique<Query>(*m_session);
        q->setSql({"SELECT * FROM (VALUES (71, 1, CAST(:o AS numeric), CAST(:u AS numeric), CAST(:c AS numeric)))",
                   "  AS P(ID_LOTE_ABATE_PRECO, ID_ESPECIE_GADO, VALOR_UNITARIO_ORIGINAL, VALOR_UNITARIO, UNITARIO_CALCULADO)"});
        q->setParam("o", original);
        q->setParam("u", unitario);
        q->setParam("c", calculado);
        q->open();
        return q;
    };
    // The distinct states of the order's items. With one item this is a single letter; two
    // different states would come out separated by a comma.
    auto situacaoItens = [&] {
        return m_admin->scalar("SELECT string_agg(DISTINCT situacao, ',') FROM xarvo_pec.item_ordem_compra_gado"
                               " WHERE id_ordem_compra_gado = $1", {ordem}).toString();
    };
    // Neither releases nor the marking quota: nothing is checked.
    ContextoCota desligado = c;
    // Works on a copy, so the context for the cases below keeps its switch on. The price of 999 is
    // far above the quota of 310 and still passes.
    desligado.validarCotaOc = 0;
    ValidaCotaOrdemCompra(*precos(999, 999, 0), desligado);
    EXPECT_EQ(situacaoItens(), "O");

    struct Case { const char *nome; double original, unitario, calculado; const char *sql; const char *mensagem; const char *situacao; };
    // The cases build on each other and must stay in this order. The terms added in the second
    // remain for the later ones. 315 is above the quota of 310 and needs a release; the release of
    // 320 then covers it; 321 exceeds that again, until the lot's own release of 325 covers it.
    // Refusals carry a message, passes a null.
    const Case cases[] = {
        {"no terms", 300, 300, 300, "", "É necessário cadastrar a(s) forma(s) de pagamento(s) para a Ordem de Compra!", "O"},
        {"above the quota", 320, 320, 320,
         "INSERT INTO xarvo_pec.forma_pagamento_ordem_compra (id_forma_pagamen_ordem_compra, id_ordem_compra_gado,"
         " codigo_forma_pagamento, porcentagem, data, sequencial_especie_titulo, forma_pagamento)"
         " VALUES (9501, %1, 1, 100, current_date, 1, 'VI')",
         "O Valor Negociado Ultrapassa o valor da cota 310,00 !", "A"},
        {"needs a release", 300, 315, 300, "", "É Necessário Fazer a Liberação de Preço para este Lote!", "A"},
        {"released", 300, 315, 300,
         "INSERT INTO xarvo_pec.liberacao_cota VALUES (9601, 1, %1, 1, 'VI', current_date, 320)", nullptr, "L"},
        {"above the release", 300, 321, 300, "", "Valor ultrapassa a Liberação de Preço! O Valor à Vista permitido é 320,00", "A"},
        {"a lot's own newer release", 300, 321, 300,
         "INSERT INTO xarvo_pec.lote_abate_preco_liberado VALUES (9701, 71, 325)", nullptr, "L"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.nome);
        // An empty statement means that the case adds no rows and relies on those of the cases
        // before it. Where there is one, %1 stands for the order number.
        if (*k.sql)
            m_admin->exec(QString::fromUtf8(k.sql).arg(ordem));
        if (k.mensagem) {
            m_messages.answer(platform::ui::mrOk);
            // The query is built anew for each call, so no case depends on where an earlier check
            // left its cursor.
            EXPECT_THROW(ValidaCotaOrdemCompra(*precos(k.original, k.unitario, k.calculado), c), platform::ui::Abort);
            EXPECT_EQ(textos(m_messages).last(), QString::fromUtf8(k.mensagem));
        } else {
            ValidaCotaOrdemCompra(*precos(k.original, k.unitario, k.calculado), c);
        }
        // Checked after refusals as well as passes, since the mark on the item must be stored in
        // both.
        EXPECT_EQ(situacaoItens(), k.situacao);
    }
}

} // namespace

namespace {

TEST_F(Editor, the_companys_switches_show_their_tabs_and_controls)
{
    // setting (table, column, value) -> the page or control it shows
    struct Case { const char *nome; const char *ligar; const char *desligar; std::function<bool(TF_OrdemCompraDetalhe &)> visivel; };
    // Pages are addressed by position, so these rows depend on the order of the tabs. The settings
    // are switched for all companies at once, as the statements have no WHERE.
    const Case cases[] = {
        {"discount control", "UPDATE xarvo_pec.parametro_ordem_compra_gado SET controle_desconto = 1",
         "UPDATE xarvo_pec.parametro_ordem_compra_gado SET controle_desconto = 0",
         [](TF_OrdemCompraDetalhe &e) { return e.pageControlItens->isTabVisible(4); }},
        {"payee accounts", "UPDATE xarvo_pec.parametro_ordem_compra_gado SET conta_bancaria_favorecido = 1",
         "UPDATE xarvo_pec.parametro_ordem_compra_gado SET conta_bancaria_favorecido = 0",
         [](TF_OrdemCompraDetalhe &e) { return e.PageControl2->isTabVisible(4); }},
        {"future negotiation", "UPDATE xarvo_pec.parametro_ordem_compra_gado SET aceite_negociacao_futura = 1",
         "UPDATE xarvo_pec.parametro_ordem_compra_gado SET aceite_negociacao_futura = 0",
         [](TF_OrdemCompraDetalhe &e) { return e.findChild<QWidget *>("grpMercadoFuturo")->isVisible(); }},
        {"ICMS guides", "UPDATE xarvo_pec.parametro_ordem_compra_gado SET informar_guia_recolhimento = 1",
         "UPDATE xarvo_pec.parametro_ordem_compra_gado SET informar_guia_recolhimento = 0",
         [](TF_OrdemCompraDetalhe &e) { return e.PageControl2->isTabVisible(8); }},
        {"negotiated prices", "UPDATE xarvo_pec.parametro_ordem_compra_gado SET informar_preco_tabela_oc = 1",
         "UPDATE xarvo_pec.parametro_ordem_compra_gado SET informar_preco_tabela_oc = 0",
         [](TF_OrdemCompraDetalhe &e) { return e.pageControlItens->isTabVisible(0); }},
        {"buyer", "UPDATE xarvo_pec.parametro_ordem_compra_gado SET informar_comprador_oc = 1",
         "UPDATE xarvo_pec.parametro_ordem_compra_gado SET informar_comprador_oc = 0",
         [](TF_OrdemCompraDetalhe &e) { return e.Panel5->isVisible(); }},
        {"transfer purchases", "UPDATE xarvo_pec.parametro_ordem_compra_gado SET visualiza_compra_transferencia = 1",
         "UPDATE xarvo_pec.parametro_ordem_compra_gado SET visualiza_compra_transferencia = 0",
         [](TF_OrdemCompraDetalhe &e) { return e.DBCheckBox1->isVisible(); }},
        {"daily purchase limit", "UPDATE xarvo_pec.parametros SET ativa_alcada_compra = 1",
         "UPDATE xarvo_pec.parametros SET ativa_alcada_compra = 0",
         [](TF_OrdemCompraDetalhe &e) { return !e.btnDisponibilidadeCaixa->isHidden(); }},
        {"lots for a user without an employee row", "UPDATE xarvo_rh.funcionario SET usuario = 'OUTRO' WHERE usuario = 'COMPRADOR'",
         "UPDATE xarvo_rh.funcionario SET usuario = 'COMPRADOR' WHERE usuario = 'OUTRO'",
         [](TF_OrdemCompraDetalhe &e) { return e.PageControl2->isTabVisible(3); }},
    };
    // One order is enough for all the switches, because no round saves anything.
    const int ordem = novaOrdemPendente();
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET codigo_funcionario = NULL WHERE id_ordem_compra_gado = $1", {ordem});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        // On first, then off. The second round proves that the control goes away again, and it
        // also leaves the setting switched off for the next case.
        for (const bool ligado : {true, false}) {
            m_admin->exec(ligado ? c.ligar : c.desligar);
            // Searching again gives the editor a freshly read row after the setting has changed.
            m_planner->B_LocalizaClick();
            ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
            altera([&](TF_OrdemCompraDetalhe &editor) {
                // This case is recognised by its name, so renaming it would send it to the other
                // branch. Its statements do not toggle a setting: they take the user's employee
                // row away and bring it back, and the page has to be visible both times.
                if (QString(c.nome).startsWith("lots"))
                    EXPECT_TRUE(c.visivel(editor));   // no row: the page keeps its state
                else
                    EXPECT_EQ(c.visivel(editor), ligado);
                // The editor holds the row in edit while it is shown; cancelling lets it close
                // without asking whether to save.
                editor.MainTable->cancel();
            });
        }
    }
    // An employee without the right does not see the lots.
    m_admin->exec("UPDATE xarvo_rh.funcionario SET permissao_ordem_compra_gado = 0 WHERE usuario = 'COMPRADOR'");
    m_planner->B_LocalizaClick();
    ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
    altera([&](TF_OrdemCompraDetalhe &editor) {
        EXPECT_FALSE(editor.PageControl2->isTabVisible(3));
        editor.MainTable->cancel();
    });
    m_admin->exec("UPDATE xarvo_rh.funcionario SET permissao_ordem_compra_gado = 1 WHERE usuario = 'COMPRADOR'");
    // The loop ended the buyer case with the setting off, whereas company 1 has to go on with it
    // switched on.
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET informar_comprador_oc = 1 WHERE codigo_empresa = 1");
}

} // namespace

namespace {

TEST_F(Editor, novo_in_the_editor_saves_the_order_and_starts_another)
{
    const int ordem = novaOrdemPendente();
    int nova = 0;
    altera([&](TF_OrdemCompraDetalhe &editor) {
        auto *memo = editor.findChild<QPlainTextEdit *>("DBMemo2");
        memo->setPlainText("Primeira");
        platform::ui::DataLink::of(memo)->commit();
        // One click does two things: it saves the order with its remark, which is checked at the
        // end, and starts a new row in the same window.
        editor.B_Novo->click();
        EXPECT_EQ(editor.MainTable->state(), Query::State::Insert);
        // The new row has its number before it is stored, so the test can look for it afterwards
        // and show that it was not.
        nova = editor.MainTable->fieldByName("Número Ordem Compra").asInteger();
        EXPECT_NE(nova, ordem);
        EXPECT_EQ(editor.MainTable->fieldByName("Situação").asString(), "PE");
        // The details follow the new row: none of the former order's items may be left on screen.
        // The editor also returns to its first page and unlocks the producer.
        EXPECT_EQ(editor.Q_Item_Ordem_Compra_Gado().recordCount(), 0);
        EXPECT_EQ(editor.PageControl2->currentIndex(), 0);
        EXPECT_FALSE(editor.DBEdit2->isReadOnly());
        // Leaving the new row: the question of the record editors, and "Não" stores nothing.
        m_messages.answer(platform::ui::mrNo);
        editor.B_Sair->click();
    });
    // Exactly one message: the save made by the button for a new order asked nothing, and the
    // question comes from leaving the unsaved row.
    EXPECT_EQ(textos(m_messages), QStringList{"Dados alterados. Deseja gravar o registro?"});
    EXPECT_EQ(m_admin->scalar("SELECT observacao FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1",
                              {ordem}).toString(), "Primeira");
    EXPECT_TRUE(m_admin->scalar("SELECT 1 FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {nova}).isNull());
}

TEST_F(Editor, exclui_deletes_the_order_with_its_modification_requests_after_the_question)
{
    // The operator may not delete by default, so the right is granted for this test and withdrawn
    // at its end.
    m_admin->exec("UPDATE xarvo.usuario SET no_delete = 0 WHERE usuario = 'COMPRADOR'");
    // The planner is built again with the right already in place. Resetting first destroys the old
    // one before the new one is constructed; assigning directly would have both alive for a
    // moment.
    m_planner.reset();
    m_planner = std::make_unique<TF_OrdemCompra>();
    m_planner->show();
    // Created after the planner was rebuilt, because the helper makes the order current in the
    // planner that exists at that moment.
    const int ordem = novaOrdemPendente();
    // A row that refers to the order. Deleting has to take it along, which the query for 9801
    // confirms.
    m_admin->exec("INSERT INTO xarvo_pec.modifica_oc (id_modifica_oc, id_ordem_compra_gado, situacao) VALUES (9801, $1, 'P')",
                  {ordem});
    ASSERT_TRUE(m_planner->B_Exclui->isEnabled());
    m_messages.answer(platform::ui::mrNo);
    m_planner->B_Exclui->click();
    // Answering no has to leave the order in place; the same click is then repeated with yes.
    EXPECT_FALSE(m_admin->scalar("SELECT 1 FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {ordem}).isNull());
    m_messages.answer(platform::ui::mrYes);
    m_planner->B_Exclui->click();
    EXPECT_EQ(textos(m_messages).last(), "Deseja excluir registro?");
    EXPECT_TRUE(m_admin->scalar("SELECT 1 FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {ordem}).isNull());
    EXPECT_TRUE(m_admin->scalar("SELECT 1 FROM xarvo_pec.modifica_oc WHERE id_modifica_oc = 9801").isNull());
    EXPECT_LT(m_planner->DBPlanner2().findItem(ordem), 0);
    m_admin->exec("UPDATE xarvo.usuario SET no_delete = 1 WHERE usuario = 'COMPRADOR'");
}

} // namespace

namespace {

TEST_F(Editor, item_values_changed_by_the_header_are_written_with_the_order_and_not_before)
{
    const int ordem = novaOrdemPendente();   // steer item, tax-table value 4200 (MS), adviser 2001
    // Reads the stored tax-table value and commission rate as text, with a dash for a rate that is
    // null, so that null and 0 can be told apart.
    auto pauta = [&] {
        return m_admin->scalar("SELECT valor_pauta::integer || '|' || COALESCE(aliquota_comissao::integer::text, '-')"
                               " FROM xarvo_pec.item_ordem_compra_gado WHERE id_ordem_compra_gado = $1", {ordem}).toString();
    };
    // The stored values before the editor opens, compared twice below to show that nothing has
    // been written in between.
    const QString antes = pauta();
    m_messages.answer(platform::ui::mrOk);
    altera([&](TF_OrdemCompraDetalhe &editor) {
        // Another producer and his property in Mato Grosso, another adviser.
        digita(editor.DBEdit2, "1003");
        digita(editor.DBEdit3, "13");
        // The property in another state changes the item's tax-table value from 4200 to 4000 in
        // memory at once; the database still has the old one.
        EXPECT_EQ(editor.Q_Item_Ordem_Compra_Gado().fieldByName("Valor Pauta").asDouble(), 4000.0);
        digita(editor.DBEdit1, "2002");
        EXPECT_EQ(editor.Q_Item_Ordem_Compra_Gado().fieldByName("ALIQUOTA_COMISSAO").asDouble(), 0.0);
        EXPECT_EQ(pauta(), antes);   // nothing written yet
        // A refused save writes nothing either.
        editor.MainTable->fieldByName("Data Abate").setValue(QDateTime(QDate::currentDate().addDays(60), QTime(0, 0)));
        // A slaughter in 60 days is later than the validity, which ends in 10. The save is refused
        // as a whole, and the changed item values may not slip through ahead of the order.
        editor.B_Grava->click();
        EXPECT_EQ(editor.MainTable->state(), Query::State::Edit);
        EXPECT_EQ(pauta(), antes);
        // Back to today, which removes the only obstacle. The second save then has to write the
        // order and its item together.
        editor.MainTable->fieldByName("Data Abate").setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
        editor.B_Grava->click();
    });
    // The validity of the order refused the first save.
    EXPECT_EQ(textos(m_messages).size(), 1);
    EXPECT_TRUE(textos(m_messages).first().startsWith("Operação não Permitida!")) << textos(m_messages).first().toStdString();
    // The item now holds the values that were on screen before the save: 4000 and a rate of 0, no
    // longer the old pair.
    EXPECT_EQ(pauta(), "4000|0");
    EXPECT_EQ(m_admin->scalar("SELECT id_entidade_proprietario || '|' || id_propriedade_rural || '|' || id_entidade_acessor"
                              " FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {ordem}).toString(),
              "103|13|202");
}

TEST_F(Editor, an_order_of_a_closed_settlement_opens_read_only_but_for_sair)
{
    const int ordem = novaOrdemPendente();
    // The closed settlement is tied to the order through its lot: the last row links settlement
    // 9901 with lot 9901. It is the encerrado mark that locks the order, although its own state is
    // still pending and would leave the fields open.
    m_admin->execScript(QString("INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote) VALUES (9901, %1, 1);"
                                "INSERT INTO xarvo_pec.acerto (id_acerto, id_ordem_compra_gado, encerrado) VALUES (9901, %1, 1);"
                                "INSERT INTO xarvo_pec.acerto_lote VALUES (9901, 9901);").arg(ordem));
    m_planner->B_LocalizaClick();
    ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
    altera([&](TF_OrdemCompraDetalhe &editor) {
        EXPECT_TRUE(editor.DBEdit1->isReadOnly());
        EXPECT_TRUE(editor.DBEdit2->isReadOnly());
        EXPECT_FALSE(editor.SpeedButton6->isEnabled());
        EXPECT_FALSE(editor.SpeedButton15->isEnabled());
        // Disabling the button for new instalments is not enough, because existing ones could
        // still be typed over in the grid; its model has to refuse editing too.
        EXPECT_FALSE(editor.grd_FormaPagamento->queryModel()->isEditable());
        EXPECT_FALSE(editor.SpeedButton25->isEnabled());
        EXPECT_TRUE(editor.B_Sair->isEnabled());
        editor.MainTable->cancel();
    });
}

} // namespace

namespace {

TEST_F(Editor, no_at_the_close_question_stores_nothing_more)
{
    const int ordem = novaOrdemPendente();
    // One answer for two unfinished things, the changed remark and the instalment still being
    // typed. A second question would appear in the list of messages compared below.
    m_messages.answer(platform::ui::mrNo);
    altera([&](TF_OrdemCompraDetalhe &editor) {
        auto *memo = editor.findChild<QPlainTextEdit *>("DBMemo2");
        memo->setPlainText("Descartada");
        platform::ui::DataLink::of(memo)->commit();
        // An instalment still being typed.
        Query &termos = editor.Q_Forma_Pagamento();
        editor.SpeedButton15->click();
        termos.fieldByName("Código").setValue(1);
        termos.fieldByName("ESPECIE_TITULO").setValue("DUP");
        // Not posted on purpose: the share of 100 would be valid, so if the close posted the row,
        // the count below would find it.
        termos.fieldByName("Percentual").setValue(100);
        editor.B_Sair->click();
        // Answering no still closes the editor; the question asks about saving, not about staying.
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(textos(m_messages), QStringList{"Dados alterados. Deseja gravar o registro?"});
    EXPECT_EQ(m_admin->scalar("SELECT count(*) FROM xarvo_pec.forma_pagamento_ordem_compra WHERE id_ordem_compra_gado = $1",
                              {ordem}).toInt(), 0);
    EXPECT_TRUE(m_admin->scalar("SELECT observacao FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1",
                                {ordem}).isNull());
}

} // namespace

namespace {

TEST_F(Editor, showing_an_order_checks_the_stored_producer_and_refreshes_its_name)
{
    // A producer registered as a person but without the producer relationship,
    // and a valid one whose stored name changed since the order was read.
    m_admin->execScript("INSERT INTO xarvo_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj)"
                        " VALUES (190, 1090, 'Sem Relacionamento', 'F', '11144477735');"
                        "INSERT INTO xarvo_pec.pecuarista (id_pecuarista, id_entidade, destaca_funrural) VALUES (90, 190, 1);");
    struct Case { const char *nome; int produtor; const char *mensagem; const char *pecuarista; bool funruralLivre; };
    // The first producer lacks the relationship: the message appears, the name is emptied and the
    // check box becomes visible. The second is valid and brings the name back without a message,
    // with the box hidden.
    const Case cases[] = {
        {"no producer relationship", 190, "O Código selecionado não é um pecuarista válido! ", "", true},
        {"valid producer", 102, nullptr, "Maria Helena Rezende", false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.nome);
        // The messages of both cases pile up in one list, so each case counts from here.
        const size_t antes = m_messages.shown().size();
        novaOrdemPendente(k.produtor);
        // An answer is queued only where a message is expected; otherwise it would lie ready for
        // some later one.
        if (k.mensagem)
            m_messages.answer(platform::ui::mrOk);
        altera([&](TF_OrdemCompraDetalhe &editor) {
            EXPECT_EQ(editor.MainTable->fieldByName("Pecuarista").asString(), QString::fromUtf8(k.pecuarista));
            // Asks whether the box would show relative to the editor, regardless of whether the
            // window itself is on screen.
            EXPECT_EQ(editor.DBCheckBox4->isVisibleTo(&editor), k.funruralLivre);
            if (k.mensagem) {
                // The cursor goes to the producer's code, the value the user has to correct. This
                // is the child that last received the focus within the editor and does not need an
                // active window.
                EXPECT_EQ(editor.focusWidget(), editor.DBEdit2);
            }
            editor.MainTable->cancel();
        });
        const auto &shown = m_messages.shown();
        ASSERT_EQ(shown.size() - antes, k.mensagem ? 1u : 0u) << textos(m_messages).join(" | ").toStdString();
        if (k.mensagem) {
            EXPECT_EQ(shown.back().text, QString::fromUtf8(k.mensagem));
        }
    }
}

} // namespace

namespace {

// Opens the cell editor of an instalment column and presses its search button.
void pesquisaNaCelula(TF_OrdemCompraDetalhe &editor, const char *campo)
{
    auto *grade = editor.grd_FormaPagamento;
    // The cell is the one of the query's current row, so the caller has to have placed the query
    // on the instalment it means.
    const QModelIndex celula = grade->queryModel()->index(editor.Q_Forma_Pagamento().currentRow(),
                                                           grade->queryModel()->columnOf(QString::fromUtf8(campo)));
    // Cell editors are deleted later, through the event loop. Carrying out those deletions now
    // makes sure that the button found below belongs to the new editor and not to one left by an
    // earlier cell.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Brings the page with the grid to the front, since a cell can be edited properly only while
    // its grid is showing.
    editor.pageControlItens->setCurrentWidget(editor.findChild<QWidget *>("tabFormaPagamento"));
    ASSERT_TRUE(grade->queryModel()->flags(celula) & Qt::ItemIsEditable) << campo;
    grade->setCurrentIndex(celula);
    grade->edit(celula);
    // The cell's editor lives in the grid's viewport, so the button is looked for there and not in
    // the editor window.
    auto *botao = grade->viewport()->findChild<QToolButton *>("btnPesquisa");
    ASSERT_NE(botao, nullptr) << campo;
    EXPECT_TRUE(editor.grab().save(QDir::temp().filePath(QString("ordem_compra_pesquisa_%1.png").arg(campo))));
    // The search opens as a modal dialog, and the click returns when a choice has been made. The
    // calling test must have queued a step for it.
    botao->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Editor, the_instalment_grid_searches_its_payment_form_and_title_species)
{
    // The search window is reached through a global pointer, which is aimed at this local object
    // and cleared at the end of the test, before the object goes away.
    framework::TF_PesquisaGlobal5 busca;
    framework::F_PesquisaGlobal5 = &busca;
    // negotiated payment days -> the payment forms listed
    struct Case { const char *nome; int prazo; int formas; };
    // Without negotiated days the search lists all 4 forms; with 30 negotiated days only 2 remain.
    // Form 3 is in both lists, so the rest of the test can choose it in either case.
    const Case cases[] = {{"every form", 0, 4}, {"forms of at least the negotiated days", 30, 2}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.nome);
        const int ordem = novaOrdemPendente();
        m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET dias_prazo_negociado = $2 WHERE id_ordem_compra_gado = $1",
                      {ordem, k.prazo});
        // The restriction to the negotiated days takes effect with both of these settings on. They
        // are switched off again after the editor has closed.
        if (k.prazo)
            m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET validar_cota_oc = 2, informar_preco_tabela_oc = 1");
        m_planner->B_LocalizaClick();
        ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
        QDate abate;
        altera(
            [&](TF_OrdemCompraDetalhe &editor) {
                Query &termos = editor.Q_Forma_Pagamento();
                abate = editor.MainTable->fieldByName("Data Abate").asDateTime().date();
                editor.SpeedButton15->click();
                pesquisaNaCelula(editor, "Código");
                // Choosing the form fills more than its code: the description, the kind of payment
                // and a due date counted from the slaughter, here 30 days after it.
                EXPECT_EQ(termos.fieldByName("Código").asInteger(), 3);
                EXPECT_EQ(termos.fieldByName("Descrição").asString(), "30 dias do abate");
                EXPECT_EQ(termos.fieldByName("DESCRICAO_FORMA_PAGAMENTO").asString(), "A Prazo");
                EXPECT_EQ(termos.fieldByName("Data").asDateTime().date(), abate.addDays(30));
                pesquisaNaCelula(editor, "ESPECIE_TITULO");
                // The species is chosen by its code TIT, while the row also takes its number, 2,
                // which is what the table stores.
                EXPECT_EQ(termos.fieldByName("ESPECIE_TITULO").asString(), "TIT");
                EXPECT_EQ(termos.fieldByName("SEQUENCIAL_ESPECIE_TITULO").asInteger(), 2);
                termos.fieldByName("Percentual").setValue(100);
                // Posting stores the instalment by itself. Cancelling the order's edit right
                // afterwards does not take it back, as the query at the end shows.
                termos.post();
                editor.MainTable->cancel();
            },
            {[&](QDialog &) {
                 // The first search serves the payment form and the second the title species. Both
                 // use the same window, so the steps must be queued in the order in which the
                 // cells are opened.
                 EXPECT_EQ(busca.Query->recordCount(), k.formas);
                 ASSERT_TRUE(busca.Query->locate("Código", 3));
                 busca.B_OK->click();
             },
             [&](QDialog &) {
                 ASSERT_TRUE(busca.Query->locate("Código", "TIT"));
                 busca.B_OK->click();
             }});
        if (k.prazo)
            m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET validar_cota_oc = 0, informar_preco_tabela_oc = 0");
        EXPECT_EQ(m_admin->scalar("SELECT codigo_forma_pagamento || '|' || forma_pagamento || '|' || sequencial_especie_titulo"
                                  " || '|' || (data::date - $2::date) FROM xarvo_pec.forma_pagamento_ordem_compra"
                                  " WHERE id_ordem_compra_gado = $1", {ordem, abate}).toString(), "3|PR|2|30");
    }
    // Has to happen before the local window is destroyed, or the global would be left pointing at
    // nothing.
    framework::F_PesquisaGlobal5 = nullptr;
}

} // namespace

namespace {

// Sets up a planner row that lags behind the database: the order is closed by a routine after the
// planner has read it. Opening and saving must adopt what the close wrote and must not mistake it
// for a conflicting change by someone else.
TEST_F(Editor, an_order_a_routine_closed_after_the_planner_read_it_opens_and_saves_over_the_routines_values)
{
    const int ordem = novaOrdemPendente();  // the planner's row says pending
    // Runs the close at once and turns an exception into its text. An empty text means success,
    // and a failure prints its reason in the comparison below. The callback answers OK whenever
    // the operation calls it.
    const QString erro = [&]() -> QString {
        try {
            executaOperacao(*m_session, PedidoOperacao{OperacaoOrdem::Fechar, double(ordem), 1, {}},
                            [](const QString &, const QString &) { return QStringLiteral("OK"); });
            return {};
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
    }();
    ASSERT_EQ(erro, "");
    // State, user and time of the close in one text. It is read after the close, after opening and
    // after saving, and must be the same each time.
    const auto fechamento = [&] {
        return m_admin->scalar("SELECT situacao || '|' || usuario_fechamento || '|' || data_fechamento"
                               " FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {ordem}).toString();
    };
    const QString fechada = fechamento();
    ASSERT_TRUE(fechada.startsWith("FE|COMPRADOR|")) << fechada.toStdString();
    // The test makes sense only while the planner still shows the old state, so this is checked
    // before the editor opens.
    ASSERT_EQ(m_planner->MainTable->fieldByName("Situação").asString(), "PE");

    altera([&](TF_OrdemCompraDetalhe &editor) {
        // Showing saved the stored state over the row without a refusal, and
        // the row shows what the close wrote.
        EXPECT_TRUE(textos(m_messages).isEmpty()) << textos(m_messages).join(" | ").toStdString();
        EXPECT_EQ(editor.MainTable->fieldByName("Situação").asString(), "FE");
        EXPECT_EQ(editor.MainTable->fieldByName("USUARIO_FECHAMENTO").asString(), "COMPRADOR");
        // Opening the editor may refresh the row but must not rewrite who closed the order or
        // when.
        EXPECT_EQ(fechamento(), fechada);
        auto *memo = editor.findChild<QPlainTextEdit *>("DBMemo2");
        memo->setPlainText("Fechada por rotina");
        platform::ui::DataLink::of(memo)->commit();
        editor.B_Grava->click();
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_TRUE(textos(m_messages).isEmpty()) << textos(m_messages).join(" | ").toStdString();
    // The save has written the remark and left the close as it was; the planner's outdated pending
    // state has not come back.
    EXPECT_EQ(fechamento(), fechada);
    EXPECT_EQ(m_admin->scalar("SELECT observacao FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1",
                              {ordem}).toString(),
              "Fechada por rotina");
}

TEST_F(Editor, a_save_keeps_another_sessions_change_of_another_column_and_refuses_one_of_the_same_column)
{
    // What the other session changes while the editor is open -> whether the
    // editor's save of the remarks goes through.
    struct Case { const char *nome; const char *outraSessao; bool grava; };
    // The decision is made per column. The user changes the remark: a change of the negotiated
    // days elsewhere does not get in its way, while another remark does.
    const Case cases[] = {
        {"another column", "UPDATE xarvo_pec.ordem_compra_gado SET dias_prazo_negociado = 45 WHERE id_ordem_compra_gado = $1", true},
        {"the same column", "UPDATE xarvo_pec.ordem_compra_gado SET observacao = 'Outra sessão' WHERE id_ordem_compra_gado = $1", false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.nome);
        const int ordem = novaOrdemPendente();
        QString campo;
        QString depoisDaOutraSessao;
        if (!k.grava)
            m_messages.answer(platform::ui::mrOk);
        altera([&](TF_OrdemCompraDetalhe &editor) {
            auto *memo = editor.findChild<QPlainTextEdit *>("DBMemo2");
            // The field's name is taken from the link, so the test compares the very field the
            // memo is bound to.
            campo = platform::ui::DataLink::of(memo)->fieldName();
            memo->setPlainText("Embarque pela manhã");
            platform::ui::DataLink::of(memo)->commit();
            // Comes after the user's edit and before the save, so the editor cannot have read it
            // when it writes.
            m_admin->exec(k.outraSessao, {ordem});
            // Includes the other session's change, so the comparison after the refusal shows that
            // the save neither overwrote it nor added to it.
            depoisDaOutraSessao = linha(ordem);
            editor.B_Grava->click();
            // A save that goes through closes the editor; a refused one leaves it open.
            EXPECT_EQ(editor.isVisible(), !k.grava);
            if (!k.grava) {
                // Refused: the user's edit stays on screen and in the row, in edit.
                EXPECT_EQ(memo->toPlainText(), "Embarque pela manhã");
                EXPECT_EQ(editor.MainTable->fieldByName(campo).asString(), "Embarque pela manhã");
                EXPECT_NE(editor.MainTable->state(), Query::State::Browse);
                editor.MainTable->cancel();
            }
        });
        if (k.grava) {
            EXPECT_TRUE(textos(m_messages).isEmpty()) << textos(m_messages).join(" | ").toStdString();
            // Both changes are in the stored row, the user's remark and the other session's 45
            // days.
            EXPECT_EQ(m_admin->scalar("SELECT observacao || '|' || dias_prazo_negociado FROM xarvo_pec.ordem_compra_gado"
                                      " WHERE id_ordem_compra_gado = $1", {ordem}).toString(),
                      "Embarque pela manhã|45");
        } else {
            ASSERT_FALSE(textos(m_messages).isEmpty());
            EXPECT_TRUE(textos(m_messages).last().startsWith("O registro foi alterado ou excluído por outro usuário."))
                << textos(m_messages).last().toStdString();
            EXPECT_EQ(linha(ordem), depoisDaOutraSessao);
        }
    }
}

} // namespace

namespace {

// Closes the same order four times and looks at the weights after each. One question is asked per
// close and covers one lot; refusing it changes nothing, so the same lot comes up again the next
// time.
TEST_F(Editor, closing_brings_one_lot_per_close_in_line_with_the_entry_invoice_weights)
{
    const int ordem = novaOrdemPendente();
    // The lot prices need a weighing class that fits the item's species and company. The lowest
    // one is taken from the data, so no id is assumed.
    const int classe = m_admin->scalar("SELECT min(id_classificacao_pesagem) FROM xarvo_pec.classificacao_pesagem"
                                       " WHERE id_especie_gado = 1 AND codigo_empresa = 1").toInt();
    m_admin->execScript(QString("INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote)"
                                " VALUES (9801, %1, 1), (9802, %1, 2);"
                                // (500 − 5 − 500 × 2 %) × 50 % = 242.50; 333.33 × 52.5 % = 175.00 at two decimals
                                "INSERT INTO xarvo_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, tipo_peso,"
                                " id_classificacao_pesagem, quantidade, quantidade_acerto, peso, desconto, desconto_peso,"
                                " percentual_aproveitamento, peso_liquido) VALUES"
                                " (9811, 9801, 'M', %2, 10, 8, 500, 2, 5, 50, 490),"
                                " (9812, 9802, 'M', %2, 4, 4, 333.33, 0, 0, 52.5, 333.33),"
                                " (9813, 9802, 'M', %2, 3, 3, 300, 0, 0, 100, 300);")
                            .arg(ordem)
                            .arg(classe));
    // Net weight and settled heads of the three rows in a fixed order. Rows 9811 and 9812 are out
    // of line at first, while 9813 already agrees and must not change in any round.
    auto pesos = [&] {
        return m_admin->scalar("SELECT string_agg(peso_liquido || '/' || quantidade_acerto, ' ' ORDER BY id_lote_abate_preco)"
                               "  FROM xarvo_pec.lote_abate_preco WHERE id_lote_abate IN (9801, 9802)").toString();
    };
    const QString pergunta = "Existe(m) peso(s) divergente(s) na Pesagem e Nota Fiscal de Entrada. Deseja Atualizar?";
    // the answer at this close (none: no question) -> the weights afterwards
    struct Case { const char *nome; std::optional<int> resposta; const char *depois; };
    // Each round starts from the weights the one before it left, so the order is part of the test.
    // In the first lot the settled heads are corrected along with the weight, from 8 to 10. The
    // second lot follows at the next close, after which no difference is left to ask about.
    const Case cases[] = {
        {"no keeps every weight", platform::ui::mrNo, "490.00/8.0 333.33/4.0 300.00/3.0"},
        {"yes corrects the first lot only", platform::ui::mrYes, "242.50/10.0 333.33/4.0 300.00/3.0"},
        {"the next close corrects the other", platform::ui::mrYes, "242.50/10.0 175.00/4.0 300.00/3.0"},
        {"nothing left to ask", std::nullopt, "242.50/10.0 175.00/4.0 300.00/3.0"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.nome);
        const size_t antes = m_messages.shown().size();
        // The last case queues no answer, because by then no question may appear.
        if (k.resposta)
            m_messages.answer(*k.resposta);
        ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
        altera([&](TF_OrdemCompraDetalhe &editor) {
            // Cancelling first means that the closing has no edited order to ask about, so the one
            // question counted below is that of the weights.
            editor.MainTable->cancel();
            editor.B_Sair->click();
            EXPECT_FALSE(editor.isVisible());
        });
        // Counted from the size noted before, since the list holds the questions of the earlier
        // rounds too.
        ASSERT_EQ(m_messages.shown().size() - antes, k.resposta ? 1u : 0u) << textos(m_messages).join(" | ").toStdString();
        if (k.resposta) {
            EXPECT_EQ(m_messages.shown().back().text, pergunta);
        }
        EXPECT_EQ(pesos(), k.depois);
    }
}

} // namespace
