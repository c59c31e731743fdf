#pragma once

// The bank registry: the list of banks, the bank editor with its bar-code
// field layouts (its slip procedure and cheque positions live apart), the layout-row editor and the copy of a bank's layouts.

#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}
namespace payables {
class DBRadioGroup;
class DBText;
}
namespace framework {
class TNumEdit;
}

namespace modalidade {

class TF_BancoDetalhe;
class TF_BancoConfigBoleto;

class TF_Banco : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_Banco(QWidget *parent = nullptr);
    ~TF_Banco() override;

    platform::ui::QueryGrid *DBGrid1 = nullptr;
    TF_BancoDetalhe *F_BancoDetalhe = nullptr;

    void B_NovoClick();
    void B_AlteraClick();
    void B_ExcluiClick();
    // The default account of the bank by its number.
    void MainTableBeforePost(platform::db::Query &q);

protected:
    void B_LocalizaClick() override;
};

class TF_BancoDetalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_BancoDetalhe(TF_Banco &lista, QWidget *parent = nullptr);
    ~TF_BancoDetalhe() override;

    QLineEdit *DBEdit1 = nullptr; // code
    QLineEdit *DBEdit2 = nullptr; // name
    QLineEdit *DBEdit3 = nullptr; // web page
    QLineEdit *DBEdit4 = nullptr; // default account number
    QToolButton *b_conta = nullptr;
    payables::DBText *DBText1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::ui::QueryGrid *DBGrid1 = nullptr;
    QToolButton *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr, *SpeedButton6 = nullptr;
    QToolButton *B_Boleto = nullptr;
    QToolButton *B_Cheque = nullptr;
    TF_BancoConfigBoleto *F_BancoConfigBoleto = nullptr;

    platform::db::Query &Q_Config_Boleto() const { return *m_config; }

    void DBEdit4Exit();
    void b_contaClick();
    void Q_Config_BoletoAfterInsert(platform::db::Query &q);
    void AdicionaClick();
    void ModificaClick();
    void ExcluiClick();
    void CopiaClick();
    // Saves a row being inserted or changed, then asks the slip procedure's name.
    void B_BoletoClick();
    // The base's save, then the cheque positions before the editor closes.
    void B_GravaClick() override;
    // Reads the bank's layouts again.
    void AbreConfigBoleto();

protected:
    void FormShow() override;

private:
    // Saves the bank row first when it is being inserted or changed.
    void gravaBancoAntes();
    TF_Banco &m_lista;
    std::unique_ptr<platform::db::Query> m_config;
};

class TF_BancoConfigBoleto : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    TF_BancoConfigBoleto(platform::db::Query &config, QWidget *parent = nullptr);

    QLineEdit *DBEdit1 = nullptr; // order
    QLineEdit *DBEdit2 = nullptr; // field name
    QToolButton *B_Campo = nullptr;
    QLineEdit *DBEdit3 = nullptr; // description
    QLineEdit *DBEdit4 = nullptr; // position
    QLineEdit *DBEdit5 = nullptr; // size
    payables::DBRadioGroup *DBRadioGroup1 = nullptr;

    void DBEdit2Exit();
    void B_CampoClick();
};

class TF_BancoCopiaConfigBoleto : public QDialog {
    Q_OBJECT
public:
    TF_BancoCopiaConfigBoleto(int origem, const QString &nomeOrigem, QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr; // bar code
    QCheckBox *CheckBox2 = nullptr; // typed line
    framework::TNumEdit *NumEdit1 = nullptr;
    QToolButton *b_banco = nullptr;
    QLabel *lblNomeDestino = nullptr;
    QToolButton *B_Ok = nullptr;
    QToolButton *B_Cancela = nullptr;

    void NumEdit1Exit();
    void b_bancoClick();
    void B_OkClick();

private:
    int m_origem;
};

} // namespace modalidade
