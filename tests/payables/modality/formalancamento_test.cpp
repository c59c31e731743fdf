// The payment-kind table driven through the modality editor: a new modality
// of the demo title on each paying bank, every kind of the bank chosen in
// the bank's kind combo, and the sheet, panels and defaults that shows.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "dbradiogroup.h"
#include "folhas.h"
#include "itensforma.h"
#include "modalidadesql.h"
#include "regrasmodalidade.h"
#include "titulofixture.h"

#include "framework/globalforms.h"
#include "framework/search/tf_pesquisaglobal5.h"

#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTime>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using modalidade::TF_Titulo_Pagar_Detalhe_Modalidade;
using platform::db::Query;

namespace {

// Drives one modality editor over the demo title, on top of what TituloTest supplies: the list,
// the title editor and the collected erros. novo() opens a row for a bank, the test's function
// runs inside the dialog, and escolhe() stands for picking a kind in the combo.
class FormaLancamento : public TituloTest<FormaLancamento> {
public:
    static constexpr const char *DatabaseName = "payables_forma_lancamento";

protected:
    void SetUp() override
    {
        entra("aprovador");
        lista->carregaTitulo(4001);
        Query &q = modalidades();
        // The query is set up and told its title before it opens; novo() then works on the open
        // query, so no test opens it again.
        modalidade::configuraQueryModalidade(q);
        q.setParam(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), 4001);
        q.open();
        editorModalidade = new TF_Titulo_Pagar_Detalhe_Modalidade(*lista, &editor());
    }

    Query &modalidades() { return editor().Q_Titulo_Modalidade(); }
    QString campo(const char *nome) { return modalidades().fieldByName(QLatin1String(nome)).asString().trimmed(); }

    // A new modality paid through `banco` (layout for bank 237), handed to `olha`.
    void novo(int banco, const QString &leiaute, const std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade &)> &olha)
    {
        // The step is queued before NovoRegistro is called because the modal dialog does not
        // return until it is closed; the checks have to run from inside it.
        uitest::ScriptedModalRunner janela;
        janela.then([&](QDialog &) {
            TF_Titulo_Pagar_Detalhe_Modalidade &e = *editorModalidade;
            // The paying bank typed in the header, as the user does.
            e.DBEdit2->setText(QString::number(banco));
            // setText neither commits nor moves the focus, so the number is pushed into the row
            // first and the exit handler is then called by hand.
            platform::ui::DataLink::of(e.DBEdit2)->commit();
            e.DBEdit2Exit();
            // Leaving the bank may have set another layout for it, for example the newer one of
            // bank 237 when a test wants CNAB 500. The layout is then replaced and the bank's tab
            // chosen again.
            if (e.leiaute_pagfor != leiaute) {
                e.leiaute_pagfor = leiaute;
                e.MostraTabBanco();
            }
            // An ASSERT inside olha ends only that function, so the cancel and close below still
            // run.
            olha(e);
            // A row still being inserted is dropped, so nothing is posted and the next call of
            // novo() does not start on a pending row.
            if (modalidades().state() != Query::State::Browse)
                modalidades().cancel();
            if (e.isVisible())
                e.close();
        });
        // Blocks until the scripted step has closed the dialog; allRun() then shows that the step
        // really took place.
        editorModalidade->NovoRegistro(modalidades());
        EXPECT_TRUE(janela.allRun());
        // No handler failed on the way.
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        erros.clear();
    }

    // Chooses a kind in the tab's combo as the user does.
    void escolhe(TF_Titulo_Pagar_Detalhe_Modalidade &e, int indice)
    {
        QComboBox *combo = e.comboForma(*e.perfilAtual());
        combo->setCurrentIndex(indice);
        // Qt emits activated only for a choice made by the user, so after setCurrentIndex alone a
        // handler tied to it would not run. It is emitted even when the index did not change, so a
        // kind can be chosen twice.
        emit combo->activated(indice);
    }

    // Object names of the sheets whose tab is visible, in tab order, so comparing the whole list
    // also checks the order and that no other sheet is left open.
    static QStringList folhasVisiveis(TF_Titulo_Pagar_Detalhe_Modalidade &e)
    {
        QTabWidget *pag = e.paginasDoBanco(*e.perfilAtual());
        QStringList r;
        for (int i = 0; i < pag->count(); ++i)
            if (pag->isTabVisible(i))
                r << pag->widget(i)->objectName();
        return r;
    }
    static QString folhaAtiva(TF_Titulo_Pagar_Detalhe_Modalidade &e)
    {
        return e.paginasDoBanco(*e.perfilAtual())->currentWidget()->objectName();
    }
    // Shown on the bank tab: neither the control nor a parent up to the tab
    // hidden (the active sheet is the one shown).
    static bool mostrado(TF_Titulo_Pagar_Detalhe_Modalidade &e, const char *nome)
    {
        // isHidden() is asked at each level instead of isVisible(), so the answer rests on what
        // was explicitly hidden. QTabWidget hides the pages that are not current, therefore a
        // control on another sheet counts as not shown.
        QWidget *aba = e.abaDoBanco(*e.perfilAtual());
        QWidget *w = aba->findChild<QWidget *>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        for (; w && w != aba; w = w->parentWidget())
            if (w->isHidden())
                return false;
        return w != nullptr;
    }
    static bool habilitado(TF_Titulo_Pagar_Detalhe_Modalidade &e, const char *nome)
    {
        QWidget *w = e.abaDoBanco(*e.perfilAtual())->findChild<QWidget *>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        // isEnabled() is also false when a parent is disabled, so a control in a disabled panel
        // counts as disabled.
        return w && w->isEnabled();
    }

    // One editor serves the whole test: a second novo() in the same test finds it as the row
    // before left it.
    TF_Titulo_Pagar_Detalhe_Modalidade *editorModalidade = nullptr;
};

// The sheet each kind shows, per paying bank, in the order of the bank's
// combo; nullptr: the kind leaves the sheets as they were.
struct Caso {
    const char *kind;
    const char *folha;
};

