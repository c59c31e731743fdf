// The modality editor's serial bar-code reader through a pseudo-terminal:
// the workstation's parameter row points the port at the terminal, a code
// written to it lands in the bar-code edit of the row's bank and kind, and
// once confirmed gives the row a typed code gives.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "folhas.h"
#include "leitorcodigo.h"
#include "modalidadesql.h"
#include "titulofixture.h"

#include "framework/globalroutines.h"
#include "framework/workstation.h"

#include "platform/ui/exithandler.h"
#include "platform/ui/modalresult.h"

#include "pseudoterminal.h"
#include "scriptedmessages.h"
#include "scriptedmodalrunner.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using modalidade::TF_Titulo_Pagar_Detalhe_Modalidade;
using platform::db::Query;

namespace {

// Opens the modality editor on rows of title 4001. SetUp leaves the workstation without a reader,
// so a test that wants one calls parametro before abre.
class LeitorEditor : public TituloTest<LeitorEditor> {
public:
    static constexpr const char *DatabaseName = "payables_leitor_editor";

protected:
    void SetUp() override
    {
        entra("aprovador");
        lista->carregaTitulo(4001);
        Query &q = modalidades();
        // The query is configured first, then given its title, and only then opened, because open
        // runs the statement with the parameter it has at that moment.
        modalidade::configuraQueryModalidade(q);
        q.setParam(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), 4001);
        q.open();
        editorModalidade = new TF_Titulo_Pagar_Detalhe_Modalidade(*lista, &editor());
        guardado(QStringLiteral("DELETE FROM xarvo_pcp.parametro_balanca"));
    }

    Query &modalidades() { return editor().Q_Titulo_Modalidade(); }
    // Trimmed, so a value padded with blanks compares by its text and a blank one counts as empty.
    QString campo(const char *nome) { return modalidades().fieldByName(QLatin1String(nome)).asString().trimmed(); }

    // The reader of this workstation on `porta`.
    void parametro(const QString &porta)
    {
        // Has to run before abre, since the tests expect the port to be connected as soon as the
        // window is up. The station name is stored in upper case. Name and port are filled in by
        // one arg call, so a percent sign in the first is not taken for the marker of the second.
        guardado(QStringLiteral("INSERT INTO xarvo_pcp.parametro_balanca (codigo_empresa, estacao, porta_leitor,"
                                " bits_segundos_leitor, bits_dados_leitor, bits_parada_leitor, paridade_leitor,"
                                " controle_fluxo_leitor) VALUES (%1, '%2', '%3', 9600, 8, 1, 'Nenhum', 'Nenhum')"
                                " RETURNING 1")
                     .arg(framework::RetornaEmpresa())
                     .arg(framework::RetornaNomeComputador().toUpper(), porta));
    }

    void abre(int id, const std::function<void(TF_Titulo_Pagar_Detalhe_Modalidade &)> &olha)
    {
        // AlteraRegistro works on the query's current row, so the query is moved to it first.
        ASSERT_TRUE(modalidades().locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), id)) << id;
        uitest::ScriptedModalRunner janela;
        // The handler is queued before AlteraRegistro, which returns only after the window closes,
        // so olha runs inside that call. An ASSERT that fails in olha leaves only olha, and the
        // cleanup after it still runs.
        janela.then([&](QDialog &) {
            olha(*editorModalidade);
            // Pending changes are dropped before the window closes, so the next abre starts from
            // the stored row.
            if (modalidades().state() != Query::State::Browse)
                modalidades().cancel();
            if (editorModalidade->isVisible())
                editorModalidade->close();
        });
        editorModalidade->AlteraRegistro(modalidades());
        // Without this check a window that did not open would leave olha unrun and the test would
        // pass having checked nothing.
        EXPECT_TRUE(janela.allRun());
    }

    TF_Titulo_Pagar_Detalhe_Modalidade *editorModalidade = nullptr;
};

const QByteArray kBoleto = "34194992000001234561090000012345678123412340";
// Positions 5 to 15 of this bill code, 00001234567, are the amount 12345.67 expected in the
// Santander case.
const QByteArray kConta = "82620000123456700012027031512345678901234567";

