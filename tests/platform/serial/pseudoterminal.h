#pragma once

// A pseudo-terminal pair in raw mode for serial-port tests: the port under
// test opens the slave side by its path, the test writes to the master.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QString>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <functional>

namespace serialtest {

class Pty {
public:
    Pty()
    {
        char nome[128] = {};
        if (openpty(&m_mestre, &m_escravo, nome, nullptr, nullptr) != 0)
            return;
        termios t{};
        tcgetattr(m_escravo, &t);
        cfmakeraw(&t);
        tcsetattr(m_escravo, TCSANOW, &t);
        m_caminho = QString::fromLocal8Bit(nome);
    }
    ~Pty()
    {
        if (m_mestre >= 0)
            ::close(m_mestre);
        if (m_escravo >= 0)
            ::close(m_escravo);
    }
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    bool aberto() const { return !m_caminho.isEmpty(); }
    const QString &caminho() const { return m_caminho; }
    bool escreve(const QByteArray &dados) const
    {
        return ::write(m_mestre, dados.constData(), size_t(dados.size())) == dados.size();
    }

private:
    int m_mestre = -1;
    int m_escravo = -1;
    QString m_caminho;
};

// Processes events until `pronto` holds or a generous time has passed
// (the machine may be loaded); returns whether it held.
inline bool espera(const std::function<bool()> &pronto, int ms = 20000)
{
    QDeadlineTimer prazo(ms);
    while (!pronto()) {
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace serialtest
