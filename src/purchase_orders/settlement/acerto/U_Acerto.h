#pragma once

// The settlement windows of a purchase order: the list of its settlements,
// the settlement detail with its payment lines, and the payment-line editor.
// The database computes a settlement; here the user only sees it and says
// how its net value is paid.

#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace purchase_orders::settlement {

class TF_AcertoDetalhe;
class TF_AcertoDetalheItem;

class TF_Acerto : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_Acerto(QWidget *parent = nullptr);
    ~TF_Acerto() override;

    // The purchase order whose settlements are listed.
    double FIdOrdemCompraGado = 0;

    platform::ui::QueryGrid *DBGrid1 = nullptr;
    platform::db::Query *Q_Parametros = nullptr;
    TF_AcertoDetalhe *F_AcertoDetalhe = nullptr;

    void B_AlteraClick() override;

protected:
    void FormShow() override;
    void MainTableAfterOpen() override;

private:
    std::unique_ptr<platform::db::Query> m_parametros;
};

class TF_AcertoDetalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_AcertoDetalhe(TF_Acerto &lista, QWidget *parent = nullptr);
    ~TF_AcertoDetalhe() override;

    // The settlement row's own fields: nothing stores them, so they are shown read-only.
    QLineEdit *DBEdit1 = nullptr;        // DATA
    QLineEdit *DBEdit2 = nullptr;        // CODIGO_ENTIDADE
    QLineEdit *DBEdit3 = nullptr;        // PROPRIETARIO
    QLineEdit *DBEdit4 = nullptr;        // ID_PROPRIEDADE_RURAL
    QLineEdit *DBEdit5 = nullptr;        // DESCRICAO
    QGroupBox *GroupBox1 = nullptr;      // "Faturamento"
    QGroupBox *GroupBox2 = nullptr;      // "Pagamento"
    QGroupBox *GroupBox3 = nullptr;      // "Demonstrativo de ICMS"
    QToolButton *SpeedButton1 = nullptr; // "Inclui Forma Pagamento"
    QToolButton *SpeedButton5 = nullptr; // "Altera Forma Pagamento"
    QToolButton *SpeedButton2 = nullptr; // "Exclui Forma Pagamento"
    platform::ui::QueryGrid *DBGrid2 = nullptr;
    QLineEdit *DBEdit_DataIcms = nullptr;
    QLineEdit *DBEdit_CidadeIcms = nullptr;
    QLineEdit *DBEdit_EspecieIcms = nullptr;
    QLineEdit *DBEdit_SerieIcms = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;   // DOCUMENTO_ICMS

    platform::db::Query &Q_FormaPagamento() const { return *m_formaPagamento; }
    TF_Acerto &lista() const { return m_lista; }
    // The open payment-line editor (while one is shown).
    TF_AcertoDetalheItem *itemAberto() const { return m_item; }

    enum class Acao { Inclui, Altera, Exclui };
    // The three payment buttons, the grid and the pop-up items.
    void SpeedButton1Click(Acao acao);
    void Q_FormaPagamentoBeforePost(platform::db::Query &q);

protected:
    void FormShow() override;

private:
    void abreFormaPagamento();
    TF_Acerto &m_lista;
    std::unique_ptr<platform::db::Query> m_formaPagamento;
    TF_AcertoDetalheItem *m_item = nullptr;
};

class TF_AcertoDetalheItem : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_AcertoDetalheItem(TF_AcertoDetalhe &detalhe, QWidget *parent = nullptr);
    ~TF_AcertoDetalheItem() override;

    QLineEdit *DBEdit1 = nullptr;         // CODIGO_FORMA_PAGAMENTO
    QToolButton *SpeedButton12 = nullptr;
    QLineEdit *DBText1 = nullptr;         // "Forma Pagamento"
    QComboBox *DBLookupComboBox1 = nullptr; // SEQUENCIAL_ESPECIE_TITULO
    QDateEdit *DBDateEdit1 = nullptr;     // DATA
    QLineEdit *DBEdit3 = nullptr;         // PERCENTAGEM
    QLineEdit *DBEdit4 = nullptr;         // VALOR
    QLabel *lblEmpenho = nullptr;         // "Empenho" / "Conta Contábil"
    QLineEdit *DBEdit2 = nullptr;         // CODIGO_EMPENHO
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *DBText2 = nullptr;         // "Empenho"

    int plano_contas_unificado = 0;
    platform::db::Query &Q_EspecieTitulo() const { return *m_especies; }

    void SpeedButton12Click();
    void DBEdit1Exit();
    void SpeedButton1Click();
    void DBEdit2Exit();
    void DBEdit3Exit();

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void travaVencimento(bool travado);
    TF_AcertoDetalhe &m_detalhe;
    std::unique_ptr<platform::db::Query> m_especies;
};

} // namespace purchase_orders::settlement
