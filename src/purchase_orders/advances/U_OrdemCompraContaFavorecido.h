#pragma once

#include "framework/formbase.h"

class QToolButton;

namespace purchase_orders {

class AbaContasBancarias;
class GrupoFavorecido;

// "Contas Bancárias do Favorecido": one account linked to the order, picked
// among the producer's accounts or typed. Saving registers a new account,
// links it, keeps the producer's supplier row up to date and gives the
// linked account the person type, all in one transaction.
class TF_OrdemCompraContaFavorecido : public framework::FormBase {
    Q_OBJECT
public:
    explicit TF_OrdemCompraContaFavorecido(AbaContasBancarias &aba, QWidget *parent = nullptr);

    QToolButton *B_Grava = nullptr, *B_Sair = nullptr;
    GrupoFavorecido *Favorecido = nullptr;

    void B_GravaClick();
    void B_SairClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void cancelaLink();

    AbaContasBancarias &m_aba;
};

} // namespace purchase_orders
