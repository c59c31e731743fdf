// The bank registry: a new bank saved from its editor, a layout row added
// and checked, and the copy of a bank's layouts as one transaction.
#include "U_Banco.h"
#include "bancofixture.h"
#include "copiaconfigboleto.h"
#include "dbradiogroup.h"

#include "framework/NumEdit.h"
#include "framework/database.h"

#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/ui/abort.h"
#include "platform/ui/datalink.h"
#include "platform/ui/modalresult.h"
#include "platform/ui/slotguard.h"

#include "qtestapp.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"
#include "suitedatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace modalidade;
using platform::db::Query;

namespace {

// The steps run in the order the dialogs open, and they nest: B_NovoClick opens the bank editor,
// and the click on SpeedButton2 inside the first step opens the row editor that the second step
// drives. The first step reaches d.close() only after the row editor is done.
TEST_F(Banco, NovoBancoComCamposDeLeiaute)
{
    TF_Banco lista;
    lista.MainTable->open();
    uitest::ScriptedMessages caixas;
    caixas.answer(platform::ui::mrOk); // "Nome de Campo Inválido!"
    uitest::ScriptedModalRunner janelas;
    janelas.then([&](QDialog &) {
        TF_BancoDetalhe &d = *lista.F_BancoDetalhe;
        escreve(d.DBEdit1, QStringLiteral("212"));
        escreve(d.DBEdit2, QStringLiteral("Banco Original"));
        escreve(d.DBEdit4, QStringLiteral("55001-2"));
        // The exit handler is called by hand because escreve only sets and commits the text and
        // never moves the focus. After it the row must hold the name that goes with account
        // 55001-2.
        d.DBEdit4Exit();
        EXPECT_EQ(lista.MainTable->fieldByName(QStringLiteral("NOME_CONTA_CORRENTE")).asString(),
                  QStringLiteral("Movimento Banco do Brasil"));
        // A layout row: the bank is saved first, then the row editor opens.
        d.SpeedButton2->click();
        d.close();
    });
    janelas.then([&](QDialog &) {
        TF_BancoConfigBoleto &c = *lista.F_BancoDetalhe->F_BancoConfigBoleto;
        escreve(c.DBEdit2, QStringLiteral("AGENCIA_CEDENTE"));
        // A refused field name uses up the one scripted answer and ends in Abort. The row editor
        // stays open, so the same field can be corrected and left again without an exception.
        EXPECT_THROW(c.DBEdit2Exit(), platform::ui::Abort);
        escreve(c.DBEdit2, QStringLiteral("NOSSO_NUMERO"));
        EXPECT_NO_THROW(c.DBEdit2Exit());
        escreve(c.DBEdit3, QStringLiteral("NOSSO NÚMERO"));
        escreve(c.DBEdit4, QStringLiteral("26"));
        escreve(c.DBEdit5, QStringLiteral("11"));
        c.B_Grava->click();
    });
    lista.B_NovoClick();
    // Checks written inside a step count only if its dialog opened, so this guards them too.
    EXPECT_TRUE(janelas.allRun());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // Exactly one box also means that closing the editor asked nothing: the bank had already been
    // saved for the layout row.
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Nome de Campo Inválido!"));

    // A session of its own sees only committed rows, so these checks cover what was stored and not
    // what the editor still holds.
    auto s = platform::db::Session::open(s_db->dsn());
    EXPECT_EQ(s->scalar(QStringLiteral("SELECT nome FROM xarvo_fin.banco WHERE codigo_banco = 212")).toString(),
              QStringLiteral("BANCO ORIGINAL"));
    // None of these columns was typed. In SQL, joining a null with || gives null, so the text
    // 1/0/0 also proves that all three columns were filled.
    EXPECT_EQ(s->scalar(QStringLiteral("SELECT quantidade_cheques || '/' || linha_valor || '/' || coluna_ano_cheque3"
                                       "  FROM xarvo_fin.banco WHERE codigo_banco = 212")).toString(),
              QStringLiteral("1/0/0"));
    EXPECT_EQ(s->scalar(QStringLiteral("SELECT sequencial_conta_corrente FROM xarvo_fin.banco WHERE codigo_banco = 212")).toInt(), 1);
    // The new row takes the next order number of the whole table.
    EXPECT_EQ(s->scalar(QStringLiteral("SELECT nome_campo || '/' || posicao || '/' || tamanho || '/' || tipo || '/' ||"
                                       "       (ordem = (SELECT max(ordem) FROM xarvo_fin.config_boleto))"
                                       "  FROM xarvo_fin.config_boleto WHERE codigo_banco = 212")).toString(),
              QStringLiteral("NOSSO_NUMERO/26/11/0/true"));
}

// The copy runs on the fixture's session while guardado counts through a new one, so each count
// shows committed rows only. The two flags choose the kinds to copy, tipo 0 first and tipo 1
// second, and the result is the number of rows copied.
TEST_F(Banco, CopiaSubstituiOsTiposEscolhidosDeUmaVez)
{
    auto &sessao = *m_session;
    auto contagem = [&](int banco, int tipo) {
        return guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.config_boleto WHERE codigo_banco = %1 AND tipo = %2")
                            .arg(banco)
                            .arg(tipo))
            .toInt();
    };
    // Taken before any copy, so the expectations follow the stored layouts instead of fixed
    // numbers. The count for 237 is kept to show that a kind left out is not touched.
    const int barra341 = contagem(341, 0), linha341 = contagem(341, 1), barra237 = contagem(237, 0);
    ASSERT_GT(barra341, 0);
    // Only the typed line: the destination keeps its bar-code rows.
    EXPECT_EQ(CopiaConfigBoleto(sessao, 341, 237, {false, true}), linha341);
    EXPECT_EQ(contagem(237, 0), barra237);
    EXPECT_EQ(contagem(237, 1), linha341);
    // Both kinds to a bank without layouts.
    EXPECT_EQ(CopiaConfigBoleto(sessao, 341, 409, {true, true}), barra341 + linha341);
    EXPECT_EQ(contagem(409, 0), barra341);

