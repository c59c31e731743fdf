/*
 * Edits a serial port configuration in a form and hands the result back as a value. The
 * constructor fills the boxes from the given configuration, with the real value attached to each
 * fixed choice as item data, and configuracao() reads the boxes back over a copy of that
 * configuration. Accepting or rejecting only closes the dialog and writes nothing back, so the
 * caller has to check the outcome and then call configuracao().
 */
#include "dialogoporta.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSerialPortInfo>

namespace platform::serial {

namespace {

// Pairs textos and valores by index, so valores must be at least as long as textos. A current
// value that is not among them selects the first entry.
QComboBox *combo(QWidget *pai, const QString &nome, const QStringList &textos, const QVariantList &valores,
                 const QVariant &atual)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    for (int i = 0; i < textos.size(); ++i)
        c->addItem(textos[i], valores[i]);
    const int i = c->findData(atual);
    c->setCurrentIndex(i < 0 ? 0 : i);
    return c;
}

} // namespace

DialogoPorta::DialogoPorta(const Configuracao &c, QWidget *parent) : QDialog(parent), m_base(c)
{
    setObjectName(QStringLiteral("DialogoPorta"));
    setWindowTitle(QStringLiteral("Configuração da Porta Serial"));
    auto *f = new QFormLayout(this);
    porta = new QComboBox(this);
    porta->setObjectName(QStringLiteral("cbPorta"));
    // Editable, so a port that is not among those found now can still be shown or typed, such as a
    // configured COM2 whose adapter is unplugged.
    porta->setEditable(true);
    for (const QSerialPortInfo &i : QSerialPortInfo::availablePorts())
        porta->addItem(i.portName());
    porta->setCurrentText(c.porta);
    f->addRow(QStringLiteral("Porta"), porta);
    QStringList vt;
    QVariantList vv;
    for (int v : {1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200}) {
        vt << QString::number(v);
        vv << v;
    }
    velocidade = combo(this, QStringLiteral("cbVelocidade"), vt, vv, c.velocidade);
    f->addRow(QStringLiteral("Bits por segundo"), velocidade);
    bitsDados = combo(this, QStringLiteral("cbBitsDados"), {"5", "6", "7", "8"},
                      {QSerialPort::Data5, QSerialPort::Data6, QSerialPort::Data7, QSerialPort::Data8}, c.bitsDados);
    f->addRow(QStringLiteral("Bits de dados"), bitsDados);
    bitsParada = combo(this, QStringLiteral("cbBitsParada"), {"1", "1.5", "2"},
                       {QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop}, c.bitsParada);
    f->addRow(QStringLiteral("Bits de parada"), bitsParada);
    paridade = combo(this, QStringLiteral("cbParidade"), {"Nenhum", "Par", "Ímpar", "Marca", "Espaço"},
                     {QSerialPort::NoParity, QSerialPort::EvenParity, QSerialPort::OddParity, QSerialPort::MarkParity,
                      QSerialPort::SpaceParity},
                     c.paridade);
    f->addRow(QStringLiteral("Paridade"), paridade);
    fluxo = combo(this, QStringLiteral("cbFluxo"), {"Nenhum", "Hardware", "Software"},
                  {QSerialPort::NoFlowControl, QSerialPort::HardwareControl, QSerialPort::SoftwareControl}, c.fluxo);
    f->addRow(QStringLiteral("Controle de fluxo"), fluxo);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    f->addRow(botoes);
}

Configuracao DialogoPorta::configuracao() const
{
    // Starting from the copy keeps the fields the form does not show, such as dtr.
    Configuracao c = m_base;
    c.porta = porta->currentText().trimmed();
    c.velocidade = velocidade->currentData().toInt();
    c.bitsDados = QSerialPort::DataBits(bitsDados->currentData().toInt());
    // The item data holds the enum's number, so the shown text is not parsed: "1.5" gives
    // OneAndHalfStop.
    c.bitsParada = QSerialPort::StopBits(bitsParada->currentData().toInt());
    c.paridade = QSerialPort::Parity(paridade->currentData().toInt());
    c.fluxo = QSerialPort::FlowControl(fluxo->currentData().toInt());
    return c;
}

} // namespace platform::serial