TEST_F(LeitorEditor, CodigoLidoVaiParaOCampoDoBancoEDaForma)
{
    serialtest::Pty pty;
    ASSERT_TRUE(pty.aberto());
    parametro(pty.caminho());

    // Banco do Brasil, a slip of another bank: the slip sheet's edit.
    uitest::ScriptedMessages caixas;
    QStringList lido, digitado;
    // The same slip goes in twice, first by the reader and then typed. Both rounds start from the
    // stored row, because abre cancels what the first one changed.
    for (bool peloLeitor : {true, false}) {
        abre(13, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            ASSERT_TRUE(e.ComPortLeitor->conectado());
            EXPECT_EQ(e.findChild<QLabel *>(QStringLiteral("lblLeitorBB"))->text(), QStringLiteral("Leitor CodBar ativado"));
            auto *edit = e.findChild<QLineEdit *>(QStringLiteral("edtCodBarBB"));
            ASSERT_NE(edit, nullptr);
            if (peloLeitor) {
                // The code arrives in two writes, with blanks around it. The first twenty digits
                // must be held until the line end comes: the wait stops at the first text in the
                // edit, and a partial code would fail the comparison.
                ASSERT_TRUE(pty.escreve("  " + kBoleto.left(20)));
                ASSERT_TRUE(pty.escreve(kBoleto.mid(20) + " \r\n"));
                ASSERT_TRUE(serialtest::espera([&] { return !edit->text().isEmpty(); }));
                EXPECT_EQ(edit->text(), QString::fromLatin1(kBoleto)); // trimmed, not yet split
                EXPECT_TRUE(campo("CARTEIRA").isEmpty());
            } else {
                edit->setText(QString::fromLatin1(kBoleto));
            }
            // The user confirms by leaving the edit.
            platform::ui::ExitHandler::of(edit)->run();
            // Each round collects its fields in the same order, so the two lists can be compared
            // as a whole.
            QStringList &r = peloLeitor ? lido : digitado;
            for (const char *c : {"CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BOLETO", "CODIGO_BANCO", "CARTEIRA",
                                  "NOSSO_NUMERO", "CAMPO_LIVRE", "VALOR_DOCUMENTO", "FATOR_VENCIMENTO"})
                r << campo(c);
        });
    }
    EXPECT_EQ(lido, digitado);
    // Two lists of empty fields would also be equal, so one value is checked by itself. Index 3 is
    // CARTEIRA, and 109 is what the code holds at positions 20 to 22.
    EXPECT_EQ(lido.value(3), QStringLiteral("109"));

    // Santander kind "11": the bill sheet's code, parsed when left.
    abre(18, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        auto *edit = e.findChild<QLineEdit *>(QStringLiteral("edtCodBarraSantanderCtaTriComCodigoBarra"));
        ASSERT_NE(edit, nullptr);
        // Emptied first, so that a code already stored in the row cannot satisfy the wait.
        edit->clear();
        ASSERT_TRUE(pty.escreve(kConta + "\r\n"));
        ASSERT_TRUE(serialtest::espera([&] { return edit->text() == QString::fromLatin1(kConta); }));
        // Two codes in a row: the second replaces the first.
        ASSERT_TRUE(pty.escreve(kConta.left(43) + "8\r\n"));
        // The second code differs from the first only in its last digit, 8 instead of 7. Had it
        // been appended, the text would also end in 8, but the edit is set anew before it is
        // parsed.
        ASSERT_TRUE(serialtest::espera([&] { return edit->text().endsWith(QLatin1Char('8')); }));
        edit->setText(QString::fromLatin1(kConta));
        platform::ui::ExitHandler::of(edit)->run();
        EXPECT_DOUBLE_EQ(modalidades().fieldByName(QStringLiteral("VALOR")).asDouble(), 12345.67);
    });
    EXPECT_TRUE(caixas.shown().empty());
}

TEST_F(LeitorEditor, DialogoDaPorta)
{
    serialtest::Pty pty;
    ASSERT_TRUE(pty.aberto());
    parametro(pty.caminho());
    abre(13, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        ASSERT_TRUE(e.ComPortLeitor->conectado());
        // The port dialog opens on top of the editor's own modal window, so it gets a runner of
        // its own, queued before the click that does not return until the dialog is accepted.
        uitest::ScriptedModalRunner dialogo;
        dialogo.then([&](QDialog &d) {
            auto *velocidade = d.findChild<QComboBox *>(QStringLiteral("cbVelocidade"));
            ASSERT_NE(velocidade, nullptr);
            EXPECT_EQ(velocidade->currentText(), QStringLiteral("9600"));
            velocidade->setCurrentText(QStringLiteral("19200"));
            d.accept();
        });
        e.B_Leitor->click();
        EXPECT_TRUE(dialogo.allRun());
        // The new speed applies to the port, which is open again and reads.
        EXPECT_EQ(e.ComPortLeitor->configuracao().velocidade, 19200);
        EXPECT_TRUE(e.ComPortLeitor->conectado());
        auto *edit = e.findChild<QLineEdit *>(QStringLiteral("edtCodBarBB"));
        // A code sent after the change shows that the port really reads again and is not merely
        // reported as open.
        ASSERT_TRUE(pty.escreve(kBoleto + "\r\n"));
        ASSERT_TRUE(serialtest::espera([&] { return edit->text() == QString::fromLatin1(kBoleto); }));
    });
    // Not written to the parameter row.
    EXPECT_EQ(guardado(QStringLiteral("SELECT bits_segundos_leitor FROM xarvo_pcp.parametro_balanca")).toInt(), 9600);
}

