#pragma once

#include "framework/C_DetailGrid2.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace payables {

// The editor of one occurrence of a payable title ("Detalhes
// Ocorrências"): the kind, its complement (shaped by the kind) and an
// observation. The date is the server's and cannot be changed.
class TF_Titulo_Pagar_Detalhe_Ocorrencia : public framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Ocorrencia(QWidget *parent = nullptr);

    QDateEdit *DBDateEdit1 = nullptr;     // date
    QLineEdit *DBEdit1 = nullptr;         // kind
    QToolButton *b_ocorrencia = nullptr;
    QLineEdit *DBText1 = nullptr;         // the kind's description
    QLineEdit *AdrockMaskEdit1 = nullptr; // complement
    QPlainTextEdit *DBMemo1 = nullptr;    // observation

    // Binds the controls to the occurrence query; titulo gives the numbers a
    // kind that changes them starts from.
    void liga(platform::db::Query &ocorrencias, platform::db::Query &titulo);

    void b_ocorrenciaClick();
    // Reads the kind typed in DBEdit1 and shapes the complement field.
    void DBEdit1Exit();
    void AdrockMaskEdit1Change();

protected:
    void FormShow() override;
    void B_NovoClick() override;

private:
    platform::db::Query *m_titulo = nullptr;
    QString m_tipoLido;
};

} // namespace payables
