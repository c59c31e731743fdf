// The modality list of the title editor on the demo title 4001 (1500.00,
// twelve modalities of 100.00): adding, changing and deleting through the
// modality editor, the new row's defaults, the row saved in the editor's own
// transaction, the total against the title's value, the Bradesco check
// digits of kind 31 and the payee's taxpayer number.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "folhas.h"
#include "titulofixture.h"

#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using modalidade::TF_Titulo_Pagar_Detalhe_Modalidade;
using platform::db::Query;

namespace {

// Works through the title editor's own buttons, so a test covers the way from the list into the
// modality editor and back. The base fixture supplies the login, the forms and the reading of
// stored values.
class ListaModalidade : public TituloTest<ListaModalidade> {
public:
    static constexpr const char *DatabaseName = "payables_lista_modalidade";

protected:
    void SetUp() override
    {
        entra("comprador");
        // Ties the real modality editor to the list before a title is opened, so the add and
        // change buttons lead to it.
        modalidade::InstalaEditorModalidade(*lista);
    }

    Query &modalidades() { return editor().Q_Titulo_Modalidade(); }

    // The modality rows of the title as the database holds them.
    QString linhasGuardadas()
    {
        // One text for the rows of the title, ordered by key so that two snapshots can be compared
        // directly. Only the seven columns named here are watched, and concat_ws leaves out a null
        // instead of marking its place. With no rows the result is an empty string.
        return guardado(QStringLiteral(
                            "SELECT string_agg(concat_ws('|', id_titulo_pagar_modalidade, valor, codigo_banco_modalidade,"
                            " modalidade_pagamento, digito_agencia_fornecedor, digito_conta_fornecedor,"
                            " cnpj_cpf_favorecido), ';' ORDER BY id_titulo_pagar_modalidade)"
                            " FROM xarvo_fin.titulo_pagar_modalidade WHERE sequencial_titulo_pagar = 4001"))
            .toString();
    }

    double carteira()
    {
        // The part of the title's value that its modalities leave uncovered: 1500.00 less twelve
        // times 100.00 is 300.00.
        return guardado(QStringLiteral("SELECT valor_carteira FROM xarvo_fin.titulo_pagar"
                                       " WHERE sequencial_titulo_pagar = 4001"))
            .toDouble();
    }

    void exigeDocumento(bool exige)
    {
        // Goes through a session of its own, apart from the one the editor saves with. The update
        // has no filter, and a test that turns the check on has to turn it off again at the end.
        auto s = platform::db::Session::open(s_db->dsn());
        s->exec(QStringLiteral("UPDATE xarvo.config_xarvo SET validar_cnpj_cpf = $1"), {exige ? 1 : 0});
    }

    // Opens title 4001 for change; inside, `naLista` runs with the list,
    // and each modality editor the list opens is handed to `noEditor`.
    void abreTitulo(const std::function<void()> &naLista,
                    const std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade &)> &noEditor = {})
    {
        lista->carregaTitulo(4001);
        ASSERT_EQ(titulos().recordCount(), 1);
        // Handlers are used in the order the windows open: the title editor first, then the
        // modality editor that naLista opens from inside it. One handler is queued for the latter,
        // so naLista should open it once.
        uitest::ScriptedModalRunner janela;
        janela.then([&](QDialog &) { naLista(); });
        if (noEditor)
            janela.then([&](QDialog &d) {
                // A cast to a reference throws when some other dialog opens at this point, so
                // noEditor cannot run against the wrong window.
                auto &e = dynamic_cast<TF_Titulo_Pagar_Detalhe_Modalidade &>(d);
                noEditor(e);
                // After a refused save the row is still in insert. It is cancelled and the window
                // closed, otherwise the modal call in the list would not return.
                if (modalidades().state() != Query::State::Browse)
                    modalidades().cancel();
                if (e.isVisible())
                    e.close();
            });
        // Blocks until the title editor closes, so both handlers have run when the next line is
        // reached.
        lista->B_AlteraClick();
        EXPECT_TRUE(janela.allRun());
    }

    void define(const char *campo, const QVariant &valor)
    {
        // Writes to the dataset field and not to a control, so what leaving an edit on screen
        // would do does not happen here. The row must be in edit or insert.
        modalidades().fieldByName(QLatin1String(campo)).setValue(valor);
    }
};

