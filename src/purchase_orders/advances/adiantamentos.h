#pragma once

#include "regrasadiantamento.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QMenu;
class QToolButton;

namespace platform::db {
class Query;
}
namespace platform::ui {
class QueryGrid;
}

namespace purchase_orders {

class TF_OrdemCompraAdiantamento;
class TF_OrdemCompraDetalhe;

// The "Adiantamentos" tab of the order editor: the order's advance lines
// with their totals, the buttons that add, change and delete a line, the
// one that generates or opens the line's payable title and the receipt.
class AbaAdiantamentos : public QWidget {
    Q_OBJECT
public:
    enum Acao { Inclui, Altera, Exclui };

    explicit AbaAdiantamentos(TF_OrdemCompraDetalhe &detalhe, QWidget *parent = nullptr);
    ~AbaAdiantamentos() override;

    TF_OrdemCompraDetalhe &detalhe() const { return m_detalhe; }
    platform::db::Query &Q_Adiantamento() const { return *m_adiantamento; }
    platform::db::Query &Q_Total_Adiantamento() const { return *m_total; }
    TF_OrdemCompraAdiantamento &F_OrdemCompraAdiantamento() const { return *m_editor; }
    ContextoAdiantamento contexto() const;
    // The order row's value of a field.
    QVariant ordem(const char *campo) const;

    // Re-reads the lines and totals and sets the buttons.
    void Ativa_Adiantamento();
    void SpeedButton18Click(Acao acao);
    // Generates the current line's title, or opens it.
    void SpeedButton7Click();
    // The receipt of the current line.
    void SpeedButton8Click();

    // The registered account the last save of a line used (null when none).
    QVariant contaSalva;

    platform::ui::QueryGrid *DBGrid15 = nullptr;
    QLabel *lblValorTotal = nullptr, *lblDeducao = nullptr;
    QToolButton *SpeedButton18 = nullptr, *SpeedButton19 = nullptr, *SpeedButton20 = nullptr,
                *SpeedButton7 = nullptr, *SpeedButton8 = nullptr;
    QMenu *PopupMenu3 = nullptr;

private:
    void Q_AdiantamentoAfterInsert();
    void Q_AdiantamentoBeforePost();
    void Q_AdiantamentoAfterPost();
    void Q_AdiantamentoBeforeDelete();
    void Q_AdiantamentoAfterScroll();

    TF_OrdemCompraDetalhe &m_detalhe;
    std::unique_ptr<platform::db::Query> m_adiantamento, m_total;
    TF_OrdemCompraAdiantamento *m_editor = nullptr;
};

} // namespace purchase_orders
