// Attachments of a title: stored with their bytes, read back unchanged and
// opened from a private temporary copy through the desktop.
#include "U_Titulo_Pagar_Detalhe_Anexos.h"
#include "anexos.h"
#include "historicopagamento.h"
#include "titulofixture.h"

#include "platform/report/reportpainter.h"
#include "platform/ui/datalink.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using payables::TF_Titulo_Pagar_Detalhe;
using payables::TF_Titulo_Pagar_Detalhe_Anexos;

namespace {

// Either kind of separator ends a folder, whatever the platform: "C:\\notas\\nf 1.pdf" gives "nf
// 1.pdf" and "../../etc/passwd" gives "passwd". A name with nothing usable after the last
// separator, or only "..", gives an empty text.
TEST(NomeBaseArquivo, never_a_path)
{
    const std::pair<const char *, const char *> casos[] = {
        {"nota.pdf", "nota.pdf"},         {"C:\\notas\\nf 1.pdf", "nf 1.pdf"}, {"../../etc/passwd", "passwd"},
        {"/tmp/x/recibo.tar.gz", "recibo.tar.gz"}, {"..", ""},                 {"pasta/", ""},
    };
    for (const auto &[nome, base] : casos)
        EXPECT_EQ(payables::nomeBaseArquivo(QString::fromUtf8(nome)), QString::fromUtf8(base)) << nome;
}

// Runs steps inside the title editor and compares the attachments stored in the database before
// and after. Attaching a file opens a second modal window from within the first, so the tests nest
// one scripted runner in another.
class AnexoTela : public TituloTest<AnexoTela> {
public:
    static constexpr const char *DatabaseName = "payables_anexotela";

protected:
    // Registers the step before the click that opens the editor. The step has to close the editor
    // itself, as nothing here does it afterwards.
    void abre(int chave, const std::function<void(TF_Titulo_Pagar_Detalhe &)> &passo)
    {
        lista->carregaTitulo(chave);
        ASSERT_EQ(titulos().recordCount(), 1) << chave;
        uitest::ScriptedModalRunner janela;
        janela.then([&](QDialog &) { passo(editor()); });
        lista->B_AlteraClick();
    }
    static void digita(QLineEdit *e, const QString &texto)
    {
        e->setText(texto);
        // setText changes only the widget, and commit passes the text on through the link to its
        // data. An edit without a link just keeps the text.
        if (auto *l = platform::ui::DataLink::of(e))
            l->commit();
    }
    static QString pasta()
    {
        const QString p = QDir::tempPath() + QStringLiteral("/payables");
        QDir().mkpath(p);
        return p;
    }
    QString retrato()
    {
        // Gives each attachment as id, description, file name and hash of its bytes, so a change
        // to any of them shows. The inner COALESCE keeps a row without a file, since joining a
        // null would make the whole entry null and string_agg would skip it. The outer one turns
        // the null of an empty table into an empty text.
        return guardado(QStringLiteral("SELECT COALESCE(string_agg(id_titulo_pagar_anexos || ':' || descricao || ':'"
                                       " || nome_arquivo || ':' || md5(COALESCE(arquivo, '')), ',' ORDER BY 1), '')"
                                       "  FROM xarvo_fin.titulo_pagar_anexos"))
            .toString();
    }
};

TEST_F(AnexoTela, a_file_is_stored_read_back_and_opened_byte_for_byte)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QByteArray bytes;
    // Runs through the 256 byte values eleven times and 184 bytes further. Zero bytes and bytes
    // above 127 are among them, so a content cut at a zero or converted as text would not compare
    // equal.
    for (int i = 0; i < 3000; ++i)
        bytes.append(char(i % 256));
    const QString caminho = pasta.filePath(QStringLiteral("recibo de frete.bin"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    entra("comprador");
    // Declared outside the step because the copy is examined after the editor has closed.
    QUrl aberto;
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        e.PageControl1->setCurrentWidget(e.tabAnexos);
        EXPECT_TRUE(e.B_AdicionaAnexos->isEnabled());
        // The title has no attachment yet, so there is nothing to modify. The button becomes
        // enabled once the first one is saved, which is checked further down.
        EXPECT_FALSE(e.B_ModificaAnexos->isEnabled());
        auto &editorAnexos = e.F_Titulo_Pagar_Detalhe_Anexos();
        // Takes the place of the file choice, so that clicking B_Anexo gets this path without a
        // file window to answer.
        editorAnexos.escolheArquivo = [&](QWidget *) { return caminho; };
        uitest::ScriptedModalRunner janela;
        janela.then([&](QDialog &) {
            editorAnexos.B_Anexo->click();
            // Only the name is taken over from the chosen path, without the temporary folder.
            EXPECT_EQ(editorAnexos.DBEdit1->text(), QStringLiteral("recibo de frete.bin"));
            digita(editorAnexos.DBEdit2, QStringLiteral("Recibo do frete"));
            QDir().mkpath(QDir::tempPath() + QStringLiteral("/payables"));
            EXPECT_TRUE(editorAnexos.grab().toImage().save(QDir::tempPath() + QStringLiteral("/payables/titulo_pagar_anexo.png")));
            editorAnexos.B_Grava->click();
        });
        e.B_AdicionaAnexos->click();
        ASSERT_EQ(e.Q_TituloPagarAnexos().recordCount(), 1);
        EXPECT_TRUE(e.B_ModificaAnexos->isEnabled());
        EXPECT_TRUE(e.grab().toImage().save(QDir::tempPath() + QStringLiteral("/payables/titulo_pagar_anexos.png")));
        // Stands in for the desktop: it keeps the URL and reports success, so no program is
        // started.
        e.abridorAnexos = [&](const QUrl &url) {
            aberto = url;
            return true;
        };
        e.abreAnexoAtual();

        // Changing only the description keeps the stored file.
        uitest::ScriptedModalRunner outra;
        // No file is chosen this time. The comparison of the bytes after the editor closes shows
        // that saving the description left the content alone.
        outra.then([&](QDialog &) {
            digita(editorAnexos.DBEdit2, QStringLiteral("Recibo do frete de novembro"));
            editorAnexos.B_Grava->click();
        });
        e.B_ModificaAnexos->click();
        e.close();
    });
    const QVariant id = guardado(QStringLiteral("SELECT id_titulo_pagar_anexos FROM xarvo_fin.titulo_pagar_anexos"
                                                " WHERE sequencial_titulo_pagar = 4001"));
    // Reads through a new session, so what is compared is what the database holds and not what the
    // editor has in memory.
    auto s = platform::db::Session::open(s_db->dsn());
    const auto lido = payables::leAnexo(*s, id);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->nome, QStringLiteral("recibo de frete.bin"));
    EXPECT_EQ(lido->conteudo, bytes);
    EXPECT_EQ(guardado(QStringLiteral("SELECT descricao FROM xarvo_fin.titulo_pagar_anexos WHERE sequencial_titulo_pagar = 4001"))
                  .toString(),
              QStringLiteral("Recibo do frete de novembro"));

    // The copy that was opened: a file URL of a private, uniquely named temporary file.
    ASSERT_TRUE(aberto.isLocalFile());
    const QFileInfo copia(aberto.toLocalFile());
    EXPECT_EQ(copia.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    // The ending is kept, since the desktop goes by it to pick a program, while the rest of the
    // name differs from the stored one.
    EXPECT_TRUE(copia.fileName().endsWith(QLatin1String(".bin")));
    EXPECT_NE(copia.fileName(), QStringLiteral("recibo de frete.bin"));
    // Masks the read bits of group and others and expects none of them: a file with mode 0600
    // passes and one with 0644 does not.
    EXPECT_EQ(copia.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    QFile f(copia.absoluteFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    f.close();
    // A second opening writes another copy; the first stays as it was.
    const QString segunda = payables::abreAnexo(*s, id, [](const QUrl &) { return true; });
    EXPECT_NE(segunda, copia.absoluteFilePath());
    // The copies stay on disk after the opening, so the test removes both itself.
    QFile::remove(segunda);
    QFile::remove(copia.absoluteFilePath());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Each case leaves out one of the two required parts and expects its own message, with the stored
// attachments the same before and after.
TEST_F(AnexoTela, an_attachment_without_file_or_description_is_refused)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("a.txt"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc");
    }
    struct Caso {
        const char *nome;
        bool escolhe;
        const char *descricao;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"no file", false, "Sem arquivo", "OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique."},
        {"no description", true, "",
         "OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique."},
    };
    entra("comprador");
    for (const auto &c : casos) {
        // Taken anew for each case, before the editor opens, to be compared after it has closed.
        const QString antes = retrato();
        abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
            e.PageControl1->setCurrentWidget(e.tabAnexos);
            auto &editorAnexos = e.F_Titulo_Pagar_Detalhe_Anexos();
            editorAnexos.escolheArquivo = [&](QWidget *) { return caminho; };
            uitest::ScriptedMessages caixas;
            // Ok answers the refusal. The No is there for a further question, which may or may not
            // come, as the checks below ask for at least one message and look only at the first.
            caixas.answer(platform::ui::mrOk).answer(platform::ui::mrNo);
            uitest::ScriptedModalRunner janela;
            janela.then([&](QDialog &d) {
                // In the case without a file the button is not clicked, so the path offered above
                // is never asked for.
                if (c.escolhe)
                    editorAnexos.B_Anexo->click();
                digita(editorAnexos.DBEdit2, QString::fromUtf8(c.descricao));
                editorAnexos.B_Grava->click();
                ASSERT_GE(caixas.shown().size(), 1u) << c.nome;
                EXPECT_EQ(caixas.shown()[0].text, QString::fromUtf8(c.mensagem)) << c.nome;
                d.close();
            });
            e.B_AdicionaAnexos->click();
            titulos().cancel();
            e.close();
        });
        EXPECT_EQ(retrato(), antes) << c.nome;
    }
}

