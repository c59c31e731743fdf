#pragma once

#include "chavesdesconto.h"

#include "C_DetailGrid5.h"

class QLineEdit;
class QToolButton;

namespace purchase_orders {

// "Tabela Desconto Detalhe": one discount row. Opened for a change, its
// keys are locked and only the percentage can be changed.
class TF_TabelaDescontoDetalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_TabelaDescontoDetalhe(platform::db::Query &tabela, QWidget *parent = nullptr);

    int vCodigoEmpresa = 0;

    QLineEdit *edtEspecie = nullptr, *edtClassificacao = nullptr, *edtTipificacao = nullptr, *edtQualidade = nullptr;
    QToolButton *btnEspecie = nullptr, *btnClassificacao = nullptr, *btnTipificacao = nullptr, *btnQualidade = nullptr;
    QLineEdit *edtDesconto = nullptr;

    void HabilitaChaves(bool Habilita);
    void saiChave(ChaveDesconto chave);
    void pesquisa(ChaveDesconto chave);

protected:
    void FormShow() override;
    void B_NovoClick() override;

private:
    QLineEdit *edit(ChaveDesconto chave) const;
    void define(const char *campo, const QVariant &valor);
};

} // namespace purchase_orders
