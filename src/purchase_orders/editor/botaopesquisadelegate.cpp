/*
 * Gives the code columns of a query grid a cell editor made of a line edit and a search button,
 * and leaves the other columns to the base delegate. Each override first asks pesquisaDe whether
 * the column has a search, so the kind of editor created and the way it is read, written and
 * placed always agree. Typed codes go through setModelData into the model, while a search closes
 * the editor first and then runs its own action.
 */
#include "botaopesquisadelegate.h"

#include "platform/ui/querytablemodel.h"
#include "platform/ui/slotguard.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>

namespace purchase_orders {

BotaoPesquisaDelegate::BotaoPesquisaDelegate(QHash<QString, Pesquisa> pesquisas, QObject *parent)
    : QStyledItemDelegate(parent)
{
    // Names are stored in upper case and looked up in upper case, which makes the match
    // independent of how the caller or the query writes them.
    for (auto it = pesquisas.cbegin(); it != pesquisas.cend(); ++it)
        m_pesquisas.insert(it.key().toUpper(), it.value());
}

const BotaoPesquisaDelegate::Pesquisa *BotaoPesquisaDelegate::pesquisaDe(const QModelIndex &index) const
{
    // Field names are known only to a QueryTableModel. An index from any other model, such as a
    // proxy, has no search and gets the standard editor.
    const auto *modelo = qobject_cast<const platform::ui::QueryTableModel *>(index.model());
    if (!modelo)
        return nullptr;
    const auto it = m_pesquisas.constFind(modelo->fieldName(index.column()).toUpper());
    return it == m_pesquisas.cend() ? nullptr : &it.value();
}

QWidget *BotaoPesquisaDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    const Pesquisa *acao = pesquisaDe(index);
    if (!acao)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *editor = new QWidget(parent);
    editor->setAutoFillBackground(true);
    auto *l = new QHBoxLayout(editor);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto *edit = new QLineEdit(editor);
    edit->setObjectName(QStringLiteral("edtCodigo"));
    edit->setFrame(false);
    l->addWidget(edit, 1);
    auto *botao = new QToolButton(editor);
    botao->setObjectName(QStringLiteral("btnPesquisa"));
    botao->setText(QStringLiteral("..."));
    botao->setFocusPolicy(Qt::NoFocus);
    l->addWidget(botao);
    // The view gives the focus to the container, which hands it on to the line edit so that typing
    // works at once.
    editor->setFocusProxy(edit);
    // The action is copied into the handlers, so they hold no pointer into the delegate's table.
    const Pesquisa pesquisaDoCampo = *acao;
    QObject::connect(botao, &QToolButton::clicked, editor, [=, this] { pesquisa(editor, pesquisaDoCampo); });
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), edit, nullptr, nullptr, Qt::WidgetShortcut);
    QObject::connect(f3, &QShortcut::activated, editor, [=, this] { pesquisa(editor, pesquisaDoCampo); });
    return editor;
}

void BotaoPesquisaDelegate::pesquisa(QWidget *editor, const Pesquisa &acao) const
{
    // What was typed is dropped: the search writes the row.
    emit const_cast<BotaoPesquisaDelegate *>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Runs after the close request, so the search does not write the row while an editor is still
    // open on it.
    platform::ui::guarded(acao);
}

void BotaoPesquisaDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = pesquisaDe(index) ? editor->findChild<QLineEdit *>(QStringLiteral("edtCodigo")) : nullptr;
    if (!edit)
        return QStyledItemDelegate::setEditorData(editor, index);
    edit->setText(index.data(Qt::EditRole).toString());
}

void BotaoPesquisaDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *edit = pesquisaDe(index) ? editor->findChild<QLineEdit *>(QStringLiteral("edtCodigo")) : nullptr;
    if (!edit)
        return QStyledItemDelegate::setModelData(editor, model, index);
    // An unchanged text is not written back, so just opening and leaving a cell does not modify
    // the row.
    if (edit->text() == index.data(Qt::EditRole).toString())
        return;
    const QString texto = edit->text().trimmed();
    // A cleared or blank code is stored as null, not as an empty string.
    model->setData(index, texto.isEmpty() ? QVariant() : QVariant(texto), Qt::EditRole);
}

QSize BotaoPesquisaDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize tamanho = QStyledItemDelegate::sizeHint(option, index);
    // Reserves at least five digits plus room for the button. With a base width of 30, digits 35
    // wide and a font height of 16, the column asks for 35 + 16 + 12 = 63 pixels.
    if (pesquisaDe(index))
        tamanho.setWidth(std::max(tamanho.width(), option.fontMetrics.horizontalAdvance(QStringLiteral("00000")))
                         + option.fontMetrics.height() + 12);
    return tamanho;
}

void BotaoPesquisaDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                 const QModelIndex &index) const
{
    if (!pesquisaDe(index))
        return QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // The editor covers the whole cell, which leaves the button at its far edge.
    editor->setGeometry(option.rect);
}

} // namespace purchase_orders
