#pragma once

// The name of the database procedure that prints a bank's slips.

#include <QDialog>

class QLineEdit;
class QToolButton;

namespace platform::db {
class Query;
}

namespace modalidade {

// Ok posts the bank row into the list's cached updates and puts it back in
// edit; Cancela only closes (a typed name stays in the row being edited).
class TF_BancoNomeProcedureBoleto : public QDialog {
    Q_OBJECT
public:
    TF_BancoNomeProcedureBoleto(platform::db::Query &banco, QWidget *parent = nullptr);

    QLineEdit *DBEdit1 = nullptr;
    QToolButton *B_Ok = nullptr;
    QToolButton *B_Cancela = nullptr;

    void B_OkClick();

private:
    platform::db::Query &m_banco;
};

} // namespace modalidade