TEST_F(FormaLancamento, CadaBancoECadaFormaMostraSuaFolha)
{
    const char *credBB = "TabCreditoCCBB", *dupBB = "TabDupBancariaBB", *tribBB = "TabTributoBB";
    const char *credS = "TabCreditoCCSantander", *contaS = "TabContasTributosComCodigoBarrasSantander",
               *tribS = "TabTributoSantander", *ipvaS = "TabIpvaSantander", *dupS = "TabDupBancariaSantander";
    const char *credI = "TabCreditoCCItau", *dupI = "TabDupBancariaItau", *tribI = "TabTributoItau",
               *ipvaI = "TabIpvaItau";
    const char *credR = "TabCreditoCCReal", *dupR = "TabDupBancariaReal", *tribR = "TabTributoReal",
               *ipvaR = "TabIpvaReal";
    // TabIpvaBradeco is spelled as the sheet's object name is; the comparison is exact.
    const char *credB = "TabCreditoCCBradesco", *contaB = "TabContasTributosComCodigoBarras",
               *dupB = "TabDupBancariaBradesco", *tribB = "TabTributoBradesco", *ipvaB = "TabIpvaBradeco";
    // One entry per bank and layout; 237 appears twice because its CNAB 500 and CNAB 240 tabs have
    // different kinds and sheets. Order counts: each row is matched with the combo item at the
    // same index.
    const struct
    {
        int banco;
        const char *leiaute;
        std::vector<Caso> casos;
    } bancos[] = {
        {1, "CNAB 240", {{"01", credBB}, {"02", credBB}, {"03", credBB}, {"04", credBB}, {"05", credBB}, {"10", credBB},
                         {"30", dupBB}, {"31", dupBB}, {"11", dupBB}, {"16", tribBB}, {"17", tribBB}, {"18", tribBB},
                         {"21", tribBB}, {"22", tribBB}, {"23", tribBB}, {"24", tribBB}}},
        {33, "CNAB 240", {{"01", credS}, {"03", credS}, {"05", credS}, {"10", credS}, {"11", contaS}, {"16", tribS},
                          {"17", tribS}, {"18", tribS}, {"20", credS}, {"22", tribS}, {"23", tribS}, {"24", tribS},
                          {"25", ipvaS}, {"26", ipvaS}, {"27", ipvaS}, {"30", dupS}, {"31", dupS}, {"35", credS}}},
        {341, "CNAB 240", {{"01", credI}, {"02", credI}, {"03", credI}, {"05", credI}, {"06", credI}, {"07", credI},
                           {"10", credI}, {"13", dupI}, {"16", tribI}, {"17", tribI}, {"18", tribI}, {"19", dupI},
                           {"22", tribI}, {"25", ipvaI}, {"27", ipvaI}, {"28", dupI}, {"30", dupI}, {"31", dupI},
                           {"41", credI}, {"43", credI}, {"60", credI}, {"45", "tbPIX"}, {"47", "tbPIX"}}},
        {356, "CNAB 240", {{"01", credR}, {"02", credR}, {"03", credR}, {"10", credR}, {"11", dupR}, {"16", tribR},
                           {"17", tribR}, {"18", tribR}, {"20", credR}, {"22", tribR}, {"23", tribR}, {"24", tribR},
                           {"25", ipvaR}, {"26", ipvaR}, {"27", ipvaR}, {"30", dupR}, {"31", dupR}, {"41", credR},
                           {"43", credR}}},
        {409, "CNAB 240", {{"01", "TabCreditoCCUnb"}, {"02", "TabCreditoCCUnb"}, {"03", "TabCreditoCCUnb"},
                           {"04", "TabCreditoCCUnb"}, {"30", "TabDupBancariaUnb"}, {"31", "TabDupBancariaUnb"},
                           {"05", "TabTributoUnb"}, {"06", "TabTributoUnb"}, {"07", "TabTributoUnb"}}},
        {745, "CNAB 240", {{"071", "TabCreditoCCCtb"}, {"072", "TabCreditoCCCtb"}, {"073", "TabCreditoCCCtb"},
                           {"081", "TabDupBancariaCtb"}, {"083", "TabCreditoCCCtb"}}},
        {237, "CNAB 500", {{"01", "TabSheet_cc"}, {"02", "TabSheet_ChequeOp"}, {"03", "TabSheet_doc"},
                           {"05", "TabSheet_cc"}, {"07", "TabSheet_doc"}, {"08", "TabSheet_doc"},
                           {"31", "TabSheet_terceiro"}, {"30", "TabDDA"}}},
        {237, "CNAB 240", {{"99", nullptr}, {"04", credB}, {"02", credB}, {"01", credB}, {"05", credB}, {"50", nullptr},
                           {"71", nullptr}, {"72", nullptr}, {"03", credB}, {"40", nullptr}, {"73", nullptr},
                           {"70", nullptr}, {"30", dupB}, {"10", credB}, {"20", nullptr}, {"11", contaB}, {"31", dupB},
                           {"47", "TabPix"}, {"45", "TabPix"}, {"43", credB}, {"41", credB}, {"44", nullptr},
                           {"16", tribB}, {"18", tribB}, {"21", nullptr}, {"27", ipvaB}, {"23", nullptr},
                           {"22", tribB}, {"24", nullptr}, {"17", tribB}, {"19", dupB}, {"25", ipvaB}, {"26", nullptr}}},
        {399, "CNAB 240", {{"01", "TabSheet1"}, {"02", "TabSheet1"}, {"03", "TabSheet1"}, {"05", "TabSheet1"},
                           {"07", "TabSheet1"}, {"34", "TabSheet1"}, {"30", "TabSheet2"}, {"31", "TabSheet2"},
                           {"", nullptr}}},
    };
    for (const auto &b : bancos) {
        SCOPED_TRACE(b.banco);
        SCOPED_TRACE(b.leiaute);
        novo(b.banco, QLatin1String(b.leiaute), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            const std::vector<modalidade::ItemForma> &itens =
                modalidade::itensForma(b.banco, QLatin1String(b.leiaute) == u"CNAB 240");
            // A kind added to or taken from a bank's list fails here until the table above
            // follows; the loop below also relies on equal lengths to index both.
            ASSERT_EQ(itens.size(), b.casos.size());
            // The sheet shown before any kind is chosen, needed when the first kind leaves the
            // sheets alone, as 99 of bank 237 does.
            QString anterior = folhaAtiva(e);
            for (std::size_t i = 0; i < itens.size(); ++i) {
                SCOPED_TRACE(b.casos[i].kind);
                ASSERT_EQ(itens[i].kind, QLatin1String(b.casos[i].kind));
                // No supplier bank on the row: a kind that credits the paying
                // bank itself takes it without asking.
                modalidades().fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).clear();
                escolhe(e, int(i));
                EXPECT_EQ(campo("MODALIDADE_PAGAMENTO"), itens[i].kind);
                // The empty kind at the end of bank 399 stores no code, and its description is not
                // compared.
                if (!itens[i].kind.isEmpty()) {
                    EXPECT_EQ(campo("DESCRICAO_MODALIDADE"), itens[i].texto);
                }
                // A kind without a sheet of its own is expected to keep the one before it: on 237,
                // kind 23 follows 27 and so still shows TabIpvaBradeco.
                const QString esperada = b.casos[i].folha ? QLatin1String(b.casos[i].folha) : anterior;
                EXPECT_EQ(folhaAtiva(e), esperada);
                // The active page must also have its tab visible; a page made current behind a
                // hidden tab would pass the check above alone.
                EXPECT_TRUE(folhasVisiveis(e).contains(esperada)) << folhasVisiveis(e).join(',').toStdString();
                anterior = esperada;
            }
        });
    }
}

// These banks follow a stricter rule than the ones before: a kind with no entry in the map must
// leave no sheet visible at all, not the previous one.
TEST_F(FormaLancamento, BancosNovosListamSuasFormasDoBanco)
{
    const struct
    {
        int banco;
        std::map<QString, QString> folhas; // kind -> sheet; kinds not here show none
    } bancos[] = {
        {41, {{"01", "tabBanrisulContaCorrente"}, {"03", "tabBanrisulContaCorrente"}, {"05", "tabBanrisulContaCorrente"},
              {"10", "tabBanrisulContaCorrente"}, {"41", "tabBanrisulContaCorrente"}, {"43", "tabBanrisulContaCorrente"},
              {"45", "tabBanrisulContaCorrente"}, {"20", "tabBanrisulTT"}, {"30", "tabBanrisulTT"}, {"31", "tabBanrisulTT"},
              {"11", "tabBanrisulContasTributosComCodigoBarras"}, {"16", "tabBanrisulTributo"},
              {"17", "tabBanrisulTributo"}, {"18", "tabBanrisulTributo"}}},
        {422, {{"CC", "tabSafraContaCorrente"}, {"DOC", "tabSafraContaCorrente"}, {"TED", "tabSafraContaCorrente"},
               {"CHQ", "tabSafraContaCorrente"}, {"CAB", "tabSafraTitulo"}, {"COB", "tabSafraTitulo"}}},
        {637, {{"01", "tabSofisaContaCorrente"}, {"03", "tabSofisaContaCorrente"}, {"04", "tabSofisaContaCorrente"},
               {"05", "tabSofisaContaCorrente"}, {"41", "tabSofisaContaCorrente"}, {"43", "tabSofisaContaCorrente"},
               {"44", "tabSofisaContaCorrente"}, {"50", "tabSofisaContaCorrente"}, {"70", "tabSofisaContaCorrente"},
               {"30", "tabSofisaTT"}, {"31", "tabSofisaTT"}, {"11", "tabSofisaContasTributosComCodigoBarras"},
               {"16", "tabSofisaTributo"}, {"17", "tabSofisaTributo"}, {"18", "tabSofisaTributo"},
               {"19", "tabSofisaTributo"}, {"21", "tabSofisaTributo"}, {"22", "tabSofisaTributo"},
               {"23", "tabSofisaTributo"}, {"24", "tabSofisaTributo"}, {"25", "tabSofisaTributo"},
               {"26", "tabSofisaTributo"}, {"27", "tabSofisaTributo"}, {"45", "tabSofisaPIX"}, {"47", "tabSofisaPIX"}}},
        {756, {{"01", "TbSCreditoCCSicoob"}, {"03", "TbSCreditoCCSicoob"}, {"05", "TbSCreditoCCSicoob"},
               {"41", "TbSCreditoCCSicoob"}, {"43", "TbSCreditoCCSicoob"}, {"30", "TbSDupBancariaSicoob"},
               {"31", "TbSDupBancariaSicoob"}, {"11", "TbSContasTributosComCodigoBarrasSicoob"},
               {"16", "TbSTributoSicoob"}, {"17", "TbSTributoSicoob"}, {"18", "TbSTributoSicoob"}}},
    };
    for (const auto &b : bancos) {
        SCOPED_TRACE(b.banco);
        novo(b.banco, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            // The items come from the bank's own list, not from the map, so the loop also meets
            // kinds the map leaves out.
            QComboBox *combo = e.comboForma(*e.perfilAtual());
            std::size_t vistos = 0;
            for (int i = 0; i < combo->count(); ++i) {
                escolhe(e, i);
                const QString kind = campo("MODALIDADE_PAGAMENTO");
                SCOPED_TRACE(kind.toStdString());
                EXPECT_EQ(campo("DESCRICAO_MODALIDADE"), combo->itemText(i));
                const auto it = b.folhas.find(kind);
                if (it == b.folhas.end()) {
                    EXPECT_TRUE(folhasVisiveis(e).isEmpty());
                    continue;
                }
                // Counts the map entries met; a kind spelled wrongly in the map would otherwise
                // never be looked up and never fail.
                ++vistos;
                // Exactly one sheet may be visible, so the sheet of the previous kind must have
                // been hidden.
                EXPECT_EQ(folhasVisiveis(e), QStringList{it->second});
                EXPECT_EQ(folhaAtiva(e), it->second);
            }
            EXPECT_EQ(vistos, b.folhas.size()); // every kind of the table is listed by the bank
        });
    }
}

