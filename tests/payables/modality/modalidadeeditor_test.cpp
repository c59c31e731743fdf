// The modality editor opened on the demo title's modalities, one per paying
// bank, as the title editor opens it: the bank tab and sheet shown, what the
// rows keep, the save in its own transaction, the slip split by each demo
// layout, bills and the supplier's bank-data update.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "dbradiogroup.h"
#include "folhas.h"
#include "modalidadesql.h"
#include "titulofixture.h"

#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/exithandler.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QRadioButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using modalidade::TF_Titulo_Pagar_Detalhe_Modalidade;
using platform::db::Query;

namespace {

// Fixture shared by the tests below. SetUp loads title 4001 and opens its modality rows once; a
// test then calls abre() with a row id and a lambda, and the lambda works on the editor while its
// window is up. Editor and test share one query, so fields set in the lambda are the fields the
// editor sees. What reached the database is read back through guardado(), which runs SQL text
// instead of looking at that query.
class ModalidadeEditor : public TituloTest<ModalidadeEditor> {
public:
    static constexpr const char *DatabaseName = "payables_modalidade_editor";

protected:
    // The order matters: the title is loaded before its modality query is touched, and the query
    // gets its SQL and then its parameter before open(). The editor comes last, once the rows it
    // will work on are there.
    void SetUp() override
    {
        entra("aprovador");
        lista->carregaTitulo(4001);
        Query &q = modalidades();
        modalidade::configuraQueryModalidade(q);
        q.setParam(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), 4001);
        q.open();
        editorModalidade = new TF_Titulo_Pagar_Detalhe_Modalidade(*lista, &editor());
    }

    // A reference to the title editor's own query, not a copy. A locate(), edit() or cancel() made
    // through it moves or changes the row the modality editor is showing.
    Query &modalidades() { return editor().Q_Titulo_Modalidade(); }

    // Opens the editor on modality `id` and hands it to `olha` while shown.
    void abre(int id, const std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade &)> &olha,
              uitest::ScriptedMessages *caixas = nullptr)
    {
        // ASSERT_TRUE returns from abre() alone. With an unknown id the window never opens and the
        // lambda never runs, but the calling test goes on and is reported as failed.
        ASSERT_TRUE(modalidades().locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), id)) << id;
        std::unique_ptr<uitest::ScriptedMessages> proprias;
        // A private box script is made only when the caller brings none, so two scripts are never
        // set up here for the same opening. A test that expects boxes passes its own, because it
        // needs shown() after abre() has returned.
        if (!caixas)
            proprias = std::make_unique<uitest::ScriptedMessages>();
        uitest::ScriptedModalRunner janela;
        // Queued before AlteraRegistro(), since the callback has to be waiting when the window
        // comes up. An ASSERT inside `olha` leaves just that lambda, so the cancel and close below
        // still run.
        janela.then([&](QDialog &) {
            olha(*editorModalidade);
            // The user leaves without saving what the test left unsaved.
            if (modalidades().state() != Query::State::Browse)
                modalidades().cancel();
            // The test body may have closed the window already, for instance through a save. If it
            // is still up it is closed here, so that AlteraRegistro() can come back.
            if (editorModalidade->isVisible())
                editorModalidade->close();
        });
        editorModalidade->AlteraRegistro(modalidades());
        // Guards against an empty pass: if no window had opened, none of the checks in `olha`
        // would have run and nothing else would say so.
        EXPECT_TRUE(janela.allRun());
    }

    // The visible bank tab's object name ("" when none).
    static QString abaVisivel(TF_Titulo_Pagar_Detalhe_Modalidade &e)
    {
        // The names are collected and joined instead of stopping at the first hit. Two tabs
        // visible at once would give "TabHSBC,TabBrasil", which matches no single expected name,
        // so a tab left showing fails the test.
        QStringList visiveis;
        for (int i = 0; i < e.PageControl1->count(); ++i)
            if (e.PageControl1->isTabVisible(i))
                visiveis << e.PageControl1->widget(i)->objectName();
        return visiveis.join(QLatin1Char(','));
    }
    static QString folhaVisivel(TF_Titulo_Pagar_Detalhe_Modalidade &e)
    {
        // No profile means the paying bank has no tab of its own, hence no sheet to look for. The
        // empty result keeps paginasDoBanco() from being asked about a null profile.
        const modalidade::PerfilBanco *p = e.perfilAtual();
        if (!p)
            return {};
        QTabWidget *pag = e.paginasDoBanco(*p);
        QStringList visiveis;
        for (int i = 0; i < pag->count(); ++i)
            if (pag->isTabVisible(i))
                visiveis << pag->widget(i)->objectName();
        return visiveis.join(QLatin1Char(','));
    }
    // Reads the current row as text. A null field compares equal to QString() in the tests, as Qt
    // treats null and empty strings as equal.
    QString campo(const char *nome) { return modalidades().fieldByName(QLatin1String(nome)).asString(); }

    TF_Titulo_Pagar_Detalhe_Modalidade *editorModalidade = nullptr;
};

