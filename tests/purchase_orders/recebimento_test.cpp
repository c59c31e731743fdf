// The order editor's receiving pages on the demo data of a fresh database:
// the receivings and their cattle, the link to a receiving order and what
// refuses it, the receiving owner and property with their checks, and the
// sale contracts kept for the order.
#include "lots/abalotes.h"
#include "U_OrdemCompra.h"
#include "editor/U_OrdemCompraDetalhe.h"
#include "editor/contratosvenda.h"
#include "receiving/propriedaderecebimento.h"
#include "receiving/recebimentoordem.h"

#include "database.h"
#include "globalforms.h"
#include "search/tf_pesquisaglobal5.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/querygrid.h"

#include "plannersession.h"
#include "operatorhelpers.h"
#include "qtestapp.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace purchase_orders;
using platform::db::Query;
using platform::db::Session;
using uitest::ScriptedMessages;
using uitest::ScriptedModalRunner;

using ordertest::textos;

namespace {

// Acts as a user who types and then leaves the field: the text is committed to the bound field
// first, then the exit checks run on it. A field without an exit handler is only committed. A null
// edit fails the assertion and returns from here, but the calling test goes on.
void digita(QLineEdit *edit, const QString &texto)
{
    ASSERT_NE(edit, nullptr);
    edit->setText(texto);
    platform::ui::DataLink::of(edit)->commit();
    if (auto *saida = platform::ui::ExitHandler::of(edit))
        saida->run();
}

// Tests create an order with novaOrdem(), which leaves it current in the planner, and then work on
// it in the editor that altera() opens. m_admin prepares rows and reads back what was committed.
class Recebimento : public PlannerSessionTest<Recebimento> {
public:
    static constexpr const char *DatabaseName = "order_receiving";

protected:
    void antesDoPlanejador() override
    {
        // Runs in the SetUp of each test, so the value 0 that one test writes does not last into
        // the next.
        m_admin->exec("UPDATE xarvo.config_xarvo SET utiliza_ordem_recebimento = 1");
    }

    // A pending order of the first line, today, that no other test uses.
    int novaOrdem(const char *situacao = "PE")
    {
        // The number comes from the sequence, so repeated calls in one test or in several do not
        // collide.
        const int ordem = m_admin->scalar("SELECT nextval('xarvo_pec.sq_ordem_compra_gado')").toInt();
        m_admin->exec("INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao,"
                      " situacao, data_compra, data_emissao, data_embarque, data_abate, data_validade, usuario,"
                      " codigo_funcionario, id_entidade_acessor, id_entidade_proprietario, id_propriedade_rural,"
                      " id_destino_abate, codigo_indice)"
                      " VALUES ($1, 1, 1, $2, current_date, current_date, current_date, current_date,"
                      " current_date + 10, 'COMPRADOR', 10, 201, 102, 12, 1, 1)",
                      {ordem, QString::fromLatin1(situacao)});
        // The order gets one item: 10 head of species 1.
        m_admin->exec("INSERT INTO xarvo_pec.item_ordem_compra_gado (id_item_ordem_compra_gado, id_ordem_compra_gado,"
                      " id_especie_gado, quantidade, peso_medio, valor_arroba, id_raca, situacao, valor_pauta)"
                      " VALUES (nextval('xarvo_pec.sq_item_ordem_compra_gado'), $1, 1, 10, 20, 300, 1, 'O', 4200)",
                      {ordem});
        // The planner's list was read before the insert, so it has to search again. Locating the
        // row makes it current, and B_Altera then opens this order. The check is an EXPECT because
        // ASSERT macros cannot be used in a function that returns a value.
        m_planner->B_LocalizaClick();
        EXPECT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
        return ordem;
    }

