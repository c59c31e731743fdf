#pragma once

#include <QHash>
#include <QStyledItemDelegate>

#include <functional>

namespace purchase_orders {

// The cell editors of a query grid whose code columns have a search: a line
// edit for typing the code and a "..." button (objectName "btnPesquisa"; F3
// in the edit does the same). The button closes the cell editor without
// storing what was typed and runs the search, which writes the chosen row
// itself. Columns are named by their field; the others edit as usual.
class BotaoPesquisaDelegate : public QStyledItemDelegate {
public:
    using Pesquisa = std::function<void()>;
    // Field name (any case) -> its search.
    BotaoPesquisaDelegate(QHash<QString, Pesquisa> pesquisas, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // A search column is wide enough for a code beside its button.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    // The search of the index's field; null when it has none.
    const Pesquisa *pesquisaDe(const QModelIndex &index) const;
    void pesquisa(QWidget *editor, const Pesquisa &acao) const;

    QHash<QString, Pesquisa> m_pesquisas;
};

} // namespace purchase_orders