TEST_F(ListaModalidade, AdicionaPelaListaEGravaEmTransacaoPropria)
{
    uitest::ScriptedMessages caixas;
    caixas.answer(platform::ui::mrOk);
    // Taken before anything is opened, to prove that the refused save changes no stored row.
    const QString antes = linhasGuardadas();
    // Set by the editor's handler and read by the list's handler once the click has returned, so
    // it has to live outside both.
    QVariant novaChave;
    abreTitulo(
        [&] {
            // The opening stored what the twelve rows leave uncovered.
            EXPECT_DOUBLE_EQ(carteira(), 300.0);
            // With 300.00 uncovered the title can still take a modality. After the new row covers
            // it the same button must be disabled.
            ASSERT_TRUE(editor().SpeedButton1->isEnabled());
            // Does not return until the modality editor has closed, so the whole second handler
            // runs within this click.
            editor().SpeedButton1->click();
            // Back in the list: the new row is listed and the title in edit;
            // the title is covered, so nothing more can be added.
            EXPECT_EQ(modalidades().recordCount(), 13);
            EXPECT_EQ(titulos().state(), Query::State::Edit);
            EXPECT_DOUBLE_EQ(carteira(), 0.0);
            EXPECT_FALSE(editor().SpeedButton1->isEnabled());
            EXPECT_TRUE(modalidades().locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), novaChave));
        },
        [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            ASSERT_EQ(modalidades().state(), Query::State::Insert);
            // The key is there while the row is still being inserted, so it can be kept now and
            // used to find the row after the save.
            novaChave = modalidades().fieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")).value();
            EXPECT_GT(novaChave.toInt(), 100);
            EXPECT_EQ(modalidades().fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asInteger(), 4001);
            EXPECT_EQ(modalidades().fieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).asString(), QStringLiteral("01"));
            EXPECT_EQ(modalidades().fieldByName(QStringLiteral("TIPO_CONTA")).asString(), QStringLiteral("1"));
            // What the twelve rows leave of the title's value.
            EXPECT_DOUBLE_EQ(modalidades().fieldByName(QStringLiteral("VALOR")).asDouble(), 300.0);
            // From here the row has a paying bank, and the amount is the only thing that differs
            // between the refused and the accepted save.
            define("CODIGO_BANCO_MODALIDADE", 422);
            // One cent more than the title's value is refused, nothing written.
            define("VALOR", 300.01);
            // Focus is put on the paying bank first, so finding it on the value afterwards proves
            // that Grava moved it.
            e.DBEdit2->setFocus(Qt::OtherFocusReason);
            // The twelve rows make 1200.00, and 300.01 more would give 1500.01 against a title of
            // 1500.00.
            EXPECT_THROW(e.Grava(), platform::ui::Abort);
            // The user is taken to the value to correct it.
            ASSERT_NE(e.focusWidget(), nullptr);
            EXPECT_TRUE(e.focusWidget()->objectName().startsWith(QStringLiteral("dbeValor")))
                << e.focusWidget()->objectName().toStdString();
            ASSERT_EQ(caixas.shown().size(), 1u);
            EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("O valor a pagar não pode ser maior que o valor do título!"));
            EXPECT_EQ(linhasGuardadas(), antes);
            // Exactly the title's value is accepted and committed at once,
            // while the title editor is still open.
            define("VALOR", 300.00);
            e.Grava();
            // The save has closed its own transaction, although the title is still in edit behind
            // this window.
            EXPECT_FALSE(m_session->inTransaction());
            EXPECT_DOUBLE_EQ(guardado(QStringLiteral("SELECT valor FROM xarvo_fin.titulo_pagar_modalidade"
                                                     " WHERE id_titulo_pagar_modalidade = %1")
                                          .arg(novaChave.toInt()))
                                 .toDouble(),
                             300.0);
        });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ListaModalidade, TituloSemModalidadesGuardaSeuValorAbertoNaCarteira)
{
    // Title 4004 is opened by hand because abreTitulo works on 4001 only. No modality is added:
    // opening the title for change is enough to store its 800.00 in valor_carteira.
    lista->carregaTitulo(4004);
    ASSERT_EQ(titulos().recordCount(), 1);
    uitest::ScriptedModalRunner janela;
    janela.then([&](QDialog &) {
        EXPECT_TRUE(modalidades().isEmpty());
        EXPECT_TRUE(editor().SpeedButton1->isEnabled());
    });
    lista->B_AlteraClick();
    EXPECT_TRUE(janela.allRun());
    EXPECT_DOUBLE_EQ(guardado(QStringLiteral("SELECT valor_carteira FROM xarvo_fin.titulo_pagar"
                                             " WHERE sequencial_titulo_pagar = 4004"))
                         .toDouble(),
                     800.00);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ListaModalidade, ModificaEExcluiPelaLista)
{
    uitest::ScriptedMessages caixas;
    // Answers the question before the delete. The change shows no message, so exactly one box is
    // expected in the end.
    caixas.answer(platform::ui::mrYes);
    abreTitulo(
        [&] {
            ASSERT_TRUE(modalidades().locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), 22));
            editor().SpeedButton2->click();
            // Positioned again, so the delete is aimed at row 22 wherever the save left the query.
            ASSERT_TRUE(modalidades().locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), 22));
            editor().SpeedButton3->click();
            EXPECT_FALSE(modalidades().locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), 22));
        },
        [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            ASSERT_EQ(modalidades().fieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")).asInteger(), 22);
            // A field can be set only while the row is in edit, so a row shown in browse is
            // switched first.
            if (modalidades().state() == Query::State::Browse)
                modalidades().edit();
            // Less than the 100.00 the row had, so the total stays below the title's value and the
            // save is not refused for it.
            define("VALOR", 80.00);
            e.Grava();
        });
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Deseja excluir registro?"));
    EXPECT_TRUE(guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.titulo_pagar_modalidade"
                                        " WHERE id_titulo_pagar_modalidade = 22"))
                    .toInt()
                == 0);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Kind 31 to a Bradesco account: the computed digits (agency 1111 -> 8,
// account 222222 -> 1) fill empty fields; a typed digit that differs is
// replaced only when the user says so.
TEST_F(ListaModalidade, DigitosBradescoPreenchemSoOsVaziosEPerguntamNaDiferenca)
{
    // One round for each answer. The account digit typed as 3 stays after No and becomes 1 after
    // Yes, while the empty agency digit becomes 8 in both.
    for (const int resposta : {platform::ui::mrNo, platform::ui::mrYes}) {
        uitest::ScriptedMessages caixas;
        caixas.answer(resposta);
        QVariant chave;
        abreTitulo([&] { editor().SpeedButton1->click(); },
                   [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
                       chave = modalidades().fieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")).value();
                       define("CODIGO_BANCO_MODALIDADE", 237);
                       define("MODALIDADE_PAGAMENTO", QStringLiteral("31"));
                       // Small enough to fit the 300.00 the title has open, so the limit on the
                       // total does not get in the way of the digits.
                       define("VALOR", 10.00);
                       define("CODIGO_BANCO_FORNECEDOR", 237);
                       define("CODIGO_AGENCIA_FORNECEDOR", QStringLiteral("1111"));
                       // Empty on purpose, to be filled without a question. Only the account digit
                       // below, 3 against the computed 1, leads to one.
                       define("DIGITO_AGENCIA_FORNECEDOR", QVariant());
                       define("CONTA_CORRENTE_FORNECEDOR", QStringLiteral("222222"));
                       define("DIGITO_CONTA_FORNECEDOR", QStringLiteral("3"));
                       e.Grava();
                   });
        // Exactly one box: a second would mean the empty agency digit was asked about too. The
        // text has to show both the typed digit and the computed one.
        ASSERT_EQ(caixas.shown().size(), 1u) << resposta;
        EXPECT_TRUE(caixas.shown()[0].text.contains(QStringLiteral("(3)"))) << caixas.shown()[0].text.toStdString();
        EXPECT_TRUE(caixas.shown()[0].text.contains(QStringLiteral("(1)"))) << caixas.shown()[0].text.toStdString();
        // Reads one column of the row just saved, found by the key kept from the editor.
        const auto coluna = [&](const char *nome) {
            return guardado(QStringLiteral("SELECT %1 FROM xarvo_fin.titulo_pagar_modalidade"
                                           " WHERE id_titulo_pagar_modalidade = %2")
                                .arg(QLatin1String(nome))
                                .arg(chave.toInt()))
                .toString();
        };
        EXPECT_EQ(coluna("digito_agencia_fornecedor"), QStringLiteral("8"));
        EXPECT_EQ(coluna("digito_conta_fornecedor"),
                  resposta == platform::ui::mrYes ? QStringLiteral("1") : QStringLiteral("3"));
        // The next opening starts from a fresh host form.
        TearDown();
        SetUp();
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ListaModalidade, DocumentoDoFavorecidoRecusadoNaoGravaNada)
{
    // The document check depends on a setting in the database, so it is switched on before the
    // first title is opened.
    exigeDocumento(true);
    struct Caso {
        const char *tipo, *documento, *mensagem;
    };
    // A CPF beginning 123456789 ends in 09, so 00 fails, and the CNPJ 11222333000180 should end in
    // 81. The third case is a valid CPF given for a company, refused because the type decides
    // which rule applies. The last one shows that an empty number does not pass either.
    for (const Caso &c : {Caso{"F", "12345678900", "CPF do Favorecido inválido !"},
                          Caso{"J", "11222333000180", "CNPJ do Favorecido inválido !"},
                          Caso{"J", "52998224725", "CNPJ do Favorecido inválido !"},
                          Caso{"F", "", "CPF do Favorecido inválido !"}}) {
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk);
        QString antes;
        abreTitulo([&] { editor().SpeedButton1->click(); },
                   [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
                       // Taken with the new row open but not yet saved, so the comparison at the
                       // end shows the effect of Grava alone.
                       antes = linhasGuardadas();
                       define("CODIGO_BANCO_MODALIDADE", 341);
                       define("VALOR", 10.00);
                       define("RAZAO_SOCIAL_FAVORECIDO", QStringLiteral("Fulano de Tal"));
                       define("TIPO_PESSOA_FAVORECIDO", QLatin1String(c.tipo));
                       define("CNPJ_CPF_FAVORECIDO", QLatin1String(c.documento));
                       EXPECT_THROW(e.Grava(), platform::ui::Abort) << c.documento;
                       // A refusal must not leave a transaction open behind it.
                       EXPECT_FALSE(m_session->inTransaction());
                   });
        ASSERT_EQ(caixas.shown().size(), 1u) << c.documento;
        EXPECT_EQ(caixas.shown()[0].text, QString::fromUtf8(c.mensagem)) << c.documento;
        EXPECT_EQ(linhasGuardadas(), antes) << c.documento;
        TearDown();
        SetUp();
    }
    // Valid numbers pass.
    for (const Caso &c : {Caso{"F", "529.982.247-25", ""}, Caso{"J", "11222333000181", ""}}) {
        // The CPF here is written with dots and a dash and passes as well as the plain CNPJ. The
        // message member of these cases stays empty, as no box is expected.
        uitest::ScriptedMessages caixas;
        QVariant chave;
        abreTitulo([&] { editor().SpeedButton1->click(); },
                   [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
                       chave = modalidades().fieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")).value();
                       define("CODIGO_BANCO_MODALIDADE", 341);
                       define("VALOR", 10.00);
                       define("RAZAO_SOCIAL_FAVORECIDO", QStringLiteral("Fulano de Tal"));
                       define("TIPO_PESSOA_FAVORECIDO", QLatin1String(c.tipo));
                       define("CNPJ_CPF_FAVORECIDO", QLatin1String(c.documento));
                       e.Grava();
                   });
        EXPECT_TRUE(caixas.shown().empty()) << c.documento;
        EXPECT_EQ(guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.titulo_pagar_modalidade"
                                          " WHERE id_titulo_pagar_modalidade = %1")
                               .arg(chave.toInt()))
                      .toInt(),
                  1)
            << c.documento;
        TearDown();
        SetUp();
    }
    // The setting lives in the database and not in the forms that TearDown and SetUp rebuild, so
    // it is reset explicitly.
    exigeDocumento(false);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

