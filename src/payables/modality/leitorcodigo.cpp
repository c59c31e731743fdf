/*
 * Overlays a workstation's stored reader parameters on an existing serial configuration and
 * returns the changed copy.
 */
#include "leitorcodigo.h"

namespace modalidade {

platform::serial::Configuracao ConfiguraLeitor(platform::serial::Configuracao c, const ParametrosLeitor &p)
{
    if (!p.porta.isNull())
        c.porta = p.porta.toString().trimmed();
    const int baud = p.bitsSegundos.toInt();
    // A null or unreadable speed converts to 0, which matches no entry, so velocidade stays as
    // passed in.
    for (int v : {2400, 4800, 9600, 14400, 19200, 38400})
        if (baud == v)
            c.velocidade = v;
    const int dados = p.bitsDados.toInt();
    // The cast works because the QSerialPort::DataBits values equal the bit counts, 5 to 8.
    if (dados >= 5 && dados <= 8)
        c.bitsDados = QSerialPort::DataBits(dados);
    const double parada = p.bitsParada.toDouble();
    // Exact comparison is sound here, as 1.0 and 1.5 are both exact in binary.
    c.bitsParada = parada == 1.0   ? QSerialPort::OneStop
        : parada == 1.5            ? QSerialPort::OneAndHalfStop
                                   : QSerialPort::TwoStop;
    const QString paridade = p.paridade.toString().trimmed();
    // The match is exact in case and accent after trimming.
    c.paridade = paridade == u"Nenhum" ? QSerialPort::NoParity
        : paridade == u"Par"           ? QSerialPort::EvenParity
        : paridade == u"Ímpar"         ? QSerialPort::OddParity
        : paridade == u"Marca"         ? QSerialPort::MarkParity
                                       : QSerialPort::SpaceParity;
    const QString fluxo = p.controleFluxo.toString().trimmed();
    if (fluxo == u"Nenhum")
        c.fluxo = QSerialPort::NoFlowControl;
    else if (fluxo == u"Hardware")
        c.fluxo = QSerialPort::HardwareControl;
    else if (fluxo == u"Software")
        c.fluxo = QSerialPort::SoftwareControl;
    return c;
}

} // namespace modalidade