// Panels and defaults of chosen kinds.
TEST_F(FormaLancamento, PaineisEPadroesDasFormas)
{
    // Banco do Brasil: bills with and without FGTS, taxes and their period.
    novo(1, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        // The number is the position in the bank's list in CadaBancoECadaFormaMostraSuaFolha,
        // counted from 0; the trailing comment gives the kind found there.
        escolhe(e, 8); // "11"
        EXPECT_EQ(campo("FINALIDADE_DOC"), QStringLiteral("98"));
        EXPECT_EQ(folhasVisiveis(e), QStringList{QStringLiteral("TabDupBancariaBB")});
        EXPECT_TRUE(mostrado(e, "ckPagFGTSBB"));
        EXPECT_TRUE(mostrado(e, "pnlFavorecidoBB"));
        EXPECT_FALSE(mostrado(e, "pnlDadosFavorecidoBB"));
        // Set in the row and not through the check box, so MostraFormaLancamento is called to work
        // out the sheets again.
        modalidades().fieldByName(QStringLiteral("PAGAMENTO_FGTS")).setValue(1);
        e.MostraFormaLancamento();
        // With FGTS marked the bill needs both sheets. mostrado() would not do for the next check:
        // the tax page is hidden while another page is current, so the panel is asked for its own
        // flag.
        EXPECT_EQ(folhasVisiveis(e), (QStringList{QStringLiteral("TabDupBancariaBB"), QStringLiteral("TabTributoBB")}));
        // The tax sheet shown beside the slip sheet carries the FGTS panel.
        EXPECT_FALSE(e.findChild<QWidget *>(QStringLiteral("pnlFGTSBB"))->isHidden());
        // Unmarked again, otherwise the tax kinds below would start from an FGTS row.
        modalidades().fieldByName(QStringLiteral("PAGAMENTO_FGTS")).setValue(0);

        escolhe(e, 11); // "18" DARF Simples while inserting
        EXPECT_EQ(campo("CODIGO_RECEITA_TRIBUTO"), QStringLiteral("6106"));
        EXPECT_EQ(campo("FINALIDADE_DOC"), QStringLiteral("98"));
        EXPECT_FALSE(mostrado(e, "pnlFavorecidoBB"));
        EXPECT_TRUE(mostrado(e, "pnlReceitaBrutaBB"));
        EXPECT_EQ(e.findChild<QLabel *>(QStringLiteral("lblExercicioBB"))->text(), QStringLiteral("Exercício (MMAAAA)"));
        EXPECT_FALSE(mostrado(e, "ckPagFGTSBB"));
        // The period changes its format with the kind: month and year for 18, a full date for 16,
        // and the caption has to follow each choice.
        escolhe(e, 9); // "16"
        EXPECT_EQ(e.findChild<QLabel *>(QStringLiteral("lblExercicioBB"))->text(), QStringLiteral("Exercício (DDMMAAAA)"));
        EXPECT_FALSE(mostrado(e, "pnlReceitaBrutaBB"));
        EXPECT_TRUE(mostrado(e, "pnlOutrasEntidadesBB"));
        // The order matters: 10 empties the supplier bank and locks its fields, so the choice of
        // 01 after it starts from an empty bank and must both fill it and unlock the account.
        escolhe(e, 5); // "10" OP: no supplier bank nor account
        EXPECT_FALSE(habilitado(e, "dbeCodBancoFornBB"));
        EXPECT_FALSE(habilitado(e, "dbeContaFornBB"));
        EXPECT_TRUE(campo("CODIGO_BANCO_FORNECEDOR").isEmpty());
        escolhe(e, 0); // "01": an empty supplier bank takes Banco do Brasil
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR"), QStringLiteral("1"));
        EXPECT_TRUE(habilitado(e, "dbeContaFornBB"));
    });

    // Itaú: payer panel of the slips, service types by kind, PIX purpose.
    novo(341, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        // Of the two slip kinds tried here the payer panel belongs to 30 only; choosing 13 after
        // it must hide the panel again.
        escolhe(e, 16); // "30"
        EXPECT_TRUE(mostrado(e, "pnlPagadorItau"));
        EXPECT_FALSE(campo("RAZAO_SOCIAL_PAGADOR").isEmpty()); // the paying company
        escolhe(e, 7); // "13"
        EXPECT_FALSE(mostrado(e, "pnlPagadorItau"));
        escolhe(e, 3); // "05": savings take Dividendos, Fornecedores, Fundos but not Debêntures
        auto *servico = e.findChild<payables::DBRadioGroup *>(QStringLiteral("rgTipoServicoItau"));
        ASSERT_NE(servico, nullptr);
        EXPECT_TRUE(servico->button(0)->isEnabled());
        EXPECT_FALSE(servico->button(1)->isEnabled());
        EXPECT_TRUE(servico->button(2)->isEnabled());
        EXPECT_FALSE(servico->button(3)->isEnabled());
        // 45 pays to a key, 47 by QR code: 45 fills in the supplier's key and locks the QR box, 47
        // must remove that key again and unlock the box.
        escolhe(e, 21); // "45"
        EXPECT_EQ(campo("FINALIDADE_DOC"), QStringLiteral("20"));
        EXPECT_EQ(campo("CHAVE_PIX"), QStringLiteral("financeiro@agrocentral.com.br")); // the supplier's key
        EXPECT_TRUE(habilitado(e, "memoChave"));
        EXPECT_FALSE(habilitado(e, "memoQRCode"));
        escolhe(e, 22); // "47"
        EXPECT_TRUE(campo("CHAVE_PIX").isEmpty());
        EXPECT_TRUE(habilitado(e, "memoQRCode"));
    });

    // Banco Real: the taxes carry no payee; DPVAT's instalment.
    novo(356, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        // With another bank left here the choice would ask before replacing it, and no answer is
        // queued in this test.
        modalidades().fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).clear();
        escolhe(e, 3); // "10": OP at the bank itself, no account
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR"), QStringLiteral("356"));
        EXPECT_TRUE(campo("CONTA_CORRENTE_FORNECEDOR").isEmpty());
        escolhe(e, 5); // "16"
        EXPECT_TRUE(campo("RAZAO_SOCIAL_FAVORECIDO").isEmpty());
        EXPECT_EQ(campo("FINALIDADE_DOC"), QStringLiteral("22"));
        escolhe(e, 14); // "27"
        EXPECT_EQ(campo("NUMERO_PARCELA_NOTIFICACAO"), QStringLiteral("5"));
        EXPECT_FALSE(mostrado(e, "pnlParcelaIpvaReal"));
    });

    // Unibanco: a new row's clearing code, the GPS document type.
    novo(409, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        // Both defaults are checked on a row still being inserted. Going on to 05 must bring the
        // gross-revenue panel in and take the document-type panel out, since it is the same row
        // and the same sheet.
        escolhe(e, 8); // "07"
        EXPECT_EQ(campo("CODIGO_COMPENSACAO"), QStringLiteral("5"));
        EXPECT_EQ(campo("TIPO_CONTRIBUINTE"), QStringLiteral("1"));
        EXPECT_TRUE(mostrado(e, "pnlTipoDocumentoTribUnb"));
        EXPECT_EQ(e.findChild<QLabel *>(QStringLiteral("lblExercicioUnb"))->text(), QStringLiteral("Exercício (AAAAMM)"));
        escolhe(e, 6); // "05"
        EXPECT_TRUE(mostrado(e, "pnlReceitaBrutaUnb"));
        EXPECT_FALSE(mostrado(e, "pnlTipoDocumentoTribUnb"));
        EXPECT_FALSE(habilitado(e, "dbeReferenciaUnb"));
    });

    // Citibank: the branch panel of the administrative cheque only.
    novo(745, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        // Filled before the choice to show that 073 keeps a branch already there and shows its
        // name, while the change to 071 hides the panel and empties the field.
        modalidades().fieldByName(QStringLiteral("CODIGO_FILIAL")).setValue(QStringLiteral("009"));
        escolhe(e, 2); // "073"
        EXPECT_TRUE(mostrado(e, "pnlFilialCCCtb"));
        EXPECT_EQ(campo("CODIGO_FILIAL"), QStringLiteral("009"));
        EXPECT_EQ(e.findChild<QLabel *>(QStringLiteral("lblFilialCitiBank"))->text(), QStringLiteral("BELO HORIZONTE"));
        escolhe(e, 0); // "071"
        EXPECT_FALSE(mostrado(e, "pnlFilialCCCtb"));
        EXPECT_TRUE(campo("CODIGO_FILIAL").isEmpty());
    });

    // Santander: the observation, the account type and clearing panels.
    novo(33, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        // 03 sets clearing code 700 and shows both panels; 35 after it must hide them, so neither
        // may stay over from the kind before.
        escolhe(e, 1); // "03"
        EXPECT_EQ(campo("CODIGO_COMPENSACAO"), QStringLiteral("700"));
        EXPECT_TRUE(mostrado(e, "pnlCamaraCompensacaoSantander"));
        EXPECT_TRUE(mostrado(e, "pnlObservacao"));
        escolhe(e, 17); // "35"
        EXPECT_FALSE(mostrado(e, "pnlCamaraCompensacaoSantander"));
        EXPECT_FALSE(mostrado(e, "pnlObservacao"));
        // The same tax sheet serves several kinds, so the caption of its tab is expected to name
        // the chosen one.
        escolhe(e, 5); // "16"
        EXPECT_EQ(e.paginasDoBanco(*e.perfilAtual())->tabText(e.paginasDoBanco(*e.perfilAtual())->currentIndex()),
                  QStringLiteral("Tributos e Impostos SEM código de barras - Tributo - DARF Normal"));
    });

    // HSBC: its combo sets the bank and the account type itself.
    novo(399, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        modalidades().fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).clear();
        escolhe(e, 3); // "05" savings
        EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR"), QStringLiteral("399"));
        EXPECT_EQ(campo("BANCO_CREDITO"), QStringLiteral("HSBC"));
        EXPECT_EQ(campo("TIPO_CONTA"), QStringLiteral("2"));
        EXPECT_FALSE(habilitado(e, "dbeAgenciaFornHSBC"));
        // The 399 put in by 05 has to go again here, or the slip of another bank would carry
        // HSBC's code.
        escolhe(e, 7); // "31": not the bank's own slip
        EXPECT_TRUE(campo("CODIGO_BANCO_FORNECEDOR").isEmpty());
        EXPECT_EQ(campo("FINALIDADE_DOC"), QStringLiteral("1"));
    });
}