TEST_F(ListaModalidade, BancosDaModalidadeECodigoDeBarrasDoSantander)
{
    // Bank 399: kind 03 between two accounts of the same bank is refused.
    {
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk);
        QString antes;
        abreTitulo([&] { editor().SpeedButton1->click(); },
                   [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
                       antes = linhasGuardadas();
                       define("CODIGO_BANCO_MODALIDADE", 399);
                       define("MODALIDADE_PAGAMENTO", QStringLiteral("03"));
                       // The same number as the paying bank above. This equality is what makes
                       // kind 03 refuse the row.
                       define("CODIGO_BANCO_FORNECEDOR", 399);
                       define("VALOR", 10.00);
                       EXPECT_THROW(e.Grava(), platform::ui::Abort);
                   });
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.shown()[0].text,
                  QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes"));
        EXPECT_EQ(linhasGuardadas(), antes);
        TearDown();
        SetUp();
    }
    // Bank 33, kind 01: the bar code is not kept.
    uitest::ScriptedMessages caixas;
    QVariant chave;
    abreTitulo([&] { editor().SpeedButton1->click(); },
               [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
                   chave = modalidades().fieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")).value();
                   // The kind is not set here, because a new row already comes with 01.
                   define("CODIGO_BANCO_MODALIDADE", 33);
                   define("VALOR", 10.00);
                   define("CODIGO_BARRA_BOLETO", QStringLiteral("34194992000001234561090000012345678123412340"));
                   e.Grava();
               });
    EXPECT_TRUE(caixas.shown().empty());
    // The condition on the bar code is part of the count, so 1 proves two things at once: the row
    // was stored, and it was stored without the code.
    EXPECT_EQ(guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.titulo_pagar_modalidade"
                                      " WHERE id_titulo_pagar_modalidade = %1 AND codigo_barra_boleto IS NULL")
                           .arg(chave.toInt()))
                  .toInt(),
              1);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// PIX rows: a refused one writes nothing and stays on screen as typed; an