TEST_F(ModalidadeEditor, CadaBancoMostraSuaAbaESuaFolha)
{
    // One row per modality of the demo title: its id, the bank tab, the sheet for its payment
    // kind, and a control that must exist. A new bank tab needs a demo modality and a line here.
    const struct
    {
        int id;
        const char *aba;
        const char *folha;
        const char *controle; // a control of the sheet
    } casos[] = {
        {11, "TabBradescoCNAB240", "TabCreditoCCBradesco", "dbeContaFornBradesco"},
        {12, "TabHSBC", "TabSheet1", "dbeContaFornHSBC"},
        {13, "TabBrasil", "TabDupBancariaBB", "edtCodBarBB"},
        {14, "TabReal", "TabCreditoCCReal", "dbeAgenciaFornReal"},
        {15, "TabUnibanco", "TabCreditoCCUnb", "dbeContaFornUnb"},
        {16, "TabCitibank", "TabCreditoCCCtb", "dbeContaFornCtb"},
        {17, "TabItau", "tbPIX", "memoChave"},
        {18, "TabSantander", "TabContasTributosComCodigoBarrasSantander", "edtCodBarraSantanderCtaTriComCodigoBarra"},
        {19, "TbSSicoob", "TbSCreditoCCSicoob", "dbeContaFornSicoob"},
        {20, "tabSofisa", "tabSofisaPIX", "edt_sofisa_pix_qrcode"},
        {21, "tabBanrisul", "tabBanrisulContaCorrente", "edt_Banrisul_chave_pix"},
        {22, "tabSafra", "tabSafraContaCorrente", "dbeContaFornSafra"},
    };
    // The same editor object is opened twelve times in a row, so a tab or sheet left visible from
    // the bank before would show up in the joined names.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.id);
        abre(c.id, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            if (c.id == 17) {
                // A kind-45 row of another bank loses the account on reopening; its key stays.
                EXPECT_EQ(campo("CHAVE_PIX"), QStringLiteral("financeiro@agrocentral.com.br"));
                EXPECT_TRUE(modalidades().fieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).isNull());
            }
            if (c.id == 21) {
                // Banrisul's "Dados Bancários" key keeps the account.
                EXPECT_EQ(campo("CONTA_CORRENTE_FORNECEDOR"), QStringLiteral("222222"));
                EXPECT_EQ(campo("TIPO_CHAVE"), QStringLiteral("05"));
            }
            EXPECT_EQ(abaVisivel(e), QLatin1String(c.aba));
            EXPECT_EQ(folhaVisivel(e), QLatin1String(c.folha));
            EXPECT_NE(e.findChild<QWidget *>(QLatin1String(c.controle)), nullptr) << c.controle;
        });
    }
    // The stored kinds keep their fields: the bill's code and typed line,
    // the Banrisul row's account with its "Dados Bancários" key type.
    ASSERT_TRUE(modalidades().locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), 18));
    EXPECT_EQ(campo("LINHA_DIGITAVEL_BLOCO2"), QStringLiteral("456700012028"));
}

