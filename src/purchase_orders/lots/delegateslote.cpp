/*
 * Draws and edits the cells of the lot grids. CorLinhaDelegate colours the text by row, offers a
 * combo box where a column has choices, and can hand the edited value to a callback in place of
 * the model. MarcaDelegate inherits the colouring but opens no editor: it paints a check box and
 * toggles it straight from mouse and key events. Callbacks that change data run inside guarded,
 * since they are called from within Qt's event handling.
 */
#include "delegateslote.h"

#include "platform/ui/slotguard.h"

#include <QApplication>
#include <QComboBox>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace purchase_orders::lotes {

CorLinhaDelegate::CorLinhaDelegate(std::function<QColor(int)> cor, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_cor(std::move(cor))
{
}

// The base paint calls this for each cell, so changing the palette here is enough to colour the
// text. Only the Text role is touched; a selected row is drawn with HighlightedText and keeps the
// colours set by coresLinhaFocada.
void CorLinhaDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!m_cor)
        return;
    const QColor cor = m_cor(index.row());
    if (cor.isValid())
        option->palette.setColor(QPalette::Text, cor);
}

void CorLinhaDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
}

// An empty list of choices, or no choice function at all, leaves the cell with the standard
// editor.
QWidget *CorLinhaDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Escolhas escolhas = m_escolhas ? m_escolhas(index) : Escolhas{};
    if (escolhas.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cmbEscolha"));
    // The text is what the user sees and the value travels as item data, which setModelData reads
    // back through currentData.
    for (const auto &[valor, texto] : escolhas)
        combo->addItem(texto, valor);
    return combo;
}

void CorLinhaDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // findText gives -1 for a text that is not in the list; max turns that into 0, so the
        // first choice is selected.
        combo->setCurrentIndex(std::max(0, combo->findText(index.data(Qt::DisplayRole).toString())));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CorLinhaDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // A combo box without a write callback falls through to the standard handling below.
    if (auto *combo = qobject_cast<QComboBox *>(editor); combo && m_grava) {
        const QVariant valor = combo->currentData();
        platform::ui::guarded([&] { m_grava(index, valor); });
        return;
    }
    if (!m_grava) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // The editor's value is read through its Qt user property, whatever widget the base class
    // created; "text" serves editors that declare none.
    const QByteArray propriedade = editor->metaObject()->userProperty().name();
    const QVariant valor = editor->property(propriedade.isEmpty() ? "text" : propriedade.constData());
    platform::ui::guarded([&] { m_grava(index, valor); });
}

MarcaDelegate::MarcaDelegate(std::function<QColor(int)> cor, std::function<bool(int)> habilitado,
                             std::function<void(int)> alterna, QObject *parent)
    : CorLinhaDelegate(std::move(cor), parent)
    , m_habilitado(std::move(habilitado))
    , m_alterna(std::move(alterna))
{
}

// The cell background is drawn first with its text cleared, so that the raw 1 or 0 does not show
// behind the box.
void MarcaDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem fundo = option;
    initStyleOption(&fundo, index);
    fundo.text.clear();
    const QWidget *w = option.widget;
    QStyle *estilo = w ? w->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &fundo, painter, w);

    QStyleOptionButton caixa;
    // Only the indicator's size is used here; the position is worked out from the cell. An
    // indicator 13 wide in a cell centred at x 50 starts at 50 - 6 = 44.
    const QRect indicador = estilo->subElementRect(QStyle::SE_CheckBoxIndicator, &caixa, w);
    caixa.rect = QRect(option.rect.center().x() - indicador.width() / 2,
                       option.rect.center().y() - indicador.height() / 2, indicador.width(), indicador.height());
    // Anything other than "1" after trimming, null included, is drawn unchecked.
    const bool marcado = index.data(Qt::EditRole).toString().trimmed() == QLatin1String("1");
    caixa.state = (marcado ? QStyle::State_On : QStyle::State_Off)
                  | (m_habilitado && m_habilitado(index.row()) ? QStyle::State_Enabled : QStyle::State_None);
    estilo->drawControl(QStyle::CE_CheckBox, &caixa, painter, w);
}

// Returning true marks the event as handled. A double click is swallowed so that it does not go on
// to start an edit, and the release position is not tested, so the whole cell acts as the box.
bool MarcaDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::KeyPress)
        return event->type() == QEvent::MouseButtonDblClick;
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla != Qt::Key_Space && tecla != Qt::Key_Select)
            return false;
    }
    // A row that may not be toggled still consumes the event, in line with the disabled box that
    // paint draws for it.
    if (!m_habilitado || !m_habilitado(index.row()) || !m_alterna)
        return true;
    // The row number is taken out beforehand, so nothing reads the index once the callback has
    // run.
    const int linha = index.row();
    platform::ui::guarded([&] { m_alterna(linha); });
    return true;
}

// Works on a copy of the grid's palette, so its other colours stay. The inactive group gets the
// same pair, which keeps the focused row recognisable when the grid loses the keyboard focus.
void coresLinhaFocada(QWidget *grade)
{
    QPalette p = grade->palette();
    p.setColor(QPalette::Highlight, QColor(0x0A, 0x24, 0x6A));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x0A, 0x24, 0x6A));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    grade->setPalette(p);
}

} // namespace purchase_orders::lotes