TEST_F(FormaLancamento, RegrasDosBancosNovos)
{
    // The lookup combo follows the row's kind; choosing it runs the kind's rules.
    auto escolheKind = [&](TF_Titulo_Pagar_Detalhe_Modalidade &e, const char *kind) {
        // Writing the kind into the row moves the lookup combo to the matching item, so the index
        // is found without counting; -1 means the bank does not list the kind.
        modalidades().fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).setValue(QLatin1String(kind));
        QComboBox *combo = e.comboForma(*e.perfilAtual());
        ASSERT_GE(combo->currentIndex(), 0) << "kind not listed: " << kind;
        escolhe(e, combo->currentIndex());
    };
    // Banrisul "10": an account kind with the TED code and a fixed clearing group.
    novo(41, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        // 30 comes first so that the step to 10 crosses from a slip kind to an account kind, which
        // must drop the bar-code type set by hand in between. The step from 10 to 01 stays among
        // account kinds and keeps it.
        escolheKind(e, "30");
        EXPECT_EQ(campo("FINALIDADE_DOC"), QStringLiteral("3"));
        modalidades().fieldByName(QStringLiteral("ID_TIPO_CODBAR")).setValue(756);
        escolheKind(e, "10");
        EXPECT_EQ(campo("CODIGO_COMPENSACAO"), QStringLiteral("018"));
        // The clearing code is fixed at 018 by the kind, so the user may not change the group; 01
        // after it empties the code again.
        EXPECT_FALSE(habilitado(e, "rgpBanrisulCamaraCompensacao"));
        EXPECT_EQ(campo("INDICATIVO_FORMA_PAGAMENTO"), QStringLiteral("01"));
        EXPECT_EQ(campo("FINALIDADE_TED"), QStringLiteral("5"));
        EXPECT_TRUE(campo("ID_TIPO_CODBAR").isEmpty()); // from a slip kind back to an account kind
        modalidades().fieldByName(QStringLiteral("ID_TIPO_CODBAR")).setValue(756);
        escolheKind(e, "01");
        EXPECT_EQ(campo("ID_TIPO_CODBAR"), QStringLiteral("756")); // between account kinds it stays
        EXPECT_TRUE(campo("CODIGO_COMPENSACAO").isEmpty());
        // "45": the account goes, the supplier's key comes.
        escolheKind(e, "45");
        // PIX clears through 009, fixed by the kind like the 018 of kind 10, and the group is
        // locked again.
        EXPECT_EQ(campo("CODIGO_COMPENSACAO"), QStringLiteral("009"));
        EXPECT_TRUE(campo("CONTA_CORRENTE_FORNECEDOR").isEmpty());
        EXPECT_EQ(campo("TIPO_CHAVE"), QStringLiteral("02"));
        EXPECT_EQ(campo("CHAVE_PIX"), QStringLiteral("financeiro@agrocentral.com.br"));
        EXPECT_TRUE(habilitado(e, "edt_Banrisul_chave_pix"));
        EXPECT_FALSE(habilitado(e, "rgpBanrisulCamaraCompensacao"));
        // A key of type e-mail: the account is not typed; "Dados Bancários": it is.
        EXPECT_TRUE(e.findChild<QLineEdit *>(QStringLiteral("dbeContaFornBanrisul"))->isReadOnly());
        auto *tipoChave = e.findChild<payables::DBRadioGroup *>(QStringLiteral("ckb_Banrisul_tipo_chave_pix"));
        // The fifth button holds key type 05. click() acts on the group as a mouse would, and this
        // has to free the account edit that the e-mail type had locked.
        tipoChave->button(4)->click();
        EXPECT_EQ(campo("TIPO_CHAVE"), QStringLiteral("05"));
        EXPECT_FALSE(e.findChild<QLineEdit *>(QStringLiteral("dbeContaFornBanrisul"))->isReadOnly());
        // Taxes: no payee panel; the DARF period has eight characters.
        escolheKind(e, "16");
        // Both tax kinds come after PIX, so the payee panel must leave with the first of them. The
        // longer period of 16 also has to shrink from 8 to 6 characters at 17.
        EXPECT_FALSE(mostrado(e, "PnlBanrisulFavorecido"));
        EXPECT_TRUE(mostrado(e, "pnlReferenciaBanrisul"));
        EXPECT_EQ(e.findChild<QLineEdit *>(QStringLiteral("dbeExercicioBanrisul"))->maxLength(), 8);
        escolheKind(e, "17");
        EXPECT_FALSE(mostrado(e, "pnlReferenciaBanrisul"));
        EXPECT_EQ(e.findChild<QLineEdit *>(QStringLiteral("dbeExercicioBanrisul"))->maxLength(), 6);
        EXPECT_TRUE(campo("RAZAO_SOCIAL_FAVORECIDO").isEmpty()); // the hidden name control empties it
    });
    // Sofisa "44" a fixed TED, "50" and "70" without a clearing code.
    novo(637, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        // From 44 to 50 the fixed 018 has to disappear; otherwise a clearing code would stay with
        // a kind that has none.
        escolheKind(e, "44");
        EXPECT_EQ(campo("CODIGO_COMPENSACAO"), QStringLiteral("018"));
        EXPECT_EQ(campo("COMP_TIPO_SERVICO"), QStringLiteral("01"));
        escolheKind(e, "50");
        EXPECT_TRUE(campo("CODIGO_COMPENSACAO").isEmpty());
        escolheKind(e, "47");
        EXPECT_TRUE(habilitado(e, "edt_sofisa_pix_qrcode"));
        EXPECT_FALSE(habilitado(e, "edt_Sofisa_chave_pix"));
        EXPECT_EQ(campo("INDICATIVO_FORMA_PAGAMENTO"), QStringLiteral("01"));
    });
    // Sicoob's FGTS bill: a new row's taxpayer is a CPF.
    novo(756, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        escolheKind(e, "11");
        // Emptied so that the 2 found after the click can only come from marking FGTS.
        modalidades().fieldByName(QStringLiteral("TIPO_CONTRIBUINTE")).clear();
        auto *fgts = e.findChild<QCheckBox *>(QStringLiteral("CkBPgtoFGTSSicoob"));
        ASSERT_NE(fgts, nullptr);
        fgts->click();
        EXPECT_EQ(campo("PAGAMENTO_FGTS"), QStringLiteral("1"));
        EXPECT_EQ(campo("TIPO_CONTRIBUINTE"), QStringLiteral("2"));
        // Marking FGTS must not take the user away from the bill sheet.
        EXPECT_EQ(folhaAtiva(e), QStringLiteral("TbSContasTributosComCodigoBarrasSicoob"));
    });
    // Safra: document type and occurrence, the cheque hides the clearing panel.
    novo(422, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        // Safra codes its kinds in letters. TED is chosen after the cheque so that the clearing
        // panel has to come back, now with 02 fixed and the group locked.
        escolheKind(e, "CHQ");
        EXPECT_EQ(campo("TIPO_DOCUMENTO"), QStringLiteral("OUT"));
        EXPECT_EQ(campo("INDICATIVO_FORMA_PAGAMENTO"), QStringLiteral("01"));
        EXPECT_FALSE(mostrado(e, "pnlCamaraCompensacaoSafra"));
        escolheKind(e, "TED");
        EXPECT_TRUE(mostrado(e, "pnlCamaraCompensacaoSafra"));
        EXPECT_EQ(campo("CODIGO_COMPENSACAO"), QStringLiteral("02"));
        EXPECT_FALSE(habilitado(e, "rgpSafraCamaraCompensacao"));
    });
}

