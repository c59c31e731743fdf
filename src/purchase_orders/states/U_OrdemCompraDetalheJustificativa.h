#pragma once

#include "tfilter5.h"

class QComboBox;
class QLabel;

namespace platform::db {
class Session;
}

namespace purchase_orders {

// "Justificativa": why a lot's unit price was changed, chosen from the
// reasons of price changes and written on the lot price at once by "&OK".
// "&Cancela" ends with Cancel and writes nothing.
class TF_OrdemCompraDetalheJustificativa : public framework::TFilter5 {
    Q_OBJECT
public:
    TF_OrdemCompraDetalheJustificativa(QWidget *parent, double idLoteAbatePreco);

    QLabel *Label1 = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void SpeedButton2Click() override;

private:
    // Reads the reasons again (FormShow).
    void FormShow();

    double m_loteAbatePreco;
};

// Keeps the reason on the lot price (its own statement, committed).
void gravaMotivoReclassificacao(platform::db::Session &session, double idLoteAbatePreco, int idMotivo);

} // namespace purchase_orders
