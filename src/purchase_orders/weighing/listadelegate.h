#pragma once

#include <QHash>
#include <QStyledItemDelegate>

#include <functional>

namespace platform::db {
class Query;
}

namespace purchase_orders::weighing {

// Look-up cells of a query grid: a column holding an id shows the
// description of its pick list and edits through a combo of that list.
// The chosen id is posted at once; an empty choice is refused with the
// column's message and the cell keeps its value.
class ListaDelegate : public QStyledItemDelegate {
public:
    struct Lista {
        platform::db::Query *opcoes = nullptr;   // id in the first column, DESCRICAO
        QString mensagemObrigatorio;
    };
    // Field name (upper case) -> its pick list.
    ListaDelegate(QHash<QString, Lista> listas, QObject *parent);

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The description of an id in a field's list ("" when not found).
    QString descricao(const QString &campo, const QVariant &id) const;
    // Stores a choice as the combo does: refused (message, false) when empty.
    bool grava(QAbstractItemModel *model, const QModelIndex &index, const QVariant &id) const;

private:
    const Lista *listaDe(const QModelIndex &index) const;
    QHash<QString, Lista> m_listas;
};

} // namespace purchase_orders::weighing
