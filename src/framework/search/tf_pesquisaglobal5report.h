#pragma once

#include "framework/search/pesquisadialog.h"

#include <QColor>
#include <QHash>

#include <optional>

class QCheckBox;

namespace framework {

// What a caller hands to the multi-select look-up; reset after every use.
struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
    // Values of :name parameters of Sql.
    QVariantMap params;
};

// The look-up with multiple selection (the statement's SEL column, "1" for
// a chosen row, kept in memory) and an active/inactive filter on the
// statement's active column.
class TF_PesquisaGlobal5Report : public PesquisaDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    QWidget *pnlMultiplasSelecao = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;
    QWidget *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;

    QToolButton *B_Localiza() const { return searchButton(); }

    // The chosen values of field ResultField as texts (with multiple
    // selection every marked row, or the only row), nothing when cancelled.
    std::optional<QStringList> Open();

    // How a row is drawn: a marked row white on dark blue; otherwise black,
    // or red when the active filter is offered and the row is not active.
    struct CellColours {
        QColor text;
        QColor background; // invalid: the grid's own
    };
    CellColours cellColours(int row) const;
    // Whether a grid column is the selection column (drawn as a check box)
    // and whether a row is marked in it.
    bool isSelectionColumn(int column) const;
    bool isMarked(int row) const;

    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

protected:
    QStringList baseStatement() const override;
    QList<SqlCondition> extraConditions() const override;
    void queryAfterOpen() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Mark { All, None, Invert };
    void mark(Mark how);
    void setSelected(int row, bool selected);
    bool isSelected(int row) const;
    void gridClicked(const QModelIndex &index);
    void gridDoubleClicked();

    void keepWidths();
    void restoreWidths();

    QString m_activeColumn;
    // Column widths by field name (upper case) across the query's reopenings.
    QHash<QString, int> m_widths;
    bool m_trackWidths = false;
};

} // namespace framework
