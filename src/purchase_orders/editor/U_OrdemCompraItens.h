#pragma once

#include "comissao.h"

#include "C_DetailGrid5.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace purchase_orders {

class GrupoRadio;
class TF_OrdemCompraDetalhe;

// "Itens da Compra de Gado": one item of the order being added, changed or
// deleted, on the editor's item query; the item's defaults, checks and
// totals are the editor's.
class TF_OrdemCompraItens : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_OrdemCompraItens(TF_OrdemCompraDetalhe *detalhe);
    ~TF_OrdemCompraItens() override;

    void DBEdit1Exit();   // species
    void DBEdit5Exit();   // breed

    QLineEdit *DBEdit1 = nullptr;   // species code
    QLineEdit *DBEdit2 = nullptr;   // quantity
    QLineEdit *DBEdit3 = nullptr;   // average weight
    QLineEdit *DBEdit4 = nullptr;   // unit price
    QLineEdit *DBEdit5 = nullptr;   // breed code
    QLineEdit *edtComissao = nullptr;
    QToolButton *SpeedButton12 = nullptr;   // species search
    QToolButton *b_raca = nullptr;
    QPlainTextEdit *DBMemoJustificativa = nullptr;
    QLabel *lblJustificativa = nullptr, *lblUnidade = nullptr, *lblComissao = nullptr;
    GrupoRadio *rgFormaPagamento = nullptr;

protected:
    void FormShow() override;
    void B_NovoClick() override;

private:
    TF_OrdemCompraDetalhe *m_detalhe;
    TComissaoEspecie m_comissao;
};

} // namespace purchase_orders
