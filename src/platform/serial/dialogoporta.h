#pragma once

// The set-up dialog of a serial port: port, speed, data bits, stop bits,
// parity and flow control.

#include "leitorserial.h"

#include <QDialog>

class QComboBox;

namespace platform::serial {

class DialogoPorta : public QDialog {
    Q_OBJECT
public:
    explicit DialogoPorta(const Configuracao &c, QWidget *parent = nullptr);
    Configuracao configuracao() const;

    QComboBox *porta, *velocidade, *bitsDados, *bitsParada, *paridade, *fluxo;

private:
    Configuracao m_base;
};

} // namespace platform::serial