    // Opens the current order in the editor and runs passo inside the modal dialog; the click
    // returns once the editor is closed. Each passo therefore ends with B_Sair or B_Grava. An
    // ASSERT that fails in passo leaves only passo, not the test.
    void altera(const std::function<void(TF_OrdemCompraDetalhe &)> &passo)
    {
        ScriptedModalRunner runner;
        runner.then([&](QDialog &d) { passo(dynamic_cast<TF_OrdemCompraDetalhe &>(d)); });
        m_planner->B_Altera->click();
        EXPECT_TRUE(runner.allRun());
    }

    // What a link can change: the links and where the receivings are.
    QString vinculos()
    {
        // Gives one line of text that can be compared before and after. A receiving still with its
        // own order reads "6001:900001:-". The '-' matters: joining a NULL gives NULL, and
        // string_agg would drop the whole entry. The ORDER BY keeps the text the same whatever
        // order the rows come in.
        return m_admin->scalar("SELECT string_agg(id_ordem_compra_gado || ':' || COALESCE(id_ordem_recebimento::text, '-'),"
                               " ',' ORDER BY id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado"
                               " WHERE id_ordem_recebimento IS NOT NULL OR tipo_registro = 'R'").toString()
               + m_admin->scalar("SELECT string_agg(id_recebimento_gado || ':' || id_ordem_compra_gado || ':'"
                                 " || COALESCE(id_ordem_compra_origem::text, '-'), ',' ORDER BY id_recebimento_gado)"
                                 " FROM xarvo_pec.recebimento_gado").toString();
    }

    void salvaImagem(QWidget &w, const char *nome)
    {
        // The folder is created under the current directory; mkpath also succeeds when it already
        // exists.
        const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
        QDir().mkpath(pasta);
        EXPECT_TRUE(w.grab().save(pasta + QLatin1Char('/') + QLatin1String(nome)));
    }

