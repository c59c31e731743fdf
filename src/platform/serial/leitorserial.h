#pragma once

// A serial port read on a thread of its own and cut into packets: bytes are
// gathered until the stop string (the start string, when there is one,
// marks where a packet begins); each packet, without its framing, reaches
// the owner's thread through the `pacote` signal.

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

class QThread;

namespace platform::serial {

struct Configuracao {
    QString porta = QStringLiteral("COM2");
    qint32 velocidade = 9600;
    QSerialPort::DataBits bitsDados = QSerialPort::Data8;
    QSerialPort::StopBits bitsParada = QSerialPort::OneStop;
    QSerialPort::Parity paridade = QSerialPort::NoParity;
    QSerialPort::FlowControl fluxo = QSerialPort::HardwareControl;
    bool dtr = false; // data terminal ready when open
};

class PortaTrabalho;

class LeitorSerial : public QObject {
    Q_OBJECT
public:
    explicit LeitorSerial(QObject *parent = nullptr);
    ~LeitorSerial() override;

    void setConfiguracao(const Configuracao &c) { m_config = c; }
    const Configuracao &configuracao() const { return m_config; }
    void setInicioPacote(const QByteArray &inicio) { m_inicio = inicio; }
    void setFimPacote(const QByteArray &fim) { m_fim = fim; }

    // Opens the port with the configuration; false with the reason when the
    // port cannot be opened or set up. The modem lines are set as asked
    // when the port allows it.
    bool abre(QString *erro = nullptr);
    void fecha();
    bool conectado() const { return m_conectado; }

signals:
    void pacote(const QString &texto);
    void conexao(bool ligado);

private:
    void mudaConexao(bool ligado);

    Configuracao m_config;
    QByteArray m_inicio;
    QByteArray m_fim = QByteArrayLiteral("\r\n");
    QThread *m_thread;
    PortaTrabalho *m_trabalho;
    bool m_conectado = false;
};

} // namespace platform::serial
