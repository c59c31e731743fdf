#pragma once

#include "contacontabilcusto.h"

#include "framework/C_DetailGrid2.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace framework {
class TNumEdit;
}

namespace payables {

class DBText;
class TF_Titulo_Pagar_Detalhe;

// The editor of one cost line of a payable title ("Distribuição
// Financeira"): value, commitment, cost object, observation and accounting
// history. It edits the title editor's Q_Custo_Titulo_Pagar, whose rules
// (checks before a line is posted or deleted) the title editor installs;
// each save or delete is its own transaction.
class TF_Titulo_Pagar_Detalhe_Custo : public framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Titulo_Pagar_Detalhe_Custo(TF_Titulo_Pagar_Detalhe &titulo, QWidget *parent = nullptr);

    // 1 when the company works with the unified chart of accounts (read at each show).
    int plano_contas_unificado = 0;

    framework::TNumEdit *DBEdit1 = nullptr;  // value
    QGroupBox *GroupBox1 = nullptr;          // "Destino"
    QLineEdit *DBEdit2 = nullptr;            // cost object
    QToolButton *b_objeto = nullptr;
    DBText *DBText1 = nullptr;               // its description
    QLabel *Label3 = nullptr;
    QLineEdit *DBEdit3 = nullptr;            // commitment
    QToolButton *b_empenho = nullptr;
    DBText *DBText2 = nullptr;               // its description
    QLabel *L_Conta_Contabil = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;       // observation
    QFrame *Panelhistorico = nullptr;
    QLineEdit *DBEdit4 = nullptr;            // history code
    QToolButton *btn_historico = nullptr;
    DBText *DBText3 = nullptr;               // its description
    QLabel *LabelDistribuido = nullptr, *LabelADistribuir = nullptr;

    void FormShow() override;
    void B_GravaClick() override;

    void DBEdit2Exit();
    void DBEdit3Exit();
    void DBEdit4Exit();
    void b_objetoClick();
    void b_empenhoClick();
    void btn_historicoClick();
    // Unified chart: reads the ledger account of the commitment and fixes,
    // frees or clears the line's cost object as the account says.
    void verifica_conta_contabil(const QVariant &codigo_empenho);
    // The totals as the title editor shows them.
    void mostraTotais(const QString &distribuido, const QString &aDistribuir);

private:
    void escolhe(QLineEdit *edit, const QString &campo, const QString &sql, const QVariantMap &params);
    QVariant empresa() const;
    bool unificado() const { return plano_contas_unificado == 1; }

    ContaDoEmpenho m_conta; // the account last read by verifica_conta_contabil

    TF_Titulo_Pagar_Detalhe &m_titulo;
};

} // namespace payables