TEST_F(LeitorEditor, SemParametroOuPortaRuim)
{
    // No row for the workstation: the reader stays off, without a message.
    {
        // The inner block ends this message script before the second one below starts.
        uitest::ScriptedMessages caixas;
        abre(13, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
            EXPECT_FALSE(e.ComPortLeitor->conectado());
            EXPECT_EQ(e.findChild<QLabel *>(QStringLiteral("lblLeitorBB"))->text(),
                      QStringLiteral("Leitor CodBar desativado"));
        });
        EXPECT_TRUE(caixas.shown().empty());
    }
    // A port that does not open: the message, and the editor goes on.
    parametro(QStringLiteral("/dev/semleitor"));
    uitest::ScriptedMessages caixas;
    // The message comes up while the window is being opened, so its answer is queued before abre.
    caixas.answer(platform::ui::mrOk);
    abre(13, [&](TF_Titulo_Pagar_Detalhe_Modalidade &e) {
        EXPECT_FALSE(e.ComPortLeitor->conectado());
    });
    ASSERT_EQ(caixas.shown().size(), 1u);
    EXPECT_TRUE(caixas.shown()[0].text.startsWith(QStringLiteral("Problemas ao abrir conexão com o leitor de CodBar!")));
}

TEST(ConfiguraLeitor, ValoresDoParametro)
{
    using platform::serial::Configuracao;
    // The defaults matter beyond this check: they are the starting point for the conversions
    // below, where a speed or data size that is not accepted ends up as 9600 or eight bits.
    const Configuracao padrao;
    EXPECT_EQ(padrao.porta, QStringLiteral("COM2"));
    EXPECT_EQ(padrao.velocidade, 9600);
    EXPECT_EQ(padrao.bitsDados, QSerialPort::Data8);
    EXPECT_EQ(padrao.bitsParada, QSerialPort::OneStop);
    EXPECT_EQ(padrao.paridade, QSerialPort::NoParity);
    const struct
    {
        // These five are the raw parameter values, and the members after them are the settings
        // expected from them.
        QVariant baud, dados, parada, paridade, fluxo;
        qint32 velocidade;
        QSerialPort::DataBits bits;
        QSerialPort::StopBits stop;
        QSerialPort::Parity par;
        QSerialPort::FlowControl flow;
    } casos[] = {
        {4800, 7, 1, "Par", "Software", 4800, QSerialPort::Data7, QSerialPort::OneStop, QSerialPort::EvenParity,
         QSerialPort::SoftwareControl},
        {115200, 9, 2, "Ímpar", "Nenhum", 9600, QSerialPort::Data8, QSerialPort::TwoStop, QSerialPort::OddParity,
         QSerialPort::NoFlowControl},
        {38400, 5, 1.5, "Marca", "Hardware", 38400, QSerialPort::Data5, QSerialPort::OneAndHalfStop,
         QSerialPort::MarkParity, QSerialPort::HardwareControl},
        {QVariant(), QVariant(), 3, "nenhuma", "outro", 9600, QSerialPort::Data8, QSerialPort::TwoStop,
         QSerialPort::SpaceParity, QSerialPort::HardwareControl},
    };
    // No case is refused, odd values are mapped instead: speed 115200 gives 9600, nine data bits
    // give eight, three stop bits give two, and the unlisted texts "nenhuma" and "outro" give
    // space parity and hardware control.
    for (const auto &c : casos) {
        const Configuracao r = modalidade::ConfiguraLeitor(padrao, {QStringLiteral("COM1"), c.baud, c.dados, c.parada,
                                                                    c.paridade, c.fluxo});
        EXPECT_EQ(r.porta, QStringLiteral("COM1"));
        EXPECT_EQ(r.velocidade, c.velocidade);
        EXPECT_EQ(r.bitsDados, c.bits);
        EXPECT_EQ(r.bitsParada, c.stop);
        EXPECT_EQ(r.paridade, c.par);
        EXPECT_EQ(r.fluxo, c.flow);
    }
}

} // namespace