// Writes the report to a PDF and reads its text back with the pdftotext program, which must be
// installed where the test runs. Only the text and its place on the line are checked, not the
// look.
TEST_F(AnexoTela, the_payment_history_prints_to_pdf)
{
    entra("aprovador");
    QString texto;
    abre(4005, [&](TF_Titulo_Pagar_Detalhe &e) {
        // An empty history would print nothing, so the step stops here.
        ASSERT_FALSE(e.Q_Baixa().isEmpty());
        const QString pdf = pasta() + QStringLiteral("/historico_pagamento.pdf");
        QString erro;
        ASSERT_TRUE(platform::report::ReportPainter::writePdf(
            payables::documentoHistoricoPagamento(titulos(), e.Q_Baixa(), e.resumoImpresso()), pdf, &erro))
            << erro.toStdString();
        // The layout option keeps texts printed side by side on the same line, which the pattern
        // for the settled amount relies on. The final dash sends the text to standard output.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(60000));
        texto = QString::fromUtf8(p.readAllStandardOutput());
        e.close();
    });
    for (const char *esperado : {"Histórico Pagamento", "FOLHA-11", "Transportes Boiadeiro Ltda", "(TED) 000451",
                                 "55001-2", "3344", "R$", "5.400,00", "Original", "Atualizado", "Liquidado",
                                 "Em Aberto", "Emissão :"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // Ties the amount to its caption: "Liquidado" followed by spaces and 5.400,00 matches, while
    // the same amount beside another caption does not. The dot is escaped because it would
    // otherwise match any character.
    const QRegularExpression liquidado(QStringLiteral("Liquidado +5\\.400,00"));
    EXPECT_TRUE(liquidado.match(texto).hasMatch()) << texto.toStdString();
    // A title without payments is not printed.
    abre(4001, [&](TF_Titulo_Pagar_Detalhe &e) {
        uitest::ScriptedMessages caixas;
        caixas.answer(platform::ui::mrOk);
        // The handler is called directly, so the refusal is tested whether or not the button is
        // enabled for such a title.
        e.b_imprimirClick();
        ASSERT_EQ(caixas.shown().size(), 1u);
        EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Não há Dados para Imprimir! "));
        e.close();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

} // namespace