    // Stands for a test that should show no message, which it checks by finding this list empty.
    // Tests that expect messages use a ScriptedMessages of their own, in a narrower scope, and
    // read that one.
    ScriptedMessages m_messages;
};

TEST_F(Recebimento, lists_the_orders_receivings_and_the_cattle_of_the_chosen_one)
{
    const int ordem = novaOrdem();
    m_admin->exec("INSERT INTO xarvo_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, data_emissao,"
                  " id_propriedade_rural, id_entidade_proprietario, sequencial_transportadora, placa_caminhao,"
                  " conferente, observacao)"
                  " VALUES (7101, $1, current_date + time '06:40', 12, 102, 2, 'ABC-1D23', 'Roberto', 'Sem ocorrências'),"
                  "        (7102, $1, current_date + time '08:15', 12, 102, 1, 'XYZ-9K87', 'Márcia', NULL)",
                  {ordem});
    // Receiving 7101 gets 12 + 3 head of species 1 in two breeds and 5 of species 2, 20 in all;
    // 7102 gets 9 of species 3. The figures expected below all come from these rows.
    m_admin->execScript("INSERT INTO xarvo_pec.item_recebimento_gado (id_item_recebimento_gado, id_recebimento_gado,"
                        " id_especie_gado, quantidade, id_raca) VALUES"
                        " (7201, 7101, 1, 12, 1), (7202, 7101, 1, 3, 2), (7203, 7101, 2, 5, 1), (7204, 7102, 3, 9, 1);");
    altera([&](TF_OrdemCompraDetalhe &editor) {
        editor.resize(1240, 880);
        auto *pagina = editor.findChild<QWidget *>("TabSheet9");
        ASSERT_NE(pagina, nullptr);
        editor.PageControl2->setCurrentWidget(pagina);
        Query &r = editor.Q_Recebimento();
        ASSERT_EQ(r.recordCount(), 2);
        r.first();
        EXPECT_EQ(r.fieldByName("Procedência").asString(), "MI");
        EXPECT_EQ(r.fieldByName("razao_social_transportadora").asString(), "Rodogado Logística S.A.");
        EXPECT_EQ(r.fieldByName("quantidade").asInteger(), 20);
        Query &gado = editor.recebimento().Q_GadoRecebido();
        ASSERT_EQ(gado.recordCount(), 2);   // the two breeds of one species are one line
        EXPECT_EQ(gado.fieldByName("Espécie Gado").asString(), "Boi Gordo");
        EXPECT_EQ(gado.fieldByName("Quantidade").asInteger(), 15);
        // The footer adds up the receivings of the order, 20 + 9, and not just the current one.
        EXPECT_EQ(editor.recebimento().grdRecebimento->footerText("quantidade"), "29");
        salvaImagem(editor, "recebimento.png");
        // Moving to the next receiving is enough: the cattle query follows the current row without
        // being reopened by the test.
        r.next();
        ASSERT_EQ(gado.recordCount(), 1);
        EXPECT_EQ(gado.fieldByName("Espécie Gado").asString(), "Novilha");
        EXPECT_EQ(gado.fieldByName("Quantidade").asInteger(), 9);
        editor.B_Sair->click();
    });
    EXPECT_TRUE(textos(m_messages).isEmpty()) << textos(m_messages).join(" | ").toStdString();
}

TEST_F(Recebimento, links_an_order_to_a_receiving_order_and_undoes_the_link)
{
    const int ordem = novaOrdem();
    altera([&](TF_OrdemCompraDetalhe &editor) {
        RecebimentoOrdem &rec = editor.recebimento();
        // The page has to be current before the panel is checked: a tab widget hides its other
        // pages, and isVisibleTo() needs the parents up to the editor to be shown.
        editor.PageControl2->setCurrentWidget(editor.findChild<QWidget *>("TabSheet9"));
        EXPECT_TRUE(rec.pnlOrdemRecebimento->isVisibleTo(&editor));
        EXPECT_EQ(rec.b_vincularOrdemRecebimento->text(), "Vincular Recebimento");
        digita(rec.DBEditOrdemRecebimento, "900001");
        // A receiving order of the producer itself shows the producer's name.
        EXPECT_EQ(rec.DBTextOrdemRecebimento->text(), "Antônio Carlos Nogueira");
        platform::db::Query &especies = editor.abaLotes().Q_EspecieGado();
        // Closed on purpose, so that finding it active after the click proves that linking opened
        // it again.
        especies.close();
        // The same method links and undoes the link, depending on the order's present state; the
        // button's caption shows which of the two comes next.
        rec.b_vincularOrdemRecebimentoClick();
        EXPECT_EQ(rec.b_vincularOrdemRecebimento->text(), "Desfazer Vínculo");
        // The invoice species the lot prices offer are read again for the order.
        EXPECT_TRUE(especies.isActive());
        // Read while the editor is still open and from another session, so the link is committed
        // at once and does not wait for B_Grava.
        EXPECT_EQ(m_admin->scalar("SELECT id_ordem_recebimento FROM xarvo_pec.ordem_compra_gado"
                                  " WHERE id_ordem_compra_gado = $1", {ordem}).toInt(), 900001);
        // Linking also moves the receiving itself: 6001 belonged to 900001 and now hangs on the
        // purchase order, which is why the editor lists it.
        EXPECT_EQ(m_admin->scalar("SELECT id_ordem_compra_gado FROM xarvo_pec.recebimento_gado"
                                  " WHERE id_recebimento_gado = 6001").toInt(), ordem);
        ASSERT_EQ(editor.Q_Recebimento().recordCount(), 1);
        EXPECT_EQ(editor.Q_Recebimento().fieldByName("Número").asInteger(), 6001);
        EXPECT_EQ(rec.Q_GadoRecebido().recordCount(), 2);

        rec.b_vincularOrdemRecebimentoClick();
        EXPECT_EQ(rec.b_vincularOrdemRecebimento->text(), "Vincular Recebimento");
        EXPECT_TRUE(rec.DBEditOrdemRecebimento->text().isEmpty());
        EXPECT_TRUE(rec.DBTextOrdemRecebimento->text().isEmpty());
        EXPECT_TRUE(editor.Q_Recebimento().isEmpty());
        editor.B_Sair->click();
    });
    EXPECT_TRUE(m_admin->scalar("SELECT id_ordem_recebimento FROM xarvo_pec.ordem_compra_gado"
                                " WHERE id_ordem_compra_gado = $1", {ordem}).isNull());
    // Undoing gives the receiving back to 900001 and empties its origin column. If either were
    // left over, the next link would start from a different state.
    EXPECT_EQ(m_admin->scalar("SELECT id_ordem_compra_gado FROM xarvo_pec.recebimento_gado"
                              " WHERE id_recebimento_gado = 6001").toInt(), 900001);
    EXPECT_TRUE(m_admin->scalar("SELECT id_ordem_compra_origem FROM xarvo_pec.recebimento_gado"
                                " WHERE id_recebimento_gado = 6001").isNull());
}

// Every refused link leaves the links and the receivings as they were.
TEST_F(Recebimento, a_refused_link_changes_nothing)
{
    struct Caso {
        const char *nome;
        // Prepares the rows that cause the refusal. It is empty for cases where the typed number
        // is enough, so it must be tested before it is called.
        std::function<void(int ordem)> prepara;
        const char *digitado;
        QString mensagem;      // the warning shown ("" for none)
        bool erroBanco;        // the routine refuses (the error goes to the error window)
        bool habilitado;       // the link controls after the refusal
    };
    const std::vector<Caso> casos{
        {"no receiving order typed", {}, "", "Informe a Ordem de Recebimento!", false, true},
        {"a lot of the order released for billing",
         [this](int ordem) {
             m_admin->exec("INSERT INTO xarvo_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, numero_lote,"
                           " data_liberacao_fat) VALUES (nextval('xarvo_pec.sq_lote_abate'), $1, 1, current_date)",
                           {ordem});
         },
         "900002", "Operação não permitida! Ordem de Compra Liberada para Faturamento!", false, false},
        {"a purchase order, not a receiving order", {}, "1005", "", true, true},
        {"a receiving order another order took",
         [this](int) {
             // The other order holds 900002 from the start, so the link under test must not take
             // it over. It is built by hand because novaOrdem() would change the planner's current
             // row.
             const int outra = m_admin->scalar("SELECT nextval('xarvo_pec.sq_ordem_compra_gado')").toInt();
             m_admin->exec("INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, situacao,"
                           " id_ordem_recebimento) VALUES ($1, 1, 'PE', 900002)", {outra});
         },
         "900002", "", true, true},
        {"a receiving order that does not exist", {}, "999999", "", true, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int ordem = novaOrdem();
        if (caso.prepara)
            caso.prepara(ordem);
        // Taken after prepara, since the case of the taken receiving order adds a link of its own
        // that would otherwise look like a change.
        const QString antes = vinculos();
        ScriptedMessages mensagens;
        if (!caso.mensagem.isEmpty())
            mensagens.answer(platform::ui::mrOk);
        altera([&](TF_OrdemCompraDetalhe &editor) {
            RecebimentoOrdem &rec = editor.recebimento();
            digita(rec.DBEditOrdemRecebimento, QString::fromLatin1(caso.digitado));
            // The method is called directly and not through a click, so the database error comes
            // back to the test, where it can be caught.
            if (caso.erroBanco)
                EXPECT_THROW(rec.b_vincularOrdemRecebimentoClick(), platform::db::DbError);
            else
                rec.b_vincularOrdemRecebimentoClick();
            EXPECT_EQ(rec.b_vincularOrdemRecebimento->text(), "Vincular Recebimento");
            EXPECT_EQ(rec.b_vincularOrdemRecebimento->isEnabled(), caso.habilitado);
            EXPECT_EQ(rec.DBEditOrdemRecebimento->isEnabled(), caso.habilitado);
            EXPECT_EQ(rec.bPesquisaOrdemRecebimento->isEnabled(), caso.habilitado);
            // Discards the typed number, so that leaving the editor saves nothing and vinculos()
            // shows only what the link routine did.
            editor.MainTable->cancel();
            editor.B_Sair->click();
        });
        EXPECT_EQ(textos(mensagens), caso.mensagem.isEmpty() ? QStringList{} : QStringList{caso.mensagem});
        EXPECT_EQ(vinculos(), antes);
        // Removes the order that took 900002, which makes that receiving order free again for what
        // runs later.
        m_admin->exec("DELETE FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_recebimento = 900002");
    }
}

TEST_F(Recebimento, without_receiving_orders_the_link_panel_is_hidden_and_links_nothing)
{
    // Written after the planner was built, so the editor must go by the setting as it stands when
    // it opens.
    m_admin->exec("UPDATE xarvo.config_xarvo SET utiliza_ordem_recebimento = 0");
    const int ordem = novaOrdem();
    const QString antes = vinculos();
    altera([&](TF_OrdemCompraDetalhe &editor) {
        RecebimentoOrdem &rec = editor.recebimento();
        EXPECT_FALSE(rec.pnlOrdemRecebimento->isVisibleTo(&editor));
        EXPECT_TRUE(editor.AtualizaVinculoRecebimento(true));
        // Called past the hidden panel, with an order and a receiving order that could otherwise
        // be linked. The setting has to stop the routine itself, not only its button.
        rec.VinculaOrdemRecebimento(ordem, 900001);
        editor.B_Sair->click();
    });
    EXPECT_EQ(vinculos(), antes);
    EXPECT_TRUE(textos(m_messages).isEmpty());
}

TEST_F(Recebimento, the_receiving_owner_and_property_are_checked_as_they_are_typed)
{
    // The receiving property's page belongs to the traceability monitoring.
    m_admin->exec("UPDATE xarvo_pec.parametro_ordem_compra_gado SET utiliza_integracao_niceplanet = 1");
    const int ordem = novaOrdem();
    // A block is a row of type 'B' dated three days ago. The release added later in this test is
    // dated yesterday, so it is the newer of the two and lifts the block.
    m_admin->exec("INSERT INTO xarvo_pec.historico_bloqueio_propriedade (id_historico, id_propriedade_rural, data, tipo,"
                  " situacao_aprovacao, motivo) VALUES (9101, 16, current_date - 3, 'B', NULL, 'Embargo ambiental')");
    // The typed code and the entity's id differ: code 1005 is entity 105, as 1006 is 106. It is
    // made active again at the end, because the test of the searches expects 1005 in its list.
    m_admin->exec("UPDATE xarvo_ven.entidade SET ativa = 0 WHERE id_entidade = 105");
    altera([&](TF_OrdemCompraDetalhe &editor) {
        PropriedadeRecebimento &p = editor.propriedadeRecebimento();
        Query &o = *editor.MainTable;
        // An adviser is no producer-owner: its name is not taken.
        {
            ScriptedMessages m;
            m.answer(platform::ui::mrOk);
            digita(p.edtPecuaristaReceb, "2001");
            EXPECT_EQ(textos(m), QStringList{"O Código selecionado não é um pecuarista válido! "});
            EXPECT_TRUE(o.fieldByName("NOME_ENTIDADE_RECEB").isNull());
        }
        // An inactive producer stops the exit.
        {
            ScriptedMessages m;
            m.answer(platform::ui::mrOk);
            p.edtPecuaristaReceb->setText("1005");
            // The steps of digita() are written out here so that EXPECT_THROW covers only the exit
            // check, which stops with Abort after its message.
            platform::ui::DataLink::of(p.edtPecuaristaReceb)->commit();
            EXPECT_THROW(platform::ui::ExitHandler::of(p.edtPecuaristaReceb)->run(), platform::ui::Abort);
            EXPECT_EQ(textos(m), QStringList{"Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o "
                                             "Cadastro de Entidades! "});
        }
        digita(p.edtPecuaristaReceb, "1006");
        EXPECT_EQ(p.txtPecuaristaReceb->text(), "Luiz Fernando Barbosa");
        EXPECT_EQ(o.fieldByName("ID_ENTIDADE_PROPRIETARIO_RECEB").asInteger(), 106);
        // Someone else's property is refused by the property check.
        {
            ScriptedMessages m;
            m.answer(platform::ui::mrOk);
            digita(p.edtPropriedadeReceb, "11");
            EXPECT_EQ(m.shown().size(), 1u);
            EXPECT_TRUE(o.fieldByName("DESC_PROPRIEDADE_RECEBIMENTO").isNull());
        }
        // A blocked property shows the reason and leaves no description.
        {
            ScriptedMessages m;
            m.answer(platform::ui::mrOk);
            digita(p.edtPropriedadeReceb, "16");
            EXPECT_EQ(textos(m), QStringList{"Atenção! Propriedade Rural Bloqueada!\rMotivo: Embargo ambiental"});
            EXPECT_TRUE(o.fieldByName("DESC_PROPRIEDADE_RECEBIMENTO").isNull());
        }
        // Released again later: accepted.
        m_admin->exec("INSERT INTO xarvo_pec.historico_bloqueio_propriedade (id_historico, id_propriedade_rural, data,"
                      " tipo, motivo) VALUES (9102, 16, current_date - 1, 'L', 'Embargo levantado')");
        // The same number is typed a second time with the editor still open. It passes now, so the
        // exit check reads the block history anew each time.
        digita(p.edtPropriedadeReceb, "16");
        EXPECT_EQ(p.txtPropriedadeSec->text(), "Fazenda Recanto");
        // The property search needs an owner first.
        digita(p.edtPecuaristaReceb, "");
        // Emptying the code also clears the owner's id in the order; a leftover id would let the
        // property search below go on with the former owner.
        EXPECT_TRUE(o.fieldByName("ID_ENTIDADE_PROPRIETARIO_RECEB").isNull());
        {
            ScriptedMessages m;
            m.answer(platform::ui::mrOk);
            EXPECT_THROW(p.btnPropriedadeRecebClick(), platform::ui::Abort);
            EXPECT_EQ(textos(m), QStringList{"Informe o pecuarista!!"});
        }
        // The property is not typed again after the owner returns, yet 16 is expected in the saved
        // order: clearing the owner left the property in place.
        digita(p.edtPecuaristaReceb, "1006");
        editor.PageControl1->setCurrentWidget(editor.findChild<QWidget *>("tbPropriedadeRecebimento"));
        salvaImagem(editor, "propriedade_recebimento.png");
        editor.B_Grava->click();
    });
    m_admin->exec("UPDATE xarvo_ven.entidade SET ativa = 1 WHERE id_entidade = 105");
    const auto linha = m_admin->exec("SELECT id_entidade_proprietario_receb, id_propriedade_rural_receb"
                                     " FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {ordem});
    EXPECT_EQ(linha.value(0, 0).toInt(), 106);
    EXPECT_EQ(linha.value(0, 1).toInt(), 16);
}

TEST_F(Recebimento, the_sale_contracts_of_an_order_are_listed_added_and_removed)
{
    const int ordem = novaOrdem();
    m_admin->exec("INSERT INTO xarvo_pec.ordem_compra_gado_contrato (id_ordem_compra_gado_contrato,"
                  " id_ordem_compra_gado, id_contrato) VALUES (nextval('xarvo_pec.sq_ordem_compra_gado_contrato'), $1, 502)",
                  {ordem});
    // Reads the committed contracts through m_admin as sorted text such as "501,502", so it can be
    // called at each stage, even while the editor is open.
    auto contratos = [&] {
        return m_admin->scalar("SELECT string_agg(id_contrato::text, ',' ORDER BY id_contrato)"
                               " FROM xarvo_pec.ordem_compra_gado_contrato WHERE id_ordem_compra_gado = $1", {ordem})
            .toString();
    };
    altera([&](TF_OrdemCompraDetalhe &editor) {
        ContratosVenda &c = editor.contratosVenda();
        Query &q = c.Q_ContratoVenda();
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.fieldByName("descricao_contrato").asString(), "Contrato 502 - Dianteiro congelado exportação");
        EXPECT_EQ(q.fieldByName("situacao_contrato").asString(), "Ag. Liberação");
        EXPECT_EQ(q.fieldByName("tipo_contrato").asString(), "Exportação");
        EXPECT_EQ(q.fieldByName("razao_social_cliente").asString(), "Agropecuária Santa Fé Ltda");
        EXPECT_EQ(q.fieldByName("razao_social_representante").asString(), "Global Beef Trading S.A.");
        EXPECT_EQ(q.fieldByName("valor_texto").asString(), "480.000,00");

        // The contract is stored straight away, without B_Grava, and the new row becomes the
        // current one in the query.
        c.adicionaContrato(501);
        EXPECT_EQ(contratos(), "501,502");
        ASSERT_EQ(q.recordCount(), 2);
        EXPECT_EQ(q.fieldByName("ID_CONTRATO").asInteger(), 501);
        EXPECT_EQ(q.fieldByName("valor_texto").asString(), "1.250.000,00");
        // The same contract twice is refused by the database and nothing stays behind.
        EXPECT_THROW(c.adicionaContrato(501), platform::db::DbError);
        EXPECT_EQ(contratos(), "501,502");
        // The refused row must not stay in the query's buffer, where a later save would try to
        // send it again.
        EXPECT_FALSE(q.updatesPending());

        {
            ScriptedMessages m;
            // A "No" must leave the row alone. The current contract at this point does not matter,
            // because both are checked to be there afterwards.
            m.answer(platform::ui::mrNo);
            c.b_exclui_contratoClick();
            EXPECT_EQ(textos(m), QStringList{"Deseja excluir registro?"});
        }
        EXPECT_EQ(contratos(), "501,502");
        {
            ScriptedMessages m;
            m.answer(platform::ui::mrYes);
            // Deleting works on the current row, so 502 is chosen explicitly; otherwise 501 could
            // be the one removed.
            q.locate("ID_CONTRATO", 502);
            c.b_exclui_contratoClick();
        }
        EXPECT_EQ(contratos(), "501");
        EXPECT_EQ(q.recordCount(), 1);
        editor.B_Sair->click();
    });
    // A cancelled order's contracts stay as they are.
    m_admin->exec("UPDATE xarvo_pec.ordem_compra_gado SET situacao = 'CA' WHERE id_ordem_compra_gado = $1", {ordem});
    // The planner still holds the old state of the order, so it searches again before the editor
    // is opened on the cancelled one.
    m_planner->B_LocalizaClick();
    ASSERT_TRUE(m_planner->MainTable->locate("Número Ordem Compra", ordem));
    ScriptedMessages m;
    // Two answers are queued because both the removal and the addition are refused with a message
    // of their own. The count of two below shows that neither was skipped silently.
    m.answer(platform::ui::mrOk).answer(platform::ui::mrOk);
    altera([&](TF_OrdemCompraDetalhe &editor) {
        ContratosVenda &c = editor.contratosVenda();
        c.b_exclui_contratoClick();
        c.adicionaContrato(503);
        editor.B_Sair->click();
    });
    EXPECT_EQ(m.shown().size(), 2u);
    EXPECT_EQ(contratos(), "501");
}

// The searches of the receiving pages list what may be chosen, with the
// order's values bound, and what is chosen runs the field's checks.
TEST_F(Recebimento, the_searches_list_what_may_be_chosen_and_fill_the_field)
{
    framework::TF_PesquisaGlobal5 busca;
    // The searches reach their dialog through this global pointer, so it must be set before the
    // first one. It is set back to null at the end, before the local object it points to is
    // destroyed.
    framework::F_PesquisaGlobal5 = &busca;
    // A receiving order another order took is not offered.
    const int outra = m_admin->scalar("SELECT nextval('xarvo_pec.sq_ordem_compra_gado')").toInt();
    m_admin->exec("INSERT INTO xarvo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, situacao,"
                  " id_ordem_recebimento) VALUES ($1, 1, 'PE', 900002)", {outra});
    m_admin->exec("INSERT INTO xarvo_pec.historico_bloqueio_propriedade (id_historico, id_propriedade_rural, data, tipo,"
                  " motivo) VALUES (9201, 14, current_date - 2, 'B', 'Pendência sanitária')");
    // Its number is not needed; the call is there to make a fresh order the planner's current row.
    novaOrdem();
    std::vector<QStringList> listados;
    // Builds the step for one search: it records the first column of what is listed, then picks
    // the row where coluna equals valor, or cancels if valor is invalid. Both are captured by
    // value because the step runs long after this call has returned.
    auto escolhe = [&](const char *coluna, const QVariant &valor) {
        return [&, coluna, valor](QDialog &) {
            QStringList linhas;
            for (int i = 0; i < busca.Query->recordCount(); ++i)
                linhas << busca.Query->valueAt(i, 0).toString();
            // Sorted as text, so the expected lists do not depend on the order the search uses.
            linhas.sort();
            listados.push_back(linhas);
            if (valor.isValid()) {
                ASSERT_TRUE(busca.Query->locate(QString::fromUtf8(coluna), valor));
                busca.B_OK->click();
            } else {
                busca.B_Cancela->click();
            }
        };
    };
    // altera() is not used here because its runner takes only one step. The searches open from
    // inside the editor's step, so their steps must be queued on the same runner before the editor
    // is opened.
    ScriptedModalRunner runner;
    runner.then([&](QDialog &d) {
        auto &editor = dynamic_cast<TF_OrdemCompraDetalhe &>(d);
        RecebimentoOrdem &rec = editor.recebimento();
        PropriedadeRecebimento &p = editor.propriedadeRecebimento();
        rec.bPesquisaOrdemRecebimentoClick();
        EXPECT_EQ(editor.MainTable->fieldByName("ID_ORDEM_RECEBIMENTO").asInteger(), 900001);
        EXPECT_EQ(rec.DBTextOrdemRecebimento->text(), "Antônio Carlos Nogueira");
        p.btnPecuaristaRecebClick();
        EXPECT_EQ(p.txtPecuaristaReceb->text(), "Antônio Carlos Nogueira");
        p.btnPropriedadeRecebClick();
        // The cancelled search must leave the property empty.
        EXPECT_TRUE(editor.MainTable->fieldByName("ID_PROPRIEDADE_RURAL_RECEB").isNull());
        editor.MainTable->cancel();
        editor.B_Sair->click();
    });
    // The steps are used in the order the dialogs open, so these three must match the order of the
    // clicks above: receiving order, owner, property.
    runner.then(escolhe("Código", 900001));
    runner.then(escolhe("Entidade", 1004));
    runner.then(escolhe("Propriedade Rural", QVariant()));
    m_planner->B_Altera->click();
    EXPECT_TRUE(runner.allRun());
    framework::F_PesquisaGlobal5 = nullptr;
    // An ASSERT, since the lines below index the three lists.
    ASSERT_EQ(listados.size(), 3u);
    // 900002 is missing because the order inserted above already took it.
    EXPECT_EQ(listados[0], QStringList{"900001"});
    // The adviser 2001, refused when typed into the owner field, is not offered here either.
    EXPECT_EQ(listados[1], (QStringList{"1001", "1002", "1003", "1004", "1005", "1006"}));
    // Sítio Três Irmãos is the owner's only property, and it is blocked.
    EXPECT_EQ(listados[2], QStringList{});
    m_admin->exec("DELETE FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {outra});
    EXPECT_TRUE(textos(m_messages).isEmpty()) << textos(m_messages).join(" | ").toStdString();
}

} // namespace