TEST_F(ModalidadeEditor, BradescoAntigoEBancoSemAba)
{
    // The layout belongs to the bank, not to the modality. Row 11 stays the same and only
    // leiaute_pagfor changes, which is enough to move it from TabBradescoCNAB240 to TabBradesco.
    guardado(QStringLiteral("UPDATE xarvo_fin.banco SET leiaute_pagfor = 'CNAB 500' WHERE codigo_banco = 237"));
    // The rows were read in SetUp, before the UPDATE. Closing and reopening reads them again under
    // the changed layout.
    modalidades().close();
    modalidades().open();
    abre(11, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        EXPECT_EQ(abaVisivel(e), QStringLiteral("TabBradesco"));
        EXPECT_EQ(folhaVisivel(e), QStringLiteral("TabSheet_cc"));
    });
    // Puts back the layout that row 11 needs for TabBradescoCNAB240 in the test above. The change
    // was made straight in the bank table, so cancelling the modality query would not undo it.
    guardado(QStringLiteral("UPDATE xarvo_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 237"));

    // A paying bank without electronic payment files is refused and no tab shows.
    uitest::ScriptedMessages caixas;
    caixas.answer(platform::ui::mrOk);
    abre(12, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        // No focus moves here, so the steps of leaving the field are done by hand: text, commit to
        // the bound field, then the exit handler. The commit comes first so that the row holds 104
        // when the bank is looked up.
        e.DBEdit2->setText(QStringLiteral("104"));
        platform::ui::DataLink::of(e.DBEdit2)->commit();
        EXPECT_THROW(e.DBEdit2Exit(), platform::ui::Abort);
        EXPECT_EQ(abaVisivel(e), QString());
        modalidades().cancel();
    }, &caixas);
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Banco não Localizado! Por favor, verifique!"));
}

TEST_F(ModalidadeEditor, ObservacaoPagforGravadaNoTitulo)
{
    abre(18, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        auto *aba = e.findChild<QWidget *>(QStringLiteral("TabSantander"));
        ASSERT_NE(aba, nullptr);
        // The search starts at the Santander tab and not at the editor, so a control of the same
        // name on another bank's tab cannot be picked up by mistake.
        auto *obs = aba->findChild<QLineEdit *>(QStringLiteral("edtObservacaoPagFor"));
        ASSERT_NE(obs, nullptr);
        // Bound to the open title, not to the modality row.
        ASSERT_NE(platform::ui::DataLink::of(obs), nullptr);
        EXPECT_EQ(platform::ui::DataLink::of(obs)->query(), &titulos());
        obs->setFocus();
        // Sent as key events, since setText() would skip the path of a typing user: Qt emits
        // textEdited for typed text but not for setText(). The key code is 0 because the line edit
        // inserts the event's text.
        for (const QChar ch : QStringLiteral("Pagar no dia 10")) {
            QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(obs, &tecla);
        }
        EXPECT_EQ(obs->text(), QStringLiteral("Pagar no dia 10"));
        platform::ui::DataLink::of(obs)->commit();
        EXPECT_EQ(titulos().fieldByName(QStringLiteral("OBSERVACAO_PAGFOR")).asString(),
                  QStringLiteral("Pagar no dia 10"));
        // The note is a field of the title, so it is saved through the title editor's Gravar() and
        // not through the modality editor's Grava().
        editor().Gravar(titulos());
    });
    // abre() cancels pending edits of the modality query alone. The title query is a separate one
    // and is brought back to Browse here.
    if (titulos().state() != Query::State::Browse)
        titulos().cancel();
    EXPECT_EQ(guardado(QStringLiteral("SELECT observacao_pagfor FROM xarvo_fin.titulo_pagar"
                                      " WHERE sequencial_titulo_pagar = 4001")).toString(),
              QStringLiteral("Pagar no dia 10"));
}