// A kind that credits the paying bank itself never keeps the agency and
// account of another bank under the new code.
TEST_F(FormaLancamento, CreditoNoProprioBancoPergunta)
{
    // The row starts with a supplier at bank 237 and a kind that pays within the chosen bank. No
    // keeps 237 with its agency and account; Yes takes the paying bank's code and must empty both,
    // since account 222222 belongs to 237.
    const struct
    {
        int banco, item;
        int resposta;
        const char *bancoFinal;
        bool contaFica;
    } casos[] = {
        {1, 0, platform::ui::mrNo, "237", true},
        {1, 0, platform::ui::mrYes, "1", false},
        {356, 0, platform::ui::mrYes, "356", false},
        {409, 1, platform::ui::mrNo, "237", true},
        {33, 0, platform::ui::mrYes, "33", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.banco);
        uitest::ScriptedMessages caixas;
        // Queued before the row is opened, because the question appears inside the modal dialog
        // while escolhe() runs.
        caixas.answer(c.resposta);
        novo(c.banco, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            Query &q = modalidades();
            // Written after novo() has set the paying bank, so that only the choice of the kind
            // meets a supplier at another bank.
            q.fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).setValue(237);
            q.fieldByName(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")).setValue(QStringLiteral("1111"));
            q.fieldByName(QStringLiteral("CONTA_CORRENTE_FORNECEDOR")).setValue(QStringLiteral("222222"));
            escolhe(e, c.item);
            EXPECT_EQ(campo("CODIGO_BANCO_FORNECEDOR"), QLatin1String(c.bancoFinal));
            EXPECT_EQ(campo("CONTA_CORRENTE_FORNECEDOR").isEmpty(), !c.contaFica);
            EXPECT_EQ(campo("CODIGO_AGENCIA_FORNECEDOR").isEmpty(), !c.contaFica);
        });
        // At least one box, and the first is the question; it must name the bank that would be
        // replaced.
        ASSERT_GE(caixas.shown().size(), 1u);
        EXPECT_TRUE(caixas.shown()[0].text.contains(QStringLiteral("237"))) << caixas.shown()[0].text.toStdString();
    }
}

TEST_F(FormaLancamento, NomeDoFavorecidoSoDaPessoaFisicaQuandoVazia)
{
    novo(1, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        auto *nome = e.findChild<QLineEdit *>(QStringLiteral("dbeRazaoFavorecidoBB"));
        ASSERT_NE(nome, nullptr);
        // A type already in the row, here J, stays when the name is left. Only an empty type is
        // filled, with F, and here a person's name goes with it.
        modalidades().fieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO")).setValue(QStringLiteral("J"));
        nome->setText(QStringLiteral("FRIGORIFICO BOA CARNE LTDA"));
        platform::ui::ExitHandler::of(nome)->run();
        EXPECT_EQ(campo("TIPO_PESSOA_FAVORECIDO"), QStringLiteral("J"));
        modalidades().fieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO")).clear();
        nome->setText(QStringLiteral("JOAO DA SILVA"));
        platform::ui::ExitHandler::of(nome)->run();
        EXPECT_EQ(campo("TIPO_PESSOA_FAVORECIDO"), QStringLiteral("F"));
    });
}

