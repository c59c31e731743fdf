// The serial port read on its own thread, through a pseudo-terminal: codes
// written in pieces or several at once arrive one packet each, without the
// CR LF, on the owner's thread.
#include "platform/serial/leitorserial.h"

#include "pseudoterminal.h"

#include <QThread>

#include <gtest/gtest.h>

using platform::serial::Configuracao;
using platform::serial::LeitorSerial;

namespace {

struct Recebidos {
    QStringList pacotes;
    bool outraThread = false;
};

void escuta(LeitorSerial &leitor, Recebidos &r)
{
    QObject::connect(&leitor, &LeitorSerial::pacote, &leitor, [&r](const QString &p) {
        r.pacotes << p;
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            r.outraThread = true;
    });
}

TEST(LeitorSerial, PacotesInteirosEmPedacosEJuntos)
{
    serialtest::Pty pty;
    ASSERT_TRUE(pty.aberto());
    LeitorSerial leitor;
    Configuracao c;
    c.porta = pty.caminho();
    leitor.setConfiguracao(c); // the defaults: 9600 8N1, hardware flow, DTR off
    bool lampada = false;
    QObject::connect(&leitor, &LeitorSerial::conexao, &leitor, [&](bool l) { lampada = l; });
    QString erro;
    ASSERT_TRUE(leitor.abre(&erro)) << erro.toStdString();
    EXPECT_TRUE(leitor.conectado());
    EXPECT_TRUE(lampada);

    Recebidos r;
    escuta(leitor, r);
    const QByteArray codigo = "34194992000001234561090000012345678123412340";
    // In pieces, the end split between two writes.
    ASSERT_TRUE(pty.escreve(codigo.left(10)));
    QThread::msleep(30);
    ASSERT_TRUE(pty.escreve(codigo.mid(10, 20)));
    QThread::msleep(30);
    ASSERT_TRUE(pty.escreve(codigo.mid(30) + "\r"));
    QThread::msleep(30);
    ASSERT_TRUE(pty.escreve("\n"));
    ASSERT_TRUE(serialtest::espera([&] { return r.pacotes.size() == 1; }));
    EXPECT_EQ(r.pacotes[0], QString::fromLatin1(codigo));

    // Two codes at once, the second with blanks the reader leaves alone.
    ASSERT_TRUE(pty.escreve("111\r\n  222 \r\n33"));
    ASSERT_TRUE(serialtest::espera([&] { return r.pacotes.size() == 3; }));
    EXPECT_EQ(r.pacotes[1], QStringLiteral("111"));
    EXPECT_EQ(r.pacotes[2], QStringLiteral("  222 "));
    EXPECT_FALSE(r.outraThread);

    leitor.fecha();
    EXPECT_FALSE(leitor.conectado());
    EXPECT_FALSE(lampada);
    // A setting the line refuses (a pseudo-terminal has no parity) is a
    // failure to open, with its reason; the port stays closed.
    c.paridade = QSerialPort::EvenParity;
    leitor.setConfiguracao(c);
    EXPECT_FALSE(leitor.abre(&erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("paridade"))) << erro.toStdString();
    EXPECT_FALSE(leitor.conectado());
    // Open again with another speed and no flow control.
    c.paridade = QSerialPort::NoParity;
    c.velocidade = 19200;
    c.fluxo = QSerialPort::NoFlowControl;
    leitor.setConfiguracao(c);
    ASSERT_TRUE(leitor.abre(&erro)) << erro.toStdString();
    ASSERT_TRUE(pty.escreve("33\r\n"));
    ASSERT_TRUE(serialtest::espera([&] { return r.pacotes.size() == 4; }));
    EXPECT_EQ(r.pacotes[3], QStringLiteral("33")); // the piece left before closing is gone
}

TEST(LeitorSerial, InicioDoPacote)
{
    serialtest::Pty pty;
    ASSERT_TRUE(pty.aberto());
    LeitorSerial leitor;
    Configuracao c;
    c.porta = pty.caminho();
    leitor.setConfiguracao(c);
    leitor.setInicioPacote("\x02");
    leitor.setFimPacote("\x03");
    ASSERT_TRUE(leitor.abre());
    Recebidos r;
    escuta(leitor, r);
    ASSERT_TRUE(pty.escreve("lixo\x02"
                            "ABC\x03\x02"));
    ASSERT_TRUE(pty.escreve("DE\x03"));
    ASSERT_TRUE(serialtest::espera([&] { return r.pacotes.size() == 2; }));
    EXPECT_EQ(r.pacotes, (QStringList{QStringLiteral("ABC"), QStringLiteral("DE")}));
}

TEST(LeitorSerial, PortaQueNaoAbre)
{
    LeitorSerial leitor;
    Configuracao c;
    c.porta = QStringLiteral("/dev/nao-existe-leitor");
    leitor.setConfiguracao(c);
    QString erro;
    EXPECT_FALSE(leitor.abre(&erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_FALSE(leitor.conectado());
}

} // namespace
