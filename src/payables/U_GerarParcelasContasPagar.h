#pragma once

#include "parcelas.h"

#include "framework/tf_single_form.h"

class QButtonGroup;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace payables {

class TF_Titulo_Pagar_Detalhe;

// "Gerar Parcelas Contas Pagar": how many instalments of the title to
// create, how their due dates follow one another and whether they keep the
// title's origin or become forecasts. "&OK" writes them all or none.
class TF_GerarParcelasContasPagar : public framework::TF_Single_Form {
    Q_OBJECT
public:
    explicit TF_GerarParcelasContasPagar(TF_Titulo_Pagar_Detalhe &editor, QWidget *parent = nullptr);

    // Key of the last title created (0 when none).
    qint64 v_new_sequencial = 0;

    QLineEdit *Edit1 = nullptr;               // count
    QGroupBox *AdrockRadioGroup1 = nullptr;   // due-date rule
    QButtonGroup *regras = nullptr;
    QDateEdit *cxDateEdit1 = nullptr;         // base date
    QSpinBox *edtDiaFixo = nullptr;
    QLineEdit *Edit2 = nullptr;               // days between instalments
    QGroupBox *cxRadioGroup1 = nullptr;       // origin
    QButtonGroup *origens = nullptr;
    QFrame *Panel2 = nullptr;
    QLineEdit *EditEmpresaLocal = nullptr;
    QToolButton *B_Local = nullptr;
    QLabel *Label10 = nullptr;
    QDateEdit *cxDateEdit2 = nullptr;         // issue date of forecasts
    QLabel *Label4 = nullptr, *Label7 = nullptr;
    QToolButton *B_OK = nullptr;

    // Prepares the dialog for the editor's current title (count 1, its value
    // and original due date, rule "Projeção Dias").
    void prepara();
    void B_OKClick();
    void AdrockRadioGroup1Click(int regra);
    void cxRadioGroup1Click(int origem);
    void EditEmpresaLocalExit();
    void B_LocalClick();
    void Edit1Exit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    PedidoParcelas pedido(bool *ok);
    TF_Titulo_Pagar_Detalhe &m_editor;
};

} // namespace payables
