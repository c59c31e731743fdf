#pragma once

#include "chavesdesconto.h"

#include "tf_single_form5.h"

class QLabel;
class QProgressBar;
class QToolButton;

namespace framework {
class TNumEdit;
}

namespace purchase_orders {

// "Ordem Compra Inserir Tabela Desconto": copies into the order the
// company's discount tables that match a filter of species,
// classification, typification and quality (0 = all) and that the order
// does not carry yet, all of them in one transaction.
class TF_OrdemCompraDetalheInsereTabelaDesconto : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    TF_OrdemCompraDetalheInsereTabelaDesconto(const QVariant &empresa, const QVariant &ordem, QWidget *parent = nullptr);

    QLabel *txtEmpresa = nullptr;
    framework::TNumEdit *nedtEspecie = nullptr, *nedtClassificacao = nullptr, *nedtTipificacao = nullptr,
                        *nedtQualidade = nullptr;
    QToolButton *btnEspecie = nullptr, *btnClassificacao = nullptr, *btnTipificacao = nullptr, *btnQualidade = nullptr;
    QLabel *txtEspecie = nullptr, *txtClassificacao = nullptr, *txtTipificacao = nullptr, *txtQualidade = nullptr;
    QToolButton *btnConfirma = nullptr;
    QProgressBar *barraDeProgresso = nullptr;

    void btnConfirmaClick();
    // Leaving a filter edit: its description, "< Todas > " for 0.
    void saiFiltro(ChaveDesconto chave);
    void pesquisa(ChaveDesconto chave);

protected:
    void showEvent(QShowEvent *event) override;

private:
    framework::TNumEdit *edit(ChaveDesconto chave) const;
    QLabel *descricao(ChaveDesconto chave) const;

    QVariant m_empresa, m_ordem;
};

} // namespace purchase_orders
