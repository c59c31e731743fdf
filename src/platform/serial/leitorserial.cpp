/*
 * Reads a serial port on a separate thread and cuts the byte stream into text packets.
 * LeitorSerial stays on its owner's thread and hands opening and closing to the worker through
 * blocking calls, so these must not be made from the reading thread, where they would deadlock.
 * Packets and a lost connection travel back as queued signals. The configuration and the framing
 * strings are taken at abre(), so later changes apply from the next opening.
 */
#include "leitorserial.h"

#include <QThread>

namespace platform::serial {

// Lives on the reading thread and owns the port.
class PortaTrabalho : public QObject {
    Q_OBJECT
public:
    QSerialPort *porta = nullptr;
    QByteArray inicio, fim, buffer;

    bool abre(const platform::serial::Configuracao &c, const QByteArray &ini, const QByteArray &f,
                          QString *erro)
    {
        fecha();
        inicio = ini;
        // Without a start string, an empty stop string would match at position 0 again and again
        // and the loop in le() would not end, so CR LF replaces it.
        fim = f.isEmpty() ? QByteArrayLiteral("\r\n") : f;
        buffer.clear();
        porta = new QSerialPort(this);
        connect(porta, &QSerialPort::readyRead, this, &PortaTrabalho::le);
        connect(porta, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
            // The port is closed here but not deleted, since this runs inside one of its own
            // signals; fecha() deletes it later. Testing isOpen() keeps the loss from being
            // reported twice.
            if (e == QSerialPort::ResourceError && porta && porta->isOpen()) {
                porta->close();
                emit conexao(false);
            }
        });
        porta->setPortName(c.porta);
        auto falha = [&](const QString &o) {
            // The reason is read before the port is deleted, because errorString() belongs to it.
            if (erro)
                *erro = o + QStringLiteral(": ") + porta->errorString();
            delete porta;
            porta = nullptr;
            return false;
        };
        if (!porta->open(QIODevice::ReadWrite))
            return falha(QStringLiteral("abrir ") + c.porta);
        if (!porta->setBaudRate(c.velocidade))
            return falha(QStringLiteral("velocidade"));
        if (!porta->setDataBits(c.bitsDados))
            return falha(QStringLiteral("bits de dados"));
        if (!porta->setParity(c.paridade))
            return falha(QStringLiteral("paridade"));
        if (!porta->setStopBits(c.bitsParada))
            return falha(QStringLiteral("bits de parada"));
        // Flow control and the modem lines are best effort: a port without
        // them (or a pseudo-terminal) still reads.
        porta->setFlowControl(c.fluxo);
        porta->setDataTerminalReady(c.dtr);
        porta->clearError();
        return true;
    }

    void fecha()
    {
        if (!porta)
            return;
        porta->close();
        delete porta;
        porta = nullptr;
    }

signals:
    void pacote(const QString &texto);
    // The port was lost while open (a device pulled out).
    void conexao(bool ligado);

private:
    void le()
    {
        buffer += porta->readAll();
        for (;;) {
            if (!inicio.isEmpty()) {
                const int i = buffer.indexOf(inicio);
                if (i < 0) {
                    // Keep what could be the beginning of a start string.
                    buffer = buffer.right(inicio.size() - 1);
                    return;
                }
                // With start "<<" and stop ">>", the bytes "xx<<12>>y" lose their first four, give
                // the packet "12" and leave "y" for the next round.
                buffer.remove(0, i + inicio.size());
            }
            const int f = buffer.indexOf(fim);
            if (f < 0) {
                // The start string goes back in front, so the next read finds it again; without it
                // the partial packet would be dropped as noise.
                if (!inicio.isEmpty())
                    buffer.prepend(inicio);
                return;
            }
            const QByteArray p = buffer.left(f);
            buffer.remove(0, f + fim.size());
            emit pacote(QString::fromLatin1(p));
        }
    }
};

LeitorSerial::LeitorSerial(QObject *parent)
    : QObject(parent), m_thread(new QThread), m_trabalho(new PortaTrabalho)
{
    m_trabalho->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_trabalho, &QObject::deleteLater);
    connect(m_trabalho, &PortaTrabalho::pacote, this, &LeitorSerial::pacote, Qt::QueuedConnection);
    connect(m_trabalho, &PortaTrabalho::conexao, this, &LeitorSerial::mudaConexao, Qt::QueuedConnection);
    m_thread->setObjectName(QStringLiteral("LeitorSerial"));
    m_thread->start();
}

LeitorSerial::~LeitorSerial()
{
    // The port is closed on the thread that owns it, while its event loop still runs; the finished
    // signal then deletes the worker.
    QMetaObject::invokeMethod(m_trabalho, &PortaTrabalho::fecha, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

bool LeitorSerial::abre(QString *erro)
{
    bool ok = false;
    QString motivo;
    const Configuracao c = m_config;
    const QByteArray inicio = m_inicio, fim = m_fim;
    // Capturing locals by reference works because the call blocks until the worker has finished.
    QMetaObject::invokeMethod(
        m_trabalho, [&] { ok = m_trabalho->abre(c, inicio, fim, &motivo); }, Qt::BlockingQueuedConnection);
    if (erro)
        *erro = motivo;
    if (ok)
        mudaConexao(true);
    return ok;
}

void LeitorSerial::fecha()
{
    QMetaObject::invokeMethod(m_trabalho, &PortaTrabalho::fecha, Qt::BlockingQueuedConnection);
    mudaConexao(false);
}

void LeitorSerial::mudaConexao(bool ligado)
{
    if (ligado == m_conectado)
        return;
    m_conectado = ligado;
    emit conexao(ligado);
}

} // namespace platform::serial

#include "leitorserial.moc"