TEST_F(ModalidadeEditor, FinalidadeDocDoTituloNoBradescoAntigo)
{
    guardado(QStringLiteral("UPDATE xarvo_fin.banco SET leiaute_pagfor = 'CNAB 500' WHERE codigo_banco = 237"));
    modalidades().close();
    modalidades().open();
    // Row 11 opens on the TabSheet_cc sheet under this layout, so the group on TabSheet_doc is
    // reached by name although its sheet is not the one shown.
    abre(11, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        auto *doc = e.findChild<QWidget *>(QStringLiteral("TabSheet_doc"));
        ASSERT_NE(doc, nullptr);
        auto *finalidade = doc->findChild<payables::DBRadioGroup *>(QStringLiteral("AdrockRadioGroup4"));
        ASSERT_NE(finalidade, nullptr);
        ASSERT_EQ(finalidade->count(), 2);
        EXPECT_EQ(finalidade->value(0), QStringLiteral("1"));
        EXPECT_EQ(finalidade->button(0)->text(), QStringLiteral("Crédito em Conta Corrente"));
        EXPECT_EQ(finalidade->value(1), QStringLiteral("12"));
        EXPECT_EQ(finalidade->button(1)->text(), QStringLiteral("DOC para Depósito Judicial"));
        // Offered only for the DOC/TED type "D".
        modalidades().edit();
        modalidades().fieldByName(QStringLiteral("CAMPO_LIVRE")).setValue(QStringLiteral("D"));
        // isHidden() tells whether the group itself was hidden. isVisible() would also be false
        // because the sheet around it is not showing, and so could not tell "D" from "C".
        EXPECT_FALSE(finalidade->isHidden());
        modalidades().fieldByName(QStringLiteral("CAMPO_LIVRE")).setValue(QStringLiteral("C"));
        EXPECT_TRUE(finalidade->isHidden());
        // Choosing writes the title's purpose, leaving the modality's alone.
        const QVariant daModalidade = modalidades().fieldByName(QStringLiteral("FINALIDADE_DOC")).value();
        finalidade->button(1)->click();
        EXPECT_EQ(titulos().fieldByName(QStringLiteral("FINALIDADE_DOC")).asString(), QStringLiteral("12"));
        EXPECT_EQ(modalidades().fieldByName(QStringLiteral("FINALIDADE_DOC")).value(), daModalidade);
    });
    if (titulos().state() != Query::State::Browse)
        titulos().cancel();
    guardado(QStringLiteral("UPDATE xarvo_fin.banco SET leiaute_pagfor = 'CNAB 240' WHERE codigo_banco = 237"));
}

TEST_F(ModalidadeEditor, GravaEmTransacaoPropria)
{
    // Grava() is called while the window is up, and the SELECTs run after it has closed. The
    // leftover cancel in abre() must therefore not take back what was saved.
    abre(12, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        modalidades().fieldByName(QStringLiteral("VALOR")).setValue(321.09);
        modalidades().fieldByName(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")).setValue(QStringLiteral("4321"));
        e.Grava();
    });
    EXPECT_DOUBLE_EQ(guardado(QStringLiteral("SELECT valor FROM xarvo_fin.titulo_pagar_modalidade"
                                             " WHERE id_titulo_pagar_modalidade = 12")).toDouble(),
                     321.09);
    EXPECT_EQ(guardado(QStringLiteral("SELECT codigo_agencia_fornecedor FROM xarvo_fin.titulo_pagar_modalidade"
                                      " WHERE id_titulo_pagar_modalidade = 12")).toString(),
              QStringLiteral("4321"));
}

TEST_F(ModalidadeEditor, BanrisulPix)
{
    // Kind 45 with key type "05" and no key saves.
    abre(21, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) { EXPECT_NO_THROW(e.Grava()); });
    EXPECT_EQ(guardado(QStringLiteral("SELECT tipo_chave FROM xarvo_fin.titulo_pagar_modalidade"
                                      " WHERE id_titulo_pagar_modalidade = 21")).toString(),
              QStringLiteral("05"));

    // Each case gets one check further than the one before: kind 01 is refused as not PIX, kind 45
    // without a key type asks for the type, and type 03 without a key asks for the key. The first
    // case lacks the type too, yet gets the message about the kind, so that check comes first.
    const struct
    {
        const char *kind, *compensacao, *tipo, *chave, *mensagem;
    } casos[] = {
        {"01", "009", nullptr, nullptr, "Atenção: Somente é permitido PIX"},
        {"45", "009", nullptr, nullptr, "\"Tipo PIX\""},
        {"45", "009", "03", nullptr, "\"CHAVE PIX\""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk);
        abre(21, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            Query &q = modalidades();
            q.fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).setValue(QLatin1String(c.kind));
            q.fieldByName(QStringLiteral("CODIGO_COMPENSACAO")).setValue(QLatin1String(c.compensacao));
            // A null pointer in the table becomes an invalid QVariant and clears the field. This
            // is needed because row 21 is stored with key type "05", which would be accepted
            // without a key.
            q.fieldByName(QStringLiteral("TIPO_CHAVE")).setValue(c.tipo ? QVariant(QLatin1String(c.tipo)) : QVariant());
            q.fieldByName(QStringLiteral("CHAVE_PIX")).setValue(c.chave ? QVariant(QLatin1String(c.chave)) : QVariant());
            EXPECT_THROW(e.Grava(), platform::ui::Abort);
            // A refused save leaves the row in edit, so the user can correct it without typing the
            // rest again. The cancel that follows restores the stored row for the next case.
            EXPECT_EQ(q.state(), Query::State::Edit);
            q.cancel();
        }, &caixas);
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_TRUE(caixas.shown()[0].text.contains(QString::fromUtf8(c.mensagem))) << caixas.shown()[0].text.toStdString();
    }
    // Kind 01 from the first case must not have been stored, although it was set on the row before
    // Grava() refused it.
    EXPECT_EQ(guardado(QStringLiteral("SELECT modalidade_pagamento FROM xarvo_fin.titulo_pagar_modalidade"
                                      " WHERE id_titulo_pagar_modalidade = 21")).toString(),
              QStringLiteral("45"));
}

