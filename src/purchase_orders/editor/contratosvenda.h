#pragma once

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

namespace platform::db {
class Query;
}

namespace purchase_orders {

// The sale contracts an order is tied to (the meat its cattle will become,
// sold to a client through a trader): the list of the order's links with
// each contract's data, a new link, and the removal of the current one.
//
// No control of the order editor shows the list; the editor keeps one for
// its order (opened when an order is shown or started), reached through
// TF_OrdemCompraDetalhe::contratosVenda().
class ContratosVenda : public QObject {
    Q_OBJECT
public:
    struct Editor {
        platform::db::Query *ordem = nullptr;     // the order row
        QWidget *janela = nullptr;                // parent of messages
        std::function<bool()> permiteAlterar;     // the order's state allows changes
    };

    explicit ContratosVenda(Editor editor, QObject *parent = nullptr);
    ~ContratosVenda() override;

    platform::db::Query &Q_ContratoVenda() const { return *m_contratos; }

    // Opens the list of the order's links.
    void abre();
    // Links a contract to the order: a new row, stored at once.
    void adicionaContrato(const QVariant &idContrato);
    // Removes the current link after the user's confirmation.
    void b_exclui_contratoClick();

private:
    // Stores the pending change in one transaction; on failure rolls back,
    // undoes the change in the list through `desfaz` and rethrows.
    void grava(const std::function<void()> &desfaz);

    Editor m_editor;
    std::unique_ptr<platform::db::Query> m_contratos;
};

} // namespace purchase_orders
