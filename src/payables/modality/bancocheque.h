#pragma once

// The print positions of a bank's cheque: the form with the drawing of a
// cheque whose parts are buttons, and the dialog that edits the line and
// column of one part.

#include "framework/tf_single_form5.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QToolButton;

namespace platform::db {
class Query;
}
namespace framework {
class TNumEdit;
}

namespace modalidade {

// One part of the cheque: its button, its dialog and the two columns of the
// bank row that keep its line and column.
struct ParteCheque {
    const char *botao;   // button objectName
    const char *texto;   // button text
    const char *dialogo; // dialog objectName
    const char *titulo;  // dialog caption
    const char *linha;
    const char *coluna;
};

const std::array<ParteCheque, 6> &partesCheque();

// Line and column of one part of the cheque, bound to the bank row. Neither
// button undoes a typed value.
class TCF_BancoDetalheChequeValores : public QDialog {
    Q_OBJECT
public:
    TCF_BancoDetalheChequeValores(platform::db::Query &banco, const ParteCheque &parte, QWidget *parent = nullptr);

    framework::TNumEdit *SpinEdit1 = nullptr; // line
    framework::TNumEdit *SpinEdit2 = nullptr; // column
    QToolButton *B_Ok = nullptr;
    QToolButton *B_Cancela = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

class TF_BancoDetalheCheque : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    TF_BancoDetalheCheque(platform::db::Query &banco, QWidget *parent = nullptr);

    QLineEdit *DBEdit1 = nullptr; // lines
    QLineEdit *DBEdit2 = nullptr; // width
    // The buttons of the drawing, in the order of partesCheque().
    std::array<QToolButton *, 6> botoes{};

    // Opens the dialog of the part at index.
    void ParteClick(std::size_t indice);

protected:
    void B_SairClick() override;

private:
    platform::db::Query &m_banco;
};

} // namespace modalidade