TEST_F(ModalidadeEditor, BoletoDivididoPeloLeiauteDeCadaBanco)
{
    // In the 44-digit code, digits 10 to 19 are the value in cents and the last 25 the bank's free
    // field. For 341 the value digits 0000123456 give 1234.56, and 1090000012345678123412340
    // splits into 109, 00000123 and 45678123412340. For 237 the wallet 26 and the 11-digit number
    // sit in the middle, so CAMPO_LIVRE joins what surrounds them: 3381 and 34500000. Banks 104
    // and 33 keep the 25 digits whole.
    const struct
    {
        int tipo;
        const char *codigo;
        const char *carteira, *nossoNumero, *campoLivre;
        double valor;
    } casos[] = {
        {341, "34194992000001234561090000012345678123412340", "109", "00000123", "45678123412340", 1234.56},
        {237, "23798100000001500003381260000000001234500000", "26", "00000000012", "338134500000", 1500.00},
        {1, "00198000000000000000000002817536000000012317", "17", "0000000123", "0000002817536", 0.0},
        {104, "10497999909999999991234567890123456789012345", "", "", "1234567890123456789012345", 9999999.99},
        {33, "03392150000000000019123456700000123456780101", "", "", "9123456700000123456780101", 0.01},
        {756, "75694120000000045501300120000123450000001001", "1", "", "300120000123450000001001", 45.50},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        abre(13, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            // Row 13 is used for all six banks. The slip's type decides how the code is split, not
            // the paying bank, whose sheet stays the same throughout.
            modalidades().fieldByName(QStringLiteral("ID_TIPO_CODBAR")).setValue(c.tipo);
            auto *folha = e.findChild<modalidade::FolhaBoleto *>(QStringLiteral("TabDupBancariaBB"));
            ASSERT_NE(folha, nullptr);
            folha->codigoBarra->setText(QLatin1String(c.codigo));
            folha->SetarCodBarraBoleto();
            EXPECT_EQ(campo("CODIGO_BANCO"), QLatin1String(c.codigo).left(3));
            EXPECT_EQ(campo("CARTEIRA"), QLatin1String(c.carteira));
            EXPECT_EQ(campo("NOSSO_NUMERO"), QLatin1String(c.nossoNumero));
            EXPECT_EQ(campo("CAMPO_LIVRE"), QLatin1String(c.campoLivre));
            EXPECT_DOUBLE_EQ(modalidades().fieldByName(QStringLiteral("VALOR_DOCUMENTO")).asDouble(), c.valor);
            EXPECT_EQ(campo("CODIGO_BARRA_BOLETO"), QLatin1String(c.codigo));
            EXPECT_EQ(folha->Grid->rowCount() > 0, true);

            // The typed line of the same slip gives the same fields.
            const QString linhaDigitavel = campo("LINHA_DIGITAVEL_BOLETO");
            // The typed line holds the same 44 digits plus one check digit for each of its first
            // three blocks, hence 47. It was filled in by the call above and now serves as input.
            ASSERT_EQ(linhaDigitavel.size(), 47);
            // Switches the sheet from bar code to typed line. This has to come before
            // SetarCodBarraBoleto(), which must know which of the two forms it is given.
            folha->leiaute->setItemIndex(1);
            folha->codigoBarra->setText(linhaDigitavel);
            folha->SetarCodBarraBoleto();
            EXPECT_EQ(campo("CARTEIRA"), QLatin1String(c.carteira));
            EXPECT_EQ(campo("NOSSO_NUMERO"), QLatin1String(c.nossoNumero));
            EXPECT_EQ(campo("CAMPO_LIVRE"), QLatin1String(c.campoLivre));
            EXPECT_DOUBLE_EQ(modalidades().fieldByName(QStringLiteral("VALOR_DOCUMENTO")).asDouble(), c.valor);
            modalidades().cancel();
        });
    }

    // A wrong check digit or a short code changes nothing.
    for (const char *ruim : {"34195992000001234561090000012345678123412340", "3419499200000123456109000001234567812341234"}) {
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk);
        abre(13, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            modalidades().fieldByName(QStringLiteral("ID_TIPO_CODBAR")).setValue(341);
            auto *folha = e.findChild<modalidade::FolhaBoleto *>(QStringLiteral("TabDupBancariaBB"));
            folha->codigoBarra->setText(QLatin1String(ruim));
            EXPECT_THROW(folha->SetarCodBarraBoleto(), platform::ui::Abort);
            // An empty CARTEIRA shows that nothing was split before the refusal, and the stored
            // code is still in place. It also shows that the cancelled cases above left nothing
            // behind in row 13.
            EXPECT_EQ(campo("CARTEIRA"), QString());
            EXPECT_EQ(campo("CODIGO_BARRA_BOLETO"), QStringLiteral("34194992000001234561090000012345678123412340"));
            modalidades().cancel();
        }, &caixas);
        EXPECT_EQ(caixas.shown().size(), 1u);
    }
}