    // A failure (the destination bank does not exist) leaves no partial copy
    // and the rows deleted come back.
    const int antes = guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.config_boleto")).toInt();
    EXPECT_ANY_THROW(CopiaConfigBoleto(sessao, 341, 9999, {true, true}));
    // The whole table is counted, so a loss at the source or at any other bank would show as well.
    EXPECT_EQ(guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.config_boleto")).toInt(), antes);
    // The session is shared with the rest of the test, so a transaction left open would swallow
    // whatever ran on it next.
    EXPECT_FALSE(sessao.inTransaction());
}

// The answers are used in the order the boxes appear. The first click on Ok takes one, the refusal
// of bank 33 as its own destination; the second takes two, the question and the final notice.
TEST_F(Banco, DialogoDeCopia)
{
    // From 33 (bar code and typed line) to 104, which has both: asked, then replaced.
    uitest::ScriptedMessages caixas;
    caixas.answer(platform::ui::mrOk);  // same bank
    caixas.answer(platform::ui::mrYes); // overwrite
    caixas.answer(platform::ui::mrOk);  // "Copia Efetuada!"
    TF_BancoCopiaConfigBoleto copia(33, QStringLiteral("SANTANDER"));
    copia.NumEdit1->setValue(33);
    copia.B_OkClick();
    copia.NumEdit1->setValue(104);
    // Setting the value by code does not leave the field, so the exit handler that fills in the
    // destination name is called directly.
    copia.NumEdit1Exit();
    EXPECT_EQ(copia.lblNomeDestino->text(), QStringLiteral("Caixa Econômica Federal"));
    copia.B_OkClick();
    ASSERT_EQ(caixas.shown().size(), 3u);
    EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Não é permitido fazer a copia para o mesmo banco!"));
    EXPECT_EQ(caixas.shown()[1].text, QStringLiteral("O Banco Destino já possui configurações! Deseja regravá-las?"));
    EXPECT_EQ(caixas.shown()[2].text, QStringLiteral("Copia Efetuada!"));
    // Each side becomes one text of name and position, such as NOSSO_NUMERO26 for a field at 26,
    // sorted by tipo and ordem. Equal texts mean the same fields in the same sequence, even if the
    // ordem numbers themselves differ.
    EXPECT_EQ(guardado(QStringLiteral("SELECT string_agg(nome_campo || posicao, ',' ORDER BY tipo, ordem)"
                                      "  FROM xarvo_fin.config_boleto WHERE codigo_banco = 104")),
              guardado(QStringLiteral("SELECT string_agg(nome_campo || posicao, ',' ORDER BY tipo, ordem)"
                                      "  FROM xarvo_fin.config_boleto WHERE codigo_banco = 33")));
    copia.grab().toImage().save(QDir::temp().filePath(QStringLiteral("banco_copia.png")));
}

TEST_F(Banco, Imagem)
{
    TF_Banco lista;
    lista.MainTable->open();
    uitest::ScriptedModalRunner janelas;
    janelas.then([&](QDialog &d) {
        d.grab().toImage().save(QDir::temp().filePath(QStringLiteral("banco_detalhe.png")));
        d.close();
    });
    // B_AlteraClick edits the current row, so the list must stand on bank 341 first; the test
    // stops here if it is not found.
    ASSERT_TRUE(lista.MainTable->locate(QStringLiteral("CODIGO_BANCO"), 341));
    lista.B_AlteraClick();
    EXPECT_TRUE(janelas.allRun());
    lista.grab().toImage().save(QDir::temp().filePath(QStringLiteral("banco_lista.png")));
}

} // namespace