// The lookups of the sheets: the supplier bank, its default bar-code type,
// the social-security payment code.
TEST_F(FormaLancamento, ConsultasDasFolhas)
{
    novo(1, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        // Kind 31 reads bank slips; its sheet's bank and type edits are tied together by their
        // exit handlers, and sai() runs these without moving the focus.
        escolhe(e, 7); // "31"
        auto *folha = e.findChild<modalidade::FolhaBoleto *>(QStringLiteral("TabDupBancariaBB"));
        ASSERT_NE(folha, nullptr);
        auto sai = [](QWidget *w) { platform::ui::ExitHandler::of(w)->run(); };
        // A new bank brings its default type.
        folha->banco->setText(QStringLiteral("341"));
        // One exit fills the whole chain: default type 341 for the bank, then both names beside
        // the edits. NovoCodBanco must hold the bank just read.
        sai(folha->banco);
        EXPECT_EQ(campo("ID_TIPO_CODBAR"), QStringLiteral("341"));
        EXPECT_EQ(folha->nomeBanco->text(), QStringLiteral("Itaú Unibanco"));
        EXPECT_EQ(folha->descricaoTipo->text(), QStringLiteral("Itaú"));
        EXPECT_EQ(e.NovoCodBanco, 341);
        // A type chosen by hand stays while the bank does.
        folha->tipo->setText(QStringLiteral("756"));
        sai(folha->tipo);
        // Leaving the bank unchanged must not bring its default back over 756. The description
        // goes empty because 756 is no type of bank 341, yet the code stays.
        sai(folha->banco);
        EXPECT_EQ(campo("ID_TIPO_CODBAR"), QStringLiteral("756"));
        EXPECT_EQ(folha->descricaoTipo->text(), QString()); // not a type of bank 341
        // A real change of bank, from 341 to 237, replaces the 756 chosen by hand.
        folha->banco->setText(QStringLiteral("237"));
        sai(folha->banco);
        EXPECT_EQ(campo("ID_TIPO_CODBAR"), QStringLiteral("237"));
        // No bank: the type asks for it first.
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk);
        folha->banco->clear();
        // clear() empties only the edit; the commit carries the empty bank into the row before the
        // type is left.
        platform::ui::DataLink::of(folha->banco)->commit();
        // Abort stops the exit after the message; one box and no more, so the user is not told
        // twice.
        EXPECT_THROW(sai(folha->tipo), platform::ui::Abort);
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Informe o banco do fornecedor/pagamento para continuar!"));

        // Bills (kind 11) share the sheet: leaving a bar code checks nothing.
        escolhe(e, 8);
        // The general digit is wrong, 5 where 4 is right, so a check of the slip would have to
        // complain. With 11 nothing may be thrown, and the text is not stored as a slip code.
        folha->codigoBarra->setText(QStringLiteral("34195992000001234561090000012345678123412340"));
        EXPECT_NO_THROW(folha->codigoBarraExit());
        EXPECT_TRUE(campo("CODIGO_BARRA_BOLETO").isEmpty());
    });
    novo(756, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        auto sai = [](QWidget *w) { platform::ui::ExitHandler::of(w)->run(); };
        // The account sheet refuses an unknown bank.
        auto *banco = e.findChild<QLineEdit *>(QStringLiteral("dbeCodBancoFornSicoob"));
        ASSERT_NE(banco, nullptr);
        {
            // The block ends the life of these scripted boxes, so each case below counts its own
            // messages from zero.
            uitest::ScriptedMessages caixas;
            caixas.answer(platform::ui::mrOk);
            banco->setText(QStringLiteral("998"));
            EXPECT_THROW(sai(banco), platform::ui::Abort);
            ASSERT_EQ(caixas.shown().size(), 1u);
            EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Banco do Fornecedor não Localizado! Por favor, verifique!"));
            EXPECT_TRUE(campo("BANCO_CREDITO").isEmpty());
        }
        banco->setText(QStringLiteral("1"));
        sai(banco);
        EXPECT_EQ(campo("BANCO_CREDITO"), QStringLiteral("Banco do Brasil"));
        // A slip code before its bank.
        modalidades().fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).setValue(QStringLiteral("31"));
        escolhe(e, e.comboForma(*e.perfilAtual())->currentIndex());
        auto *folha = e.findChild<modalidade::FolhaBoleto *>(QStringLiteral("TbSDupBancariaSicoob"));
        folha->banco->clear();
        platform::ui::DataLink::of(folha->banco)->commit();
        // This code has right check digits, so the only thing to refuse is the missing bank.
        folha->codigoBarra->setText(QStringLiteral("34194992000001234561090000012345678123412340"));
        {
            uitest::ScriptedMessages caixas;
            caixas.answer(platform::ui::mrOk);
            EXPECT_THROW(folha->codigoBarraExit(), platform::ui::Abort);
            ASSERT_EQ(caixas.shown().size(), 1u);
            EXPECT_EQ(caixas.shown()[0].title, QStringLiteral(".:: Advertência ::."));
            EXPECT_TRUE(campo("CODIGO_BARRA_BOLETO").isEmpty());
        }
        // The tax sheet's payment code.
        modalidades().fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).setValue(QStringLiteral("16"));
        escolhe(e, e.comboForma(*e.perfilAtual())->currentIndex());
        auto *codigo = e.findChild<QLineEdit *>(QStringLiteral("dbtCodigoPagamentoSicoob"));
        ASSERT_NE(codigo, nullptr);
        // The payment code is what the user types, while the row keeps the id of its record, 9001
        // for 2100, next to the description.
        codigo->setText(QStringLiteral("2100"));
        sai(codigo);
        EXPECT_EQ(campo("ID_PARAMETRO_PAGAMENTO_INSS"), QStringLiteral("9001"));
        EXPECT_EQ(campo("DESCRICAO_PARAMETRO_PAG_INSS"), QStringLiteral("Empresas em Geral CNPJ"));
        {
            uitest::ScriptedMessages caixas;
            caixas.answer(platform::ui::mrOk);
            codigo->setText(QStringLiteral("5555"));
            // Unlike the unknown bank, an unknown payment code does not abort: the message is
            // shown and both fields filled by 2100 are emptied.
            sai(codigo);
            ASSERT_EQ(caixas.shown().size(), 1u);
            EXPECT_TRUE(caixas.shown()[0].text.contains(QStringLiteral("Código de Pagamento não localizado!")));
            EXPECT_TRUE(campo("ID_PARAMETRO_PAGAMENTO_INSS").isEmpty());
            EXPECT_TRUE(campo("DESCRICAO_PARAMETRO_PAG_INSS").isEmpty());
        }
    });
    // Banrisul's PIX clearing option belongs to the PIX kind.
    novo(41, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        // No PIX kind has been chosen on this row. Clicking the third option must therefore show
        // the box, and the key put in by hand has to be emptied with it.
        auto *camara = e.findChild<payables::DBRadioGroup *>(QStringLiteral("rgpBanrisulCamaraCompensacao"));
        ASSERT_NE(camara, nullptr);
        modalidades().fieldByName(QStringLiteral("CHAVE_PIX")).setValue(QStringLiteral("x@y.com"));
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk);
        camara->button(2)->click();
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.shown()[0].title, QStringLiteral(".:: Opção Não Disponível ::."));
        EXPECT_TRUE(campo("CHAVE_PIX").isEmpty());
    });
}

// The search dialogs of the sheets: the Citibank branches, the bar-code
// types of the slip's bank.
TEST_F(FormaLancamento, PesquisasDasFolhas)
{
    // The shared search form lives on the stack of this test; the global pointer must be reset at
    // the end, or it would point to a destroyed object afterwards.
    framework::TF_PesquisaGlobal5 busca;
    framework::F_PesquisaGlobal5 = &busca;
    novo(745, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        escolhe(e, 2); // "073"
        // A second runner for the search dialog, which opens on top of the editor whose own step
        // is still running.
        uitest::ScriptedModalRunner pesquisa;
        pesquisa.then([&](QDialog &) {
            EXPECT_EQ(busca.Query->recordCount(), 11);
            ASSERT_TRUE(busca.Query->locate(QStringLiteral("Código"), QStringLiteral("009")));
            busca.B_OK->click();
        });
        e.findChild<QToolButton *>(QStringLiteral("psqFilialCitiBank"))->click();
        EXPECT_TRUE(pesquisa.allRun()) << erros.join('\n').toStdString();
        EXPECT_EQ(campo("CODIGO_FILIAL"), QStringLiteral("009"));
        EXPECT_EQ(e.findChild<QLabel *>(QStringLiteral("lblFilialCitiBank"))->text(), QStringLiteral("BELO HORIZONTE"));
    });
    novo(1, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        escolhe(e, 7); // "31"
        // The type search lists the types of the supplier bank in the row, so the bank is set
        // before the button is clicked.
        modalidades().fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).setValue(341);
        uitest::ScriptedModalRunner pesquisa;
        pesquisa.then([&](QDialog &) {
            EXPECT_EQ(busca.Query->recordCount(), 1); // the types of bank 341 only
            busca.B_OK->click();
        });
        e.findChild<QToolButton *>(QStringLiteral("psqTipoCodBarBB"))->click();
        EXPECT_TRUE(pesquisa.allRun());
        EXPECT_EQ(campo("ID_TIPO_CODBAR"), QStringLiteral("341"));
        EXPECT_EQ(e.findChild<QLabel *>(QStringLiteral("lblTipoCodBarBB"))->text(), QStringLiteral("Itaú"));
    });
    framework::F_PesquisaGlobal5 = nullptr;
}

// Three bank tabs as the user sees them.
TEST_F(FormaLancamento, Imagens)
{
    // Two of the screens give the position of their kind in the bank's list; bank 41 gives the
    // kind and lets the lookup combo find the position.
    const struct
    {
        int banco;
        int item; // -1: by kind
        const char *kind;
        const char *arquivo;
    } telas[] = {
        {1, 7, nullptr, "modalidade_bb_titulos.png"},
        {41, -1, "45", "modalidade_banrisul_pix.png"},
        {33, 5, nullptr, "modalidade_santander_darf.png"},
    };
    for (const auto &t : telas) {
        novo(t.banco, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            if (t.item >= 0) {
                escolhe(e, t.item);
            } else {
                modalidades().fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).setValue(QLatin1String(t.kind));
                escolhe(e, e.comboForma(*e.perfilAtual())->currentIndex());
            }
            if (t.banco == 1) {
                // A slip of Itaú read into the sheet.
                modalidades().fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).setValue(341);
                // Slip bank and type are put in the row first, then the code is read and the tab
                // shown anew, after which the two names must stand beside their edits.
                modalidades().fieldByName(QStringLiteral("ID_TIPO_CODBAR")).setValue(341);
                auto *folha = e.findChild<modalidade::FolhaBoleto *>(QStringLiteral("TabDupBancariaBB"));
                folha->codigoBarra->setText(QStringLiteral("34194992000001234561090000012345678123412340"));
                folha->SetarCodBarraBoleto();
                e.MostraFormaLancamento();
                EXPECT_EQ(folha->nomeBanco->text(), QStringLiteral("Itaú Unibanco"));
                EXPECT_EQ(folha->descricaoTipo->text(), QStringLiteral("Itaú"));
                // The layout grid holds the slip's fields row by row; more than five rows show
                // that the code was really split up.
                EXPECT_GT(folha->Grid->rowCount(), 5);
            }
            e.resize(820, 760);
            // The layouts follow the panels the kind hid before the picture.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            // The pictures are only written to the temporary folder for a person to look at; the
            // test checks that they are not null and were saved, not how they look.
            const QImage imagem = e.grab().toImage();
            ASSERT_FALSE(imagem.isNull());
            EXPECT_TRUE(imagem.save(QDir::temp().filePath(QLatin1String(t.arquivo))));
        });
    }
}