TEST_F(ModalidadeEditor, ContaComCodigoBarrasSantander)
{
    // The third digit tells what the amount means, and digits 5 to 15 hold it. In the first code
    // 00001234567 is 12345.67, and digits 20 to 27 read 20270315, the due date. In the second the
    // same place holds 00000000100, which would be 1.00 as money; the expected 100.00 is the row's
    // own value, left alone.
    const struct
    {
        const char *codigo;
        double valor;      // what VALOR becomes
        QDate vencimento;  // null: kept
    } casos[] = {
        {"82620000123456700012027031512345678901234567", 12345.67, QDate(2027, 3, 15)},
        {"81760000000010001799999999999999999999999999", 100.00, QDate()}, // identifier 7: a quantity, value kept
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        abre(18, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            auto *folha = e.findChild<modalidade::FolhaContaCodigoBarras *>(
                QStringLiteral("TabContasTributosComCodigoBarrasSantander"));
            ASSERT_NE(folha, nullptr);
            // The field and the control are both set by hand, as no typing or commit links them
            // here. The exit handler then runs as if the user had left the code.
            modalidades().fieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).setValue(QLatin1String(c.codigo));
            folha->codigoBarra->setText(QLatin1String(c.codigo));
            folha->codigoBarraExit();
            EXPECT_DOUBLE_EQ(modalidades().fieldByName(QStringLiteral("VALOR")).asDouble(), c.valor);
            // A due date read from the code locks the date control; without one the user must
            // still be able to enter it.
            EXPECT_EQ(folha->vencimento->isReadOnly(), c.vencimento.isValid());
            if (c.vencimento.isValid()) {
                EXPECT_EQ(modalidades().fieldByName(QStringLiteral("DATA_VENCIMENTO_BOLETO")).asDate(), c.vencimento);
                EXPECT_DOUBLE_EQ(modalidades().fieldByName(QStringLiteral("VALOR_DOCUMENTO")).asDouble(), c.valor);
            }
            // Collection slips are typed as four blocks of 11 digits, each with its own check
            // digit: 44 + 4 = 48, against 47 for a bank slip.
            EXPECT_EQ(campo("LINHA_DIGITAVEL_BOLETO").size(), 48);
            modalidades().cancel();
        });
    }
}

