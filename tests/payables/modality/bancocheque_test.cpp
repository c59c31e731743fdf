// The bank's cheque positions, shown after the save, and the name of its
// slip-printing procedure.
#include "U_Banco.h"
#include "bancocheque.h"
#include "bancofixture.h"
#include "bancoprocedure.h"

#include "framework/NumEdit.h"

#include "platform/db/query.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QToolButton>

using namespace modalidade;
using platform::db::Query;

namespace {

// Joins the listed columns of one bank with slashes, read back through a new session. The list
// goes into the SQL as text, so it may hold expressions such as coalesce, while the bank number is
// bound as a parameter. concat_ws skips nulls: a null column makes the text shorter instead of
// leaving an empty place.
QString colunas(Banco &t, int banco, const char *lista)
{
    return t.guardadoPorBanco(QStringLiteral("SELECT concat_ws('/', %1) FROM xarvo_fin.banco WHERE codigo_banco = $1")
                                  .arg(QLatin1String(lista)),
                              banco);
}

// B_Grava stores the bank and then opens the cheque form from within the same click, so the second
// step runs while the first is still waiting. No message box is scripted, as nothing is changed
// after the save.
TEST_F(Banco, NovoBancoSemPosicoesGuardaZerosEUmCheque)
{
    TF_Banco lista;
    lista.MainTable->open();
    uitest::ScriptedModalRunner janelas;
    janelas.then([&](QDialog &) {
        TF_BancoDetalhe &d = *lista.F_BancoDetalhe;
        escreve(d.DBEdit1, QStringLiteral("213"));
        escreve(d.DBEdit2, QStringLiteral("Banco Sem Cheque"));
        d.B_Grava->click();
    });
    janelas.then([&](QDialog &f) {
        // The row is already stored when the cheque form opens.
        EXPECT_EQ(guardado(QStringLiteral("SELECT count(*) FROM xarvo_fin.banco WHERE codigo_banco = 213")).toInt(), 1);
        // The cast to a reference throws if another dialog opened in this place, so a wrong order
        // of windows cannot pass unnoticed.
        auto &cheque = dynamic_cast<TF_BancoDetalheCheque &>(f);
        EXPECT_EQ(cheque.windowTitle(), QStringLiteral("Cheque"));
        EXPECT_EQ(cheque.DBEdit1->text(), QStringLiteral("0"));
        cheque.grab().toImage().save(QDir::temp().filePath(QStringLiteral("banco_cheque.png")));
        cheque.B_Sair->click();
    });
    lista.B_NovoClick();
    EXPECT_TRUE(janelas.allRun());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // Twenty columns and twenty values: quantidade_cheques, the fourth, is 1 and the others are 0.
    // Since nulls would be skipped, the full length also shows that every listed column was
    // filled.
    EXPECT_EQ(colunas(*this, 213,
                      "quantidade_linhas, largura, impressao_oitavos, quantidade_cheques, linha_valor, coluna_valor,"
                      " linha_extenso1, coluna_extenso1, linha_extenso2, coluna_extenso2, linha_nominal, coluna_nominal,"
                      " linha_data, coluna_data, linha_ano, coluna_ano, coluna_valor_cheque2, coluna_ano_cheque2,"
                      " coluna_extenso1_cheque3, coluna_data_cheque3"),
              QStringLiteral("0/0/0/1/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0"));
}

// Five dialogs open in a fixed order: the editor, the cheque form, then one small dialog for each
// of the three buttons clicked. The positions are entered after B_Grava has saved the row, so they
// make it changed again, and closing the editor asks whether to store them.
TEST_F(Banco, PosicoesDigitadasChegamAoBanco)
{
    TF_Banco lista;
    lista.MainTable->open();
    ASSERT_TRUE(lista.MainTable->locate(QStringLiteral("CODIGO_BANCO"), 341));
    uitest::ScriptedMessages caixas;
    caixas.answer(platform::ui::mrYes); // the editor closes with the row changed: save it
    uitest::ScriptedModalRunner janelas;
    TF_BancoDetalheCheque *cheque = nullptr;
    janelas.then([&](QDialog &) { lista.F_BancoDetalhe->B_Grava->click(); });
    janelas.then([&](QDialog &f) {
        cheque = &dynamic_cast<TF_BancoDetalheCheque &>(f);
        // Each click blocks until its dialog closes. The order 0, 5, 3 must match the three steps
        // that follow, which tell the dialogs apart by objectName: values, year and payee.
        cheque->botoes[0]->click();
        cheque->botoes[5]->click();
        cheque->botoes[3]->click();
        // Typed and not yet left: Sair takes it.
        cheque->DBEdit1->setText(QStringLiteral("33"));
        cheque->DBEdit2->setText(QStringLiteral("80"));
        cheque->B_Sair->click();
    });
    janelas.then([&](QDialog &f) {
        auto &p = dynamic_cast<TCF_BancoDetalheChequeValores &>(f);
        EXPECT_EQ(p.objectName(), QStringLiteral("F_BancoDetalheChequeValores"));
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Informe os valores..."));
        p.SpinEdit1->setText(QStringLiteral("4"));
        p.SpinEdit2->setText(QStringLiteral("52"));
        p.grab().toImage().save(QDir::temp().filePath(QStringLiteral("banco_cheque_valores.png")));
        p.B_Ok->click();
    });
    janelas.then([&](QDialog &f) {
        auto &p = dynamic_cast<TCF_BancoDetalheChequeValores &>(f);
        EXPECT_EQ(p.objectName(), QStringLiteral("F_BancoDetalheChequeAno"));
        // Cancela closes without undoing what was typed.
        p.SpinEdit1->setText(QStringLiteral("9"));
        p.SpinEdit2->setText(QStringLiteral("61"));
        p.B_Cancela->click();
        // The result is Rejected, yet 9 and 61 are still expected in linha_ano and coluna_ano
        // below.
        EXPECT_EQ(p.result(), QDialog::Rejected);
    });
    janelas.then([&](QDialog &f) {
        auto &p = dynamic_cast<TCF_BancoDetalheChequeValores &>(f);
        EXPECT_EQ(p.objectName(), QStringLiteral("F_BancoDetalheChequeNominal"));
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Informe o Valor..."));
        // Only the second box is filled here, and its 15 ends up in coluna_nominal.
        p.SpinEdit2->setText(QStringLiteral("15"));
        p.B_Ok->click();
    });
    lista.B_AlteraClick();
    EXPECT_TRUE(janelas.allRun());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    // The list's own dataset must show the new value too, not only the database.
    EXPECT_EQ(lista.MainTable->fieldByName(QStringLiteral("LINHA_VALOR")).asInteger(), 4);
    // Read in order: 33 and 80 from the cheque form, 4 and 52 from the values dialog, 9 and 61
    // from the cancelled year dialog, and 15 from the payee dialog.
    EXPECT_EQ(colunas(*this, 341,
                      "quantidade_linhas, largura, linha_valor, coluna_valor, linha_ano, coluna_ano, coluna_nominal"),
              QStringLiteral("33/80/4/52/9/61/15"));
}

// The bank code is left empty, so the save fails. The error goes to the fixture's handler and not
// out of click(), which is why the step can go on to check it and close the editor itself.
TEST_F(Banco, GravacaoRecusadaNaoMostraOCheque)
{
    TF_Banco lista;
    lista.MainTable->open();
    uitest::ScriptedMessages caixas;
    caixas.answer(platform::ui::mrNo); // closing: drop the new row
    uitest::ScriptedModalRunner janelas;
    janelas.then([&](QDialog &) {
        TF_BancoDetalhe &d = *lista.F_BancoDetalhe;
        escreve(d.DBEdit2, QStringLiteral("Banco Sem Codigo"));
        d.B_Grava->click();
        EXPECT_FALSE(erros.isEmpty());
        d.close();
    });
    lista.B_NovoClick();
    EXPECT_TRUE(janelas.allRun());
    // One dialog in the list, the editor, proves that the cheque form did not open after the
    // failed save.
    ASSERT_EQ(janelas.ran().size(), 1u);
    EXPECT_EQ(janelas.ran()[0], QStringLiteral("F_BancoDetalhe"));
}

// The name passes through two stages: Ok in the small dialog posts it into the cached updates, and
// only the Yes given when the editor closes writes it to the database. The bank itself is stored
// earlier, by the click on B_Boleto, before the dialog appears.
TEST_F(Banco, ProcedimentoDoBoletoOkGravaONovoBancoAntes)
{
    TF_Banco lista;
    lista.MainTable->open();
    uitest::ScriptedModalRunner janelas;
    janelas.then([&](QDialog &) {
        TF_BancoDetalhe &d = *lista.F_BancoDetalhe;
        escreve(d.DBEdit1, QStringLiteral("214"));
        escreve(d.DBEdit2, QStringLiteral("Banco Do Boleto"));
        d.PageControl1->setCurrentIndex(1);
        d.B_Boleto->click();
        // Ok left the row in edit with the name posted into the cached updates.
        EXPECT_EQ(lista.MainTable->state(), Query::State::Edit);
        EXPECT_TRUE(lista.MainTable->updatesPending());
        EXPECT_EQ(lista.MainTable->fieldByName(QStringLiteral("PROCEDURE_IMPRIME_BOLETO")).asString(),
                  QStringLiteral("XARVO_FIN.PR_BOLETO_214"));
        d.close(); // asks to save: Yes
    });
    janelas.then([&](QDialog &f) {
        // The new bank was saved before the dialog opened.
        EXPECT_EQ(colunas(*this, 214, "nome, coalesce(procedure_imprime_boleto, '-')"), QStringLiteral("BANCO DO BOLETO/-"));
        auto &p = dynamic_cast<TF_BancoNomeProcedureBoleto &>(f);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Impressão de Boletos"));
        p.DBEdit1->setText(QStringLiteral("XARVO_FIN.PR_BOLETO_214"));
        p.grab().toImage().save(QDir::temp().filePath(QStringLiteral("banco_procedure.png")));
        p.B_Ok->click();
        EXPECT_EQ(p.result(), QDialog::Accepted);
    });
    // The boxes are scripted after the steps are declared but before B_NovoClick, which is when
    // the steps run.
    uitest::ScriptedMessages caixas;
    caixas.answer(platform::ui::mrYes);
    lista.B_NovoClick();
    EXPECT_TRUE(janelas.allRun());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(colunas(*this, 214, "procedure_imprime_boleto"), QStringLiteral("XARVO_FIN.PR_BOLETO_214"));
}

TEST_F(Banco, ProcedimentoDoBoletoCancelaSoFecha)
{
    TF_Banco lista;
    lista.MainTable->open();
    ASSERT_TRUE(lista.MainTable->locate(QStringLiteral("CODIGO_BANCO"), 237));
    // The name is kept as it was before the edit, with a dash for null, so that null and an empty
    // name stay different in the comparison at the end.
    const QString antes = colunas(*this, 237, "coalesce(procedure_imprime_boleto, '-')");
    uitest::ScriptedModalRunner janelas;
    janelas.then([&](QDialog &) {
        TF_BancoDetalhe &d = *lista.F_BancoDetalhe;
        d.B_Boleto->click();
        // The typed name stays in the row being edited; nothing was posted.
        EXPECT_EQ(lista.MainTable->fieldByName(QStringLiteral("PROCEDURE_IMPRIME_BOLETO")).asString(),
                  QStringLiteral("PR_CANCELADO"));
        EXPECT_EQ(lista.MainTable->state(), Query::State::Edit);
        // This is the difference from Ok: both leave the row in edit with the typed name, but
        // Cancela posts nothing into the cached updates.
        EXPECT_FALSE(lista.MainTable->updatesPending());
        d.close(); // asks to save: No
    });
    janelas.then([&](QDialog &f) {
        auto &p = dynamic_cast<TF_BancoNomeProcedureBoleto &>(f);
        p.DBEdit1->setText(QStringLiteral("PR_CANCELADO"));
        p.B_Cancela->click();
        EXPECT_EQ(p.result(), QDialog::Rejected);
    });
    uitest::ScriptedMessages caixas;
    caixas.answer(platform::ui::mrNo);
    lista.B_AlteraClick();
    EXPECT_TRUE(janelas.allRun());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // The typed name still counts as a change, so closing asks once, and the No must leave the
    // stored name as it was.
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_EQ(colunas(*this, 237, "coalesce(procedure_imprime_boleto, '-')"), antes);
}

} // namespace
