#pragma once

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace purchase_orders {

// The caption of the link button for the receiving order stored on the order.
QString legendaVinculo(const QVariant &ordemRecebimentoGravada);

// The order editor's page "Recebimento": the cattle received for the order
// (receivings, and the heads of the chosen one by species) and, where the
// installation uses receiving orders, the link of the order to the
// receiving order whose receivings it takes.
class RecebimentoOrdem : public QObject {
    Q_OBJECT
public:
    struct Editor {
        platform::db::Query *ordem = nullptr;  // the order row
        QWidget *janela = nullptr;             // parent of messages
        // Re-reads what follows the receivings elsewhere in the editor
        // (the invoice species of the lot prices); may be empty.
        std::function<void()> recebimentosMudaram;
    };

    explicit RecebimentoOrdem(Editor editor, QObject *parent = nullptr);
    ~RecebimentoOrdem() override;

    QWidget *montaPagina(QWidget *pai);

    platform::db::Query &Q_Recebimento() const { return *m_recebimento; }
    platform::db::Query &Q_GadoRecebido() const { return *m_gado; }

    // Re-reads the order's receivings.
    void abre();
    // Refreshes the link controls; false when the link may not change (a lot
    // of the order was released for billing), with a warning when avisa.
    bool AtualizaVinculoRecebimento(bool Avisa);
    void VinculaOrdemRecebimento(const QVariant &IdOrdemCompra, const QVariant &IdOrdemRecebimento);
    void bPesquisaOrdemRecebimentoClick();
    void DBEditOrdemRecebimentoExit();
    void b_vincularOrdemRecebimentoClick();

    QFrame *pnlOrdemRecebimento = nullptr;
    QLineEdit *DBEditOrdemRecebimento = nullptr;
    QToolButton *bPesquisaOrdemRecebimento = nullptr;
    QLineEdit *DBTextOrdemRecebimento = nullptr;
    QToolButton *b_vincularOrdemRecebimento = nullptr;
    platform::ui::QueryGrid *grdRecebimento = nullptr;
    platform::ui::QueryGrid *grdGadoRecebido = nullptr;

private:
    QVariant ordem() const;
    void defineOrdem(const char *campo, const QVariant &valor);
    bool painelVisivel() const;

    Editor m_editor;
    std::unique_ptr<platform::db::Query> m_recebimento, m_gado;
};

} // namespace purchase_orders
