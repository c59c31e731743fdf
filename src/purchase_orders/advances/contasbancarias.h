#pragma once

#include <QVariant>
#include <QWidget>

#include <memory>

class QToolButton;

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace purchase_orders {

class TF_OrdemCompraContaFavorecido;
class TF_OrdemCompraDetalhe;

// The "Contas Bancárias" tab of the order editor: the producer's registered
// accounts linked to the order for its settlement. A link is added through
// TF_OrdemCompraContaFavorecido; deleting one leaves the account registered.
class AbaContasBancarias : public QWidget {
    Q_OBJECT
public:
    explicit AbaContasBancarias(TF_OrdemCompraDetalhe &detalhe, QWidget *parent = nullptr);
    ~AbaContasBancarias() override;

    TF_OrdemCompraDetalhe &detalhe() const { return m_detalhe; }
    platform::db::Query &Q_AcertoContasBancarias() const { return *m_links; }
    QVariant ordem(const char *campo) const;

    // Re-reads the order's links; both buttons enabled.
    void abre();
    void btn_NovoContaBancariaClick();
    void btn_ExcluiContaBancariaClick();

    // The form adding a link, while it is open.
    TF_OrdemCompraContaFavorecido *F_OrdemCompraContaFavorecido = nullptr;

    platform::ui::QueryGrid *cxGrid3DBBandedTableView1 = nullptr;
    QToolButton *btn_NovoContaBancaria = nullptr, *btn_ExcluiContaBancaria = nullptr;

private:
    void Q_AcertoContasBancariasAfterInsert();
    void Q_AcertoContasBancariasBeforePost();

    TF_OrdemCompraDetalhe &m_detalhe;
    std::unique_ptr<platform::db::Query> m_links;
};

} // namespace purchase_orders
