#include "framework/NumEdit.h"

#include "framework/numeditkeys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QCoreApplication>
#include <QTimer>

#include <cmath>

namespace framework {

namespace {

QChar g_decimal = QLatin1Char(',');
QChar g_thousands = QLatin1Char('.');

// The edit that is taking its focus back right now. Another edit losing the
// focus to it must not claim the focus in turn: two edits out of range would
// otherwise pass the focus back and forth for ever.
TNumEdit *g_reclaiming = nullptr;

} // namespace

TNumEdit::TNumEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QChar TNumEdit::decimalSeparator()
{
    return g_decimal;
}

QChar TNumEdit::thousandsSeparator()
{
    return g_thousands;
}

void TNumEdit::setSeparators(QChar decimal, QChar thousands)
{
    g_decimal = decimal;
    g_thousands = thousands;
}

double TNumEdit::Value() const
{
    // A text equal to the control's name is the placeholder a blank form shows.
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return NumEditKeys::parse(text(), g_decimal);
}

void TNumEdit::setValue(double value)
{
    setText(NumEditKeys::plain(value, m_decimals, g_decimal));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    const double value = Value();
    m_decimals = std::max(0, decimals);
    setValue(value);
}

void TNumEdit::setShowSeparator(bool show)
{
    m_showSeparator = show;
    update();
}

bool TNumEdit::fitsCode() const
{
    const double value = Value();
    return std::isfinite(value) && std::abs(value) <= 2147483647.0;
}

QString TNumEdit::codeTooLargeMessage()
{
    return QCoreApplication::translate("TNumEdit", "O código informado é grande demais; verifique o número digitado.");
}

bool TNumEdit::inRange() const
{
    if (m_minValue == 0 && m_maxValue == 0)
        return true;
    const double value = Value();
    return m_minValue <= value && value <= m_maxValue;
}

QString TNumEdit::paintedText() const
{
    if (m_showSeparator)
        return NumEditKeys::grouped(Value(), m_decimals, g_decimal, g_thousands);
    return NumEditKeys::plain(Value(), m_decimals, g_decimal);
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key;
    if (event->matches(QKeySequence::Copy))
        key = QChar(NumEditKeys::CtrlC);
    else if (event->matches(QKeySequence::Paste))
        key = QChar(NumEditKeys::CtrlV);
    else if (event->matches(QKeySequence::Cut))
        key = QChar(NumEditKeys::CtrlX);
    else if (event->key() == Qt::Key_Backspace)
        key = QChar(NumEditKeys::Backspace);
    else if (!event->text().isEmpty() && event->text().at(0).isPrint()
             && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        key = event->text().at(0);
    if (key.isNull()) {
        // Navigation, Delete, Enter, Tab...: the edit's own handling.
        QLineEdit::keyPressEvent(event);
        return;
    }

    NumEditState state{text(), cursorPosition(), 0};
    if (hasSelectedText()) {
        state.selStart = selectionStart();
        state.selLength = selectionLength();
    }
    const NumEditKeyResult result = NumEditKeys::press(state, key, m_decimals, g_decimal);
    if (result.beep)
        QApplication::beep();
    if (result.passToEdit) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (result.state.text != text()) {
        setText(result.state.text);
        emit textEdited(result.state.text);
    }
    if (result.state.selLength > 0)
        setSelection(result.state.selStart, result.state.selLength);
    else
        setCursorPosition(result.state.selStart);
    event->accept();
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    setText(NumEditKeys::plain(Value(), m_decimals, g_decimal));
    QLineEdit::focusInEvent(event);
    selectAll();
    m_selectOnClick = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (m_selectOnClick) {
        // The click that brought the focus selects everything, as Tab does.
        m_selectOnClick = false;
        selectAll();
    }
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_selectOnClick = false;
    update();
    // Losing the focus to another window (a message box, a menu) or while
    // the form closes is not leaving the field.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
        || reason == Qt::MenuBarFocusReason)
        return;
    if (!isVisible() || !window()->isVisible())
        return;
    if (g_reclaiming != nullptr && g_reclaiming != this)
        return;
    if (inRange() || m_reclaimPending)
        return;
    // Qt is in the middle of moving the focus: take it back once that is done.
    m_reclaimPending = true;
    QTimer::singleShot(0, this, &TNumEdit::takeFocusBack);
}

void TNumEdit::takeFocusBack()
{
    m_reclaimPending = false;
    if (!isVisible() || !isEnabled() || inRange())
        return;
    g_reclaiming = this;
    setFocus(Qt::OtherFocusReason);
    selectAll();
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange)))
        emit outOfRange();
    else
        QApplication::beep();
    g_reclaiming = nullptr;
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    area = area.marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::Text));
    painter.drawText(area, int(alignment() | Qt::AlignVCenter), paintedText());
}

} // namespace framework