// accepted one at Bradesco stores the two-digit account type.
TEST_F(ListaModalidade, PixRecusadoFicaNaTelaEAceitoGravaTipoDeConta)
{
    {
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk);
        QString antes;
        abreTitulo([&] { editor().SpeedButton1->click(); },
                   [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
                       antes = linhasGuardadas();
                       define("CODIGO_BANCO_MODALIDADE", 341);
                       define("MODALIDADE_PAGAMENTO", QStringLiteral("45"));
                       define("VALOR", 10.00);
                       // Type 02 is an e-mail key, and the text below has no at sign, so its form
                       // is refused before anything is written.
                       define("TIPO_CHAVE", QStringLiteral("02"));
                       define("CHAVE_PIX", QStringLiteral("financeiro.agrocentral.com.br"));
                       define("FINALIDADE_DOC", QStringLiteral("01"));
                       EXPECT_THROW(e.Grava(), platform::ui::Abort);
                       EXPECT_FALSE(m_session->inTransaction());
                       // Still in insert with the key as typed: a refusal neither cancels the row
                       // nor clears the field, and the user can correct it in place.
                       EXPECT_EQ(modalidades().state(), Query::State::Insert);
                       EXPECT_EQ(modalidades().fieldByName(QStringLiteral("CHAVE_PIX")).asString(),
                                 QStringLiteral("financeiro.agrocentral.com.br"));
                   });
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.shown()[0].text,
                  QStringLiteral("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."));
        EXPECT_EQ(linhasGuardadas(), antes);
        TearDown();
        SetUp();
    }
    uitest::ScriptedMessages caixas;
    QVariant chave;
    abreTitulo([&] { editor().SpeedButton1->click(); },
               [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
                   chave = modalidades().fieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")).value();
                   define("CODIGO_BANCO_MODALIDADE", 237);
                   define("MODALIDADE_PAGAMENTO", QStringLiteral("47"));
                   define("VALOR", 10.00);
                   // One digit goes in, and the stored value read at the end is 02. The change
                   // belongs to the save, as nothing else touches the field in between.
                   define("TIPO_CONTA", QStringLiteral("2"));
                   define("PIX_QRCODE", QStringLiteral("00020126580014br.gov.bcb.pix"));
                   define("FINALIDADE_DOC", QStringLiteral("01"));
                   e.Grava();
               });
    EXPECT_TRUE(caixas.shown().empty());
    // Read from the database and not from the open query, since what counts is the form in which
    // the account type was stored.
    EXPECT_EQ(guardado(QStringLiteral("SELECT tipo_conta FROM xarvo_fin.titulo_pagar_modalidade"
                                      " WHERE id_titulo_pagar_modalidade = %1")
                           .arg(chave.toInt()))
                  .toString(),
              QStringLiteral("02"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// Sicoob slips: a slip without its due date writes nothing and stays on
// screen; the slip's bank defaults to 756.
TEST_F(ListaModalidade, BoletoSicoobSemVencimentoFicaNaTela)
{
    uitest::ScriptedMessages caixas;
    caixas.answer(platform::ui::mrOk);
    QString antes;
    abreTitulo([&] { editor().SpeedButton1->click(); },
               [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
                   antes = linhasGuardadas();
                   define("CODIGO_BANCO_MODALIDADE", 756);
                   define("MODALIDADE_PAGAMENTO", QStringLiteral("11"));
                   define("VALOR", 10.00);
                   define("CODIGO_BARRA_BOLETO", QStringLiteral("75691992000001234561090000012345678123412340"));
                   // The due date is emptied while the payment date below is filled, so the
                   // message can only be about the former.
                   define("DATA_VENCIMENTO_BOLETO", QVariant());
                   define("DATA_PAGAMENTO_BOLETO", QDate(2026, 12, 19));
                   EXPECT_THROW(e.Grava(), platform::ui::Abort);
                   EXPECT_FALSE(m_session->inTransaction());
                   EXPECT_EQ(modalidades().state(), Query::State::Insert);
                   // The test did not set this column. It holds the default 756 although the save
                   // was refused, so the default is put in before the due date is checked.
                   EXPECT_EQ(modalidades().fieldByName(QStringLiteral("CODIGO_BANCO")).asString(), QStringLiteral("756"));
               });
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_EQ(caixas.shown()[0].text,
              QStringLiteral("Atenção! É obrigatório o preenchimento da data vencimento Por favor verique."));
    EXPECT_EQ(linhasGuardadas(), antes);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// A slip added through the list and saved for real: the slip fields the user
// corrected in the layout grid are what the row is checked and stored with,
// whichever cell was current when each correction was committed; a grid
// value that matches none of the title's values is refused and nothing is
// written.
TEST_F(ListaModalidade, BoletoGravaOsCamposCorrigidosNaGradeDoLeiaute)
{
    // What is typed in the grid for the slip's value and for our number, and whether the save is
    // then accepted.
    struct Caso {
        const char *valor, *nossoNumero;
        bool grava;
    };
    // The title is worth 1500.00, so 1499.99 misses it by one cent and 1500.00 matches. The bar
    // code itself carries 1234.56, which matches neither, so the second case can pass only if the
    // corrected value is the one checked.
    const Caso casos[] = {{"1499.99", "00000999", false}, {"1500.00", "00000777", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        uitest::ScriptedMessages caixas;
        // Queued in both rounds, but only the refused one uses it. The accepted round checks that
        // no box was shown.
        caixas.answer(platform::ui::mrOk);
        const QString antes = linhasGuardadas();
        QVariant chave;
        abreTitulo([&] { editor().SpeedButton1->click(); },
                   [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
                       // Bank 1 pays a slip of bank 341 read from its bar code.
                       e.DBEdit2->setText(QStringLiteral("1"));
                       // Setting the text does not move it into the row. The commit does, and
                       // DBEdit2Exit must come after it to work with the new bank.
                       platform::ui::DataLink::of(e.DBEdit2)->commit();
                       e.DBEdit2Exit();
                       // The tabs are shown again after the layout name changes, so the combo
                       // fetched next belongs to CNAB 240.
                       if (e.leiaute_pagfor != QLatin1String("CNAB 240")) {
                           e.leiaute_pagfor = QStringLiteral("CNAB 240");
                           e.MostraTabBanco();
                       }
                       QComboBox *combo = e.comboForma(*e.perfilAtual());
                       combo->setCurrentIndex(7);
                       // Qt sends activated only when a user picks an item, so it is emitted by
                       // hand after the index is set.
                       emit combo->activated(7);
                       define("CODIGO_BANCO_FORNECEDOR", 341);
                       define("ID_TIPO_CODBAR", 341);
                       // The amount paid now may differ from the slip's value: the accepted round
                       // stores 10.00 next to a slip of 1500.00.
                       define("VALOR", 10.00);
                       auto *folha = e.findChild<modalidade::FolhaBoleto *>(QStringLiteral("TabDupBancariaBB"));
                       ASSERT_NE(folha, nullptr);
                       folha->codigoBarra->setText(QStringLiteral("34194992000001234561090000012345678123412340"));
                       // Called directly, as no focus change takes place here to split the code.
                       // The grid is read only after this, when it has its rows.
                       folha->SetarCodBarraBoleto();
                       e.MostraFormaLancamento();
                       // The user corrects the slip's value and our number in the
                       // grid, each typed in the cell's editor and left by clicking
                       // another cell (which becomes current before the typed text
                       // is committed), and then goes back to the paying bank.
                       const auto valorDaLinha = [&](int r) -> const char * {
                           // The first cell of a grid row keeps the column name under UserRole, so
                           // rows are found by field and not by position. Null means the row needs
                           // no correction.
                           const QString nome = folha->Grid->item(r, 0)->data(Qt::UserRole).toString();
                           return nome == QLatin1String("VALOR_DOCUMENTO") ? c.valor
                               : nome == QLatin1String("NOSSO_NUMERO")   ? c.nossoNumero
                                                                          : nullptr;
                       };
                       int outra = 0;
                       // Looks for the first row that is not to be corrected. It is the cell
                       // clicked to leave each edit, so it must not be one of those being changed.
                       while (outra < folha->Grid->rowCount() && valorDaLinha(outra))
                           ++outra;
                       ASSERT_LT(outra, folha->Grid->rowCount());
                       // Counted so that a layout without the two fields fails the test instead of
                       // skipping the corrections in silence.
                       int corrigidas = 0;
                       for (int r = 0; r < folha->Grid->rowCount(); ++r) {
                           const char *valor = valorDaLinha(r);
                           if (!valor)
                               continue;
                           // The grid takes the focus first, so that the cell editor opened below
                           // receives it and can be picked up as the focus widget.
                           folha->Grid->setFocus(Qt::OtherFocusReason);
                           folha->Grid->setCurrentCell(r, 1);
                           folha->Grid->editItem(folha->Grid->item(r, 1));
                           auto *celula = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                           ASSERT_NE(celula, nullptr) << r;
                           // Makes sure the line edit found is the cell's own and not another one
                           // that happened to hold the focus.
                           ASSERT_TRUE(folha->Grid->isAncestorOf(celula)) << r;
                           celula->setText(QLatin1String(valor));
                           folha->Grid->setCurrentCell(outra, 1);
                           // The current row is already another one here, so this shows that the
                           // text went to the cell it was typed in.
                           EXPECT_EQ(folha->Grid->item(r, 1)->text(), QLatin1String(valor)) << r;
                           ++corrigidas;
                       }
                       ASSERT_EQ(corrigidas, 2);
                       e.DBEdit2->setFocus(Qt::OtherFocusReason);
                       // Each correction is in the row as soon as it is left.
                       EXPECT_EQ(modalidades().fieldByName(QStringLiteral("NOSSO_NUMERO")).asString(),
                                 QLatin1String(c.nossoNumero));
                       // Read before the save, while the new row is certainly the current one.
                       chave = modalidades().fieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")).value();
                       if (c.grava) {
                           e.Grava();
                           EXPECT_FALSE(m_session->inTransaction());
                       } else {
                           EXPECT_THROW(e.Grava(), platform::ui::Abort);
                           EXPECT_EQ(modalidades().state(), Query::State::Insert);
                           // The user is taken to the kind of the paying bank's tab.
                           ASSERT_NE(e.perfilAtual(), nullptr);
                           EXPECT_EQ(e.focusWidget(), e.comboForma(*e.perfilAtual()));
                       }
                   });
        // Looked up by key. In the refused round no such row exists, the text is empty, and the
        // snapshot is compared instead.
        const QString guardada =
            guardado(QStringLiteral("SELECT concat_ws('|', valor, valor_documento, nosso_numero, codigo_banco)"
                                    "  FROM xarvo_fin.titulo_pagar_modalidade WHERE id_titulo_pagar_modalidade = %1")
                         .arg(chave.toInt()))
                .toString();
        if (c.grava) {
            // The streamed text is evaluated only when the check fails, and then there is a first
            // message to show. On an empty list front would not be allowed.
            EXPECT_TRUE(caixas.shown().empty()) << caixas.shown().front().text.toStdString();
            // In order: the amount paid, the value and our number as corrected in the grid, and
            // the slip's bank, 341, the first three digits of the bar code.
            EXPECT_EQ(guardada, QStringLiteral("10.00|1500.00|00000777|341"));
        } else {
            ASSERT_EQ(caixas.shown().size(), 1u);
            EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Atenção! O valor aberto do título é diferente do valor "
                                                             "contido na linha digitável do Boleto. Verifique!"));
            EXPECT_EQ(linhasGuardadas(), antes);
        }
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
