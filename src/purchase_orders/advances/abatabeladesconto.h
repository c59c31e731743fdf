#pragma once

#include <QVariant>
#include <QWidget>

#include <memory>

class QToolButton;

namespace framework {
class DetailGridBase;
}
namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace purchase_orders {

class TF_OrdemCompraDetalhe;

// The "&Tabela de Descontos" tab of the order editor: the company discount
// tables the order carries, copied by filter or changed one percentage at a
// time. The copies follow the order's items while the company controls
// discounts: adding an item copies its species' tables, removing the last
// item of a species removes them, inside the item's own save.
class AbaTabelaDesconto : public QWidget {
    Q_OBJECT
public:
    explicit AbaTabelaDesconto(TF_OrdemCompraDetalhe &detalhe, QWidget *parent = nullptr);
    ~AbaTabelaDesconto() override;

    platform::db::Query &Q_TabelaDesconto() const { return *m_tabela; }

    // Re-reads the order's rows.
    void abre();
    void btnIncluirTabelaDescontoClick();
    void btnAlterarTabelaDescontoClick();
    // Whether the buttons stay closed because the order's first lot was
    // released for billing.
    bool fechadaPeloFaturamento() const;

    // Gives an item dialog about to open (0 add, 1 change, 2 delete) the
    // discount step of its save: CONTROLE_DESCONTO = 1 copies and removes
    // the species' tables inside the item's transaction.
    void ligaItem(framework::DetailGridBase &dialogo, int modo, platform::db::Query &itens, bool controleDesconto);

    platform::ui::QueryGrid *tbvTabelaDesconto = nullptr;
    QToolButton *btnIncluirTabelaDesconto = nullptr, *btnAlterarTabelaDesconto = nullptr;

private:
    QVariant ordem(const char *campo) const;

    TF_OrdemCompraDetalhe &m_detalhe;
    std::unique_ptr<platform::db::Query> m_tabela;
};

} // namespace purchase_orders