// The older Bradesco layout: what each kind makes of the value edit, the
// document type and the balance-check times.
TEST_F(FormaLancamento, BradescoAntigoValorEHorasPorForma)
{
    // Each row names controls that must be shown and hidden after its kind. 01 and 05 are
    // opposites: what one shows the other hides, apart from Edit1, which is checked for 01 only.
    const struct
    {
        const char *kind;
        bool valorSomenteLeitura;
        std::vector<const char *> mostrados, escondidos;
        // Here false means not checked, not that the groups must be disabled.
        bool gruposDoc; // DOC/TED groups enabled
    } casos[] = {
        {"01", false, {"Label45", "AdrockRadioGroup5", "Edit1"}, {"Label3", "AdrockDBDateTimeEdit1"}, false},
        {"05", false, {"Label3", "AdrockDBDateTimeEdit1"}, {"Label45", "AdrockRadioGroup5"}, false},
        {"02", true, {}, {}, false},
        {"03", false, {"AdrockRadioGroup2", "AdrockRadioGroup3", "AdrockDBRadioGroup1"},
         {"Label2", "AdrockDBDateTimeEdit4", "AdrockRadioGroup4"}, true},
        {"07", true, {"Label2", "AdrockDBDateTimeEdit4"}, {}, true},
        {"08", false, {"Label2", "AdrockDBDateTimeEdit4"}, {}, true},
        {"31", true, {}, {}, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.kind);
        novo(237, QStringLiteral("CNAB 500"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            QComboBox *combo = e.comboForma(*e.perfilAtual());
            // The DOC/TED groups start disabled, as a credit leaves them.
            for (const char *g : {"AdrockRadioGroup2", "AdrockRadioGroup3", "AdrockRadioGroup4"})
                e.findChild<QWidget *>(QLatin1String(g))->setEnabled(false);
            // This combo keeps the kind as item data, so it is found by code and no position has
            // to be counted.
            escolhe(e, combo->findData(QLatin1String(c.kind)));
            EXPECT_EQ(campo("MODALIDADE_PAGAMENTO"), QLatin1String(c.kind));
            auto *valor = e.abaDoBanco(*e.perfilAtual())->findChild<QLineEdit *>(QStringLiteral("dbeValorBradescoAntigo"));
            ASSERT_NE(valor, nullptr);
            // The value edit is locked for some kinds and open for others, so both states are
            // checked, not only the locked one.
            EXPECT_EQ(valor->isReadOnly(), c.valorSomenteLeitura);
            for (const char *n : c.mostrados)
                EXPECT_TRUE(mostrado(e, n)) << n;
            for (const char *n : c.escondidos)
                EXPECT_FALSE(mostrado(e, n)) << n;
            if (c.gruposDoc) {
                for (const char *g : {"AdrockRadioGroup2", "AdrockRadioGroup3", "AdrockRadioGroup4"})
                    EXPECT_TRUE(habilitado(e, g)) << g;
            }
            // Two kinds also leave a value in the row: 01 the document type 05, 07 a C in
            // CAMPO_LIVRE.
            if (QLatin1String(c.kind) == QLatin1String("01")) {
                EXPECT_EQ(campo("TIPO_DOCUMENTO"), QStringLiteral("05"));
            }
            if (QLatin1String(c.kind) == QLatin1String("07")) {
                EXPECT_EQ(campo("CAMPO_LIVRE"), QStringLiteral("C"));
            }
        });
    }
}

// The steps of the DOC/TED sheet and of the DDA sheet: each fills an empty
// field and moves on; a field already set stays as it is.
TEST_F(FormaLancamento, BradescoAntigoPassosDocEDda)
{
    // Runs the exit step of a control. A control without a handler fails here by name; the early
    // return of ASSERT_NE needs a function returning void, which this lambda is.
    const auto sai = [](QWidget *w) {
        ASSERT_NE(platform::ui::ExitHandler::of(w), nullptr) << w->objectName().toStdString();
        platform::ui::ExitHandler::of(w)->run();
    };
    novo(237, QStringLiteral("CNAB 500"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        // The demo's bank 237 has the newer layout: the focus leaving the
        // paying bank would bring its tab back.
        platform::ui::ExitHandler::of(e.DBEdit2)->setAttached(false);
        QComboBox *combo = e.comboForma(*e.perfilAtual());
        escolhe(e, combo->findData(QStringLiteral("03")));
        Query &q = modalidades();
        auto *tipoDoc = e.findChild<payables::DBRadioGroup *>(QStringLiteral("AdrockRadioGroup2"));
        auto *finalidade = e.findChild<payables::DBRadioGroup *>(QStringLiteral("AdrockRadioGroup3"));
        auto *finalidadeTitulo = e.findChild<payables::DBRadioGroup *>(QStringLiteral("AdrockRadioGroup4"));
        auto *hora = e.findChild<QLineEdit *>(QStringLiteral("AdrockDBDateTimeEdit4"));
        ASSERT_TRUE(tipoDoc && finalidade && finalidadeTitulo && hora);
        EXPECT_EQ(finalidade->count(), 15);
        // The last of the 15 purposes is 99, not 15: value() gives the stored code, not the
        // position.
        EXPECT_EQ(finalidade->value(14), QStringLiteral("99"));

        // Same holder: the purpose is the title's; another holder: the row's.
        tipoDoc->choose(1);
        // Exactly one of the two purpose groups may be open at a time, in both directions of the
        // choice.
        EXPECT_EQ(campo("CAMPO_LIVRE"), QStringLiteral("D"));
        EXPECT_TRUE(finalidade->isHidden());
        EXPECT_FALSE(finalidadeTitulo->isHidden());
        tipoDoc->choose(0);
        EXPECT_FALSE(finalidade->isHidden());
        EXPECT_TRUE(finalidadeTitulo->isHidden());

        // Each step leaves one control and looks at one field. A Null field gets its default; 1
        // and 2 in TIPO_CONTA both become 01, while 02 and 03 stay. CAMPO_LIVRE keeps C or D, and
        // the other values tried, Null and X, turn into C.
        const struct
        {
            QWidget *controle;
            const char *campo;
            const char *antes; // nullptr: Null
            const char *depois;
        } passos[] = {
            {tipoDoc, "FINALIDADE_DOC", nullptr, "1"},
            {tipoDoc, "FINALIDADE_DOC", "7", "7"},
            {finalidade, "TIPO_CONTA", nullptr, "01"},
            {finalidade, "TIPO_CONTA", "1", "01"},
            {finalidade, "TIPO_CONTA", "2", "01"},
            {finalidade, "TIPO_CONTA", "03", "03"},
            {finalidade, "TIPO_CONTA", "02", "02"},
            {hora, "CAMPO_LIVRE", nullptr, "C"},
            {hora, "CAMPO_LIVRE", "X", "C"},
            {hora, "CAMPO_LIVRE", "D", "D"},
            {hora, "CAMPO_LIVRE", "C", "C"},
        };
        for (const auto &p : passos) {
            SCOPED_TRACE(p.controle->objectName().toStdString() + " " + p.campo + " " + (p.antes ? p.antes : "null"));
            q.fieldByName(QLatin1String(p.campo)).setValue(p.antes ? QVariant(QLatin1String(p.antes)) : QVariant());
            sai(p.controle);
            EXPECT_EQ(campo(p.campo), QLatin1String(p.depois));
        }

        // The balance-check time as typed.
        hora->setText(QStringLiteral("10:30"));
        platform::ui::DataLink::of(hora)->commit();
        EXPECT_EQ(q.fieldByName(QStringLiteral("HORA_CONSULTA_SALDO")).value().toTime(), QTime(10, 30));

        // Leaving the group for another control runs its step.
        q.fieldByName(QStringLiteral("FINALIDADE_DOC")).clear();
        e.activateWindow();
        tipoDoc->button(0)->setFocus();
        QCoreApplication::processEvents();
        // Leaving the group can be tested only if the focus is inside it first.
        ASSERT_TRUE(tipoDoc->isAncestorOf(QApplication::focusWidget()));
        // The balance-check time is hidden on a DOC: on to the value.
        e.findChild<QLineEdit *>(QStringLiteral("dbeValorBradescoAntigo"))->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(campo("FINALIDADE_DOC"), QStringLiteral("1"));
        // ... and the focus went on to the purpose.
        EXPECT_TRUE(finalidade->isAncestorOf(QApplication::focusWidget()));

        // DDA: the account type leads to the document type.
        escolhe(e, combo->findData(QStringLiteral("30")));
        auto *tipoConta = e.findChild<payables::DBRadioGroup *>(QStringLiteral("cxDBRadioGroup10"));
        auto *documento = e.findChild<QWidget *>(QStringLiteral("cxDBRadioGroup18"));
        ASSERT_TRUE(tipoConta && documento);
        // The step of the account type fills 01 into an empty document type, keeps 04, and writes
        // nothing while the document group is hidden.
        q.fieldByName(QStringLiteral("TIPO_DOCUMENTO")).clear();
        sai(tipoConta);
        EXPECT_EQ(campo("TIPO_DOCUMENTO"), QStringLiteral("01"));
        q.fieldByName(QStringLiteral("TIPO_DOCUMENTO")).setValue(QStringLiteral("04"));
        sai(tipoConta);
        EXPECT_EQ(campo("TIPO_DOCUMENTO"), QStringLiteral("04"));
        documento->hide();
        q.fieldByName(QStringLiteral("TIPO_DOCUMENTO")).clear();
        sai(tipoConta);
        // isNull() is stricter than campo(): the step may not even write an empty text.
        EXPECT_TRUE(q.fieldByName(QStringLiteral("TIPO_DOCUMENTO")).isNull());
        documento->show();

        escolhe(e, combo->findData(QStringLiteral("03")));
        ASSERT_EQ(e.perfilAtual()->aba, QStringLiteral("TabBradesco"));
        e.resize(820, 760);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const QImage imagem = e.grab().toImage();
        ASSERT_FALSE(imagem.isNull());
        EXPECT_TRUE(imagem.save(QDir::temp().filePath(QStringLiteral("modalidade_bradesco_doc.png"))));
    });
}

