/*
 * Shows and edits id columns of a query grid through their pick lists. The overrides ask listaDe
 * whether a column has a list and leave the cell to QStyledItemDelegate when it has none. The ids
 * travel as item data of the combo: createEditor loads them, setEditorData selects by them, and
 * setModelData hands the chosen one to grava, which stores and posts it. The lists are queries
 * held by plain pointer, so they must outlive the delegate.
 */
#include "listadelegate.h"

#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QComboBox>

using platform::db::Query;

namespace purchase_orders::weighing {

ListaDelegate::ListaDelegate(QHash<QString, Lista> listas, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_listas(std::move(listas))
{
}

// Null when the model is not a QueryTableModel or the column has no list; the static_casts in the
// other methods rely on this test. The pointer refers into m_listas, which stays unchanged after
// construction.
const ListaDelegate::Lista *ListaDelegate::listaDe(const QModelIndex &index) const
{
    const auto *model = qobject_cast<const platform::ui::QueryTableModel *>(index.model());
    if (!model)
        return nullptr;
    const auto it = m_listas.constFind(model->fieldName(index.column()).toUpper());
    return it == m_listas.constEnd() ? nullptr : &it.value();
}

QString ListaDelegate::descricao(const QString &campo, const QVariant &id) const
{
    const auto it = m_listas.constFind(campo.toUpper());
    if (it == m_listas.constEnd() || id.isNull())
        return {};
    const Query &q = *it->opcoes;
    return q.lookup(q.fieldNames().value(0), id, QStringLiteral("DESCRICAO")).toString();
}

void ListaDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (listaDe(index)) {
        const auto *model = static_cast<const platform::ui::QueryTableModel *>(index.model());
        option->text = descricao(model->fieldName(index.column()), index.data(Qt::EditRole));
        option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QWidget *ListaDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    const Lista *lista = listaDe(index);
    if (!lista)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cbxLista"));
    Query &q = *lista->opcoes;
    const QString chave = q.fieldNames().value(0);
    // Walking the list moves the cursor of the shared query and leaves it at the end.
    for (q.first(); !q.eof(); q.next())
        combo->addItem(q.fieldByName(QStringLiteral("DESCRICAO")).asString(), q.fieldByName(chave).value());
    return combo;
}

void ListaDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || !listaDe(index))
        return QStyledItemDelegate::setEditorData(editor, index);
    const QVariant atual = index.data(Qt::EditRole);
    int posicao = -1;
    // Ids are compared as text, so a number 5 matches a string "5". A null or unknown id leaves
    // -1, an empty combo.
    for (int i = 0; i < combo->count(); ++i) {
        if (!atual.isNull() && combo->itemData(i).toString() == atual.toString())
            posicao = i;
    }
    combo->setCurrentIndex(posicao);
}

void ListaDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || !listaDe(index))
        return QStyledItemDelegate::setModelData(editor, model, index);
    grava(model, index, combo->currentIndex() < 0 ? QVariant() : combo->currentData());
}

bool ListaDelegate::grava(QAbstractItemModel *model, const QModelIndex &index, const QVariant &id) const
{
    const Lista *lista = listaDe(index);
    if (!lista)
        return false;
    // Checked before setData, so a refused choice never reaches the row.
    if (id.isNull() || id.toString().trimmed().isEmpty()) {
        platform::ui::Messages::warning(lista->mensagemObrigatorio);
        return false;
    }
    if (!model->setData(index, id, Qt::EditRole))
        return false;
    auto *queryModel = static_cast<platform::ui::QueryTableModel *>(model);
    return platform::ui::guarded([&] {
        // A data set already back in Browse has nothing left to post.
        if (queryModel->query()->state() != Query::State::Browse)
            queryModel->query()->post();
    });
}

} // namespace purchase_orders::weighing