TEST_F(ModalidadeEditor, AtualizaContaDoFornecedor)
{
    // Taken from modality 12 but compared further down with the supplier's own agency. This relies
    // on the demo data holding the same agency in both places, so changing one means changing the
    // other.
    const QString agencia = guardado(QStringLiteral("SELECT codigo_agencia_fornecedor FROM xarvo_fin.titulo_pagar_modalidade"
                                                    " WHERE id_titulo_pagar_modalidade = 12")).toString();
    // Yes: the account goes to the supplier, committed at once.
    {
        uitest::ScriptedMessages caixas;
        // The answers are used in order: Yes to the question whether to update, then OK to the box
        // that reports the result.
        caixas.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
        abre(12, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            EXPECT_TRUE(e.B_AtualizaCadForn->isEnabled());
            modalidades().fieldByName(QStringLiteral("CONTA_CORRENTE_FORNECEDOR")).setValue(QStringLiteral("777888"));
            e.B_AtualizaCadFornClick();
            // The modality edit is dropped on purpose. The supplier still has 777888 afterwards,
            // so the update does not depend on the modality being saved.
            modalidades().cancel();
        }, &caixas);
        ASSERT_EQ(caixas.shown().size(), 2u);
        EXPECT_EQ(caixas.shown()[1].text, QStringLiteral("Dados atualizados!"));
        EXPECT_EQ(guardado(QStringLiteral("SELECT conta_corrente FROM xarvo_mat.fornecedor WHERE codigo_fornecedor = 9304"))
                      .toString(),
                  QStringLiteral("777888"));
    }
    // An empty agency is refused; the supplier keeps its data.
    {
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrYes).answer(platform::ui::mrOk);
        abre(12, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            // The agency is cleared on the modality row, which is where the update takes its data
            // from. The user has said Yes by then, so the refusal arrives as the second box.
            modalidades().fieldByName(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR")).setValue(QVariant());
            EXPECT_THROW(e.B_AtualizaCadFornClick(), platform::ui::Abort);
            modalidades().cancel();
        }, &caixas);
        ASSERT_EQ(caixas.shown().size(), 2u);
        EXPECT_TRUE(caixas.shown()[1].text.contains(QStringLiteral("Não foi possível atualizar")));
        EXPECT_EQ(guardado(QStringLiteral("SELECT codigo_agencia FROM xarvo_mat.fornecedor WHERE codigo_fornecedor = 9304"))
                      .toString(),
                  agencia);
    }
    // Sofisa PIX QR code (kind 47): the key goes, the account stays.
    {
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrYes);
        abre(20, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            // Type and key are set together on the row, and the button sends the key. Comparing
            // the agency afterwards shows that the bank account part was not written along with
            // it.
            modalidades().fieldByName(QStringLiteral("TIPO_CHAVE")).setValue(QStringLiteral("04"));
            modalidades().fieldByName(QStringLiteral("CHAVE_PIX")).setValue(QStringLiteral("3f1b2c9e-8d4a-4e6b-9c1d"));
            e.B_AtualizaCadFornClick();
            modalidades().cancel();
        }, &caixas);
        EXPECT_EQ(guardado(QStringLiteral("SELECT chave_pix FROM xarvo_mat.fornecedor WHERE codigo_fornecedor = 9304"))
                      .toString(),
                  QStringLiteral("3f1b2c9e-8d4a-4e6b-9c1d"));
        EXPECT_EQ(guardado(QStringLiteral("SELECT codigo_agencia FROM xarvo_mat.fornecedor WHERE codigo_fornecedor = 9304"))
                      .toString(),
                  agencia);
    }
}

TEST_F(ModalidadeEditor, CadastroDeBancosPeloCabecalho)
{
    abre(14, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        // A second runner inside the first: the bank register opens as a modal window on top of
        // the editor, which is itself modal. It has to be queued before the click, because the
        // click does not return until that window closes.
        uitest::ScriptedModalRunner registro;
        QString aberto;
        // The name is copied while the register is open, as the dialog may no longer exist once
        // the click has returned.
        registro.then([&](QDialog &d) { aberto = d.objectName(); });
        e.SpeedButton7->click();
        EXPECT_TRUE(registro.allRun());
        EXPECT_EQ(aberto, QStringLiteral("F_Banco"));
    });
}

TEST_F(ModalidadeEditor, Imagem)
{
    // Renders two sheets for a person to look at; the one assertion is that the first grab gives a
    // picture. The file names are fixed, so a new run overwrites the images in the temporary
    // directory.
    abre(17, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        const QImage imagem = e.grab().toImage();
        EXPECT_FALSE(imagem.isNull());
        imagem.save(QDir::temp().filePath(QStringLiteral("modalidade_itau_pix.png")));
    });
    abre(13, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        e.grab().toImage().save(QDir::temp().filePath(QStringLiteral("modalidade_bb_boleto.png")));
    });
}

} // namespace