// F3 on an edit opens its search only under the search's own condition.
TEST_F(FormaLancamento, F3PorControle)
{
    framework::TF_PesquisaGlobal5 busca;
    framework::F_PesquisaGlobal5 = &busca;
    // How the search button and the edit are set up before F3 is pressed; at most one thing is out
    // of order in each case.
    enum Preparo { Nada, BotaoDesabilitado, BotaoEscondido, EditSomenteLeitura };
    // For types and payment codes F3 follows the search button: a disabled one stops it, and so
    // does a hidden one for the payment code. For the bank and DBEdit115 a read-only edit stops
    // it, while the bar-code type search still opens on a read-only edit.
    const struct
    {
        int banco;
        const char *leiaute;
        const char *kind;
        const char *edit, *botao;
        Preparo preparo;
        bool abre;
    } casos[] = {
        {1, "CNAB 240", "31", "dbtTipoCodBarBB", "psqTipoCodBarBB", Nada, true},
        {1, "CNAB 240", "31", "dbtTipoCodBarBB", "psqTipoCodBarBB", BotaoDesabilitado, false},
        {1, "CNAB 240", "31", "dbtTipoCodBarBB", "psqTipoCodBarBB", EditSomenteLeitura, true},
        {1, "CNAB 240", "31", "dbtCodBancoFornBB", "psqBancoBB", Nada, true},
        {1, "CNAB 240", "31", "dbtCodBancoFornBB", "psqBancoBB", EditSomenteLeitura, false},
        {745, "CNAB 240", "073", "dbeFilialCitiBank", "psqFilialCitiBank", Nada, true},
        {341, "CNAB 240", "17", "dbtCodigoPagamentoItau", "psqCodigoPagamentoItau", Nada, true},
        {341, "CNAB 240", "17", "dbtCodigoPagamentoItau", "psqCodigoPagamentoItau", BotaoDesabilitado, false},
        {341, "CNAB 240", "17", "dbtCodigoPagamentoItau", "psqCodigoPagamentoItau", BotaoEscondido, false},
        {237, "CNAB 500", "30", "DBEdit115", "SpeedButton4", Nada, true},
        {237, "CNAB 500", "30", "DBEdit115", "SpeedButton4", EditSomenteLeitura, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.edit) + " " + std::to_string(int(c.preparo)));
        novo(c.banco, QLatin1String(c.leiaute), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            QComboBox *combo = e.comboForma(*e.perfilAtual());
            escolhe(e, combo->findData(QLatin1String(c.kind)));
            // The type search asks for the slip's bank first.
            modalidades().fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).setValue(341);
            auto *edit = e.findChild<QLineEdit *>(QLatin1String(c.edit));
            auto *botao = e.findChild<QToolButton *>(QLatin1String(c.botao));
            ASSERT_TRUE(edit && botao);
            // All three states are set in every case, so nothing is carried over from how the kind
            // left the controls.
            botao->setEnabled(c.preparo != BotaoDesabilitado);
            botao->setHidden(c.preparo == BotaoEscondido);
            edit->setReadOnly(c.preparo == EditSomenteLeitura);
            uitest::ScriptedModalRunner pesquisa;
            // A search that opens has to be closed by a scripted step; when none may open, no step
            // is queued and the count stays 0.
            if (c.abre)
                pesquisa.then([](QDialog &d) { d.reject(); });
            QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
            // sendEvent delivers the key straight to the edit and returns when it is handled, so
            // the focus plays no part and the search has been closed by the next line.
            QCoreApplication::sendEvent(edit, &f3);
            EXPECT_EQ(pesquisa.ran().size(), c.abre ? 1u : 0u);
        });
    }
    framework::F_PesquisaGlobal5 = nullptr;
}

} // namespace

namespace {

// Before a row is posted the slip fields come back from the layout grid: a
// slip value corrected in the grid to the title's value is what the checks
// see, so the row passes; a wrong value typed in the grid is refused.
TEST_F(FormaLancamento, CamposDoBoletoVoltamDaGradeAntesDeGravar)
{
    modalidade::InstalaRegrasModalidade(*lista);
    // Finds the grid row of a field: column 0 keeps the field name as user data and column 1 the
    // value. It gives -1 when the grid has no such field.
    const auto linhaDaGrade = [](modalidade::FolhaBoleto &folha, const char *nome) {
        for (int r = 0; r < folha.Grid->rowCount(); ++r)
            if (folha.Grid->item(r, 0)->data(Qt::UserRole).toString() == QLatin1String(nome))
                return r;
        return -1;
    };
    // The code itself carries 1234.56 and the title 1500.00. Typing the title's value must pass;
    // 1499.99, one cent less, must be refused.
    for (const char *valor : {"1500.00", "1499.99"}) {
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk);
        novo(1, QStringLiteral("CNAB 240"), [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            escolhe(e, 7);
            modalidades().fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).setValue(341);
            modalidades().fieldByName(QStringLiteral("ID_TIPO_CODBAR")).setValue(341);
            // This value matches neither the slip nor the title, so it cannot be what makes the
            // first case pass.
            modalidades().fieldByName(QStringLiteral("VALOR")).setValue(10.00);
            auto *folha = e.findChild<modalidade::FolhaBoleto *>(QStringLiteral("TabDupBancariaBB"));
            ASSERT_NE(folha, nullptr);
            folha->codigoBarra->setText(QStringLiteral("34194992000001234561090000012345678123412340"));
            folha->SetarCodBarraBoleto();
            e.MostraFormaLancamento();
            const int r = linhaDaGrade(*folha, "VALOR_DOCUMENTO");
            ASSERT_GE(r, 0);
            // Changes only the grid cell; the field VALOR_DOCUMENTO follows when the grid is read
            // back before posting.
            folha->Grid->item(r, 1)->setText(QLatin1String(valor));
            Query &q = modalidades();
            if (QLatin1String(valor) == QLatin1String("1500.00")) {
                // The handler is called directly instead of posting the row, so its checks run and
                // nothing is stored; novo() cancels the row afterwards.
                q.events().beforePost(q);
                // 1500.00 here and not 1234.56 shows that the grid was read back into the row.
                EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("VALOR_DOCUMENTO")).asDouble(), 1500.00);
            } else {
                EXPECT_THROW(q.events().beforePost(q), platform::ui::Abort);
            }
        });
        // Counted after the dialog has closed, so a box raised at any point of the row would show
        // up: none for the right value, one for the wrong.
        if (QLatin1String(valor) == QLatin1String("1500.00"))
            EXPECT_TRUE(caixas.shown().empty());
        else {
            ASSERT_EQ(caixas.shown().size(), 1u);
            EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Atenção! O valor aberto do título é diferente do valor "
                                                             "contido na linha digitável do Boleto. Verifique!"));
        }
    }
}

} // namespace
