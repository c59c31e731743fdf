#pragma once

// The ICMS collection guides of an order ("Guia Recolhimento ICMS" tab of
// the order detail): each guide with the entry invoice it pays.

#include <QObject>

#include <memory>

class QWidget;

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace purchase_orders::settlement {

class GuiasIcms : public QObject {
    Q_OBJECT
public:
    explicit GuiasIcms(QWidget *pai);
    ~GuiasIcms() override;

    platform::ui::QueryGrid *grid() const { return m_grid; }
    platform::db::Query &Qr_OrdemComprasGuia() const { return *m_guias; }

    // Lists the guides of the order.
    void abre(const QVariant &ordem);

private:
    std::unique_ptr<platform::db::Query> m_guias;
    platform::ui::QueryGrid *m_grid = nullptr;
};

} // namespace purchase_orders::settlement
