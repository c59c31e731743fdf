/*
 * Carries one field's value between a query's current row and an editor widget, in both
 * directions. The constructor picks the kind of editor and wires its signals; editorValue() and
 * show() then switch on that kind to read and fill it. Query signals lead to refresh(), which
 * fills the editor, while leaving or choosing in the editor leads to commit(), which writes the
 * field. Two flags keep the directions apart: m_showing marks changes the link itself makes, and
 * m_dirty marks user input not yet written. m_shown remembers the field value last displayed or
 * committed, so a refresh can tell whether the field has changed.
 */
#include "platform/ui/datalink.h"

#include "platform/db/displayformat.h"
#include "platform/db/pgvalue.h"
#include "platform/db/query.h"
#include "platform/ui/slotguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <cmath>

namespace platform::ui {

using platform::db::Query;

namespace {

// Dynamic property on the editor that holds its link as a QObject pointer; bind() writes it and
// of() reads it.
const char LinkProperty[] = "xarvo_datalink";

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Compares a value read from an editor with one from a field, whose types may differ. Null equals
// only null, so an empty editor differs from a field holding 0. If either side is a number both
// are compared as doubles, so the text "2.50" matches 2.5; dates follow the same pattern, and the
// rest compares as text.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    // The tolerance absorbs binary rounding, so a value such as 0.1 + 0.2 still counts as 0.3 and
    // does not mark the field as changed.
    if (isNumber(a) || isNumber(b))
        return std::fabs(a.toDouble() - b.toDouble()) < 1e-9;
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return a.toDate() == b.toDate();
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime();
    return a.toString() == b.toString();
}

// The decimal separator people type at this workstation (pt-BR: ',').
QChar workstationDecimal()
{
    const QString point = platform::db::displayLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

// Typed number text as the C locale reads it: one workstation separator
// becomes the point ("285,5" -> "285.5"). A text that also holds a point, or
// more than one separator, is left as typed for the field to refuse: a
// grouped "1.234,5" is never guessed at.
QString cLocaleNumberText(const QString &text)
{
    // With ',' as separator, "285,5" passes the test and is converted, while "1,234,5" has two
    // commas and is returned unchanged.
    const QChar decimal = workstationDecimal();
    if (decimal == QLatin1Char('.') || text.count(decimal) != 1 || text.contains(QLatin1Char('.')))
        return text;
    QString c = text;
    c.replace(decimal, QLatin1Char('.'));
    return c;
}

QVariant textValue(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A blank date shows as the special value text at the minimum date.
void prepareBlankDate(QDateTimeEdit *edit)
{
    // Qt shows the special text only while the editor stands at its minimum, so the minimum serves
    // as the blank. An editor that already has a special text keeps its own text and minimum.
    if (edit->specialValueText().isEmpty()) {
        edit->setSpecialValueText(QStringLiteral(" "));
        edit->setMinimumDate(QDate(1900, 1, 1));
    }
}

} // namespace

DataLink::DataLink(QWidget *editor, Query *query, const QString &fieldName)
    : QObject(editor)
    , m_editor(editor)
    , m_query(query)
    , m_fieldName(fieldName)
{
    setObjectName(QStringLiteral("DataLink_") + fieldName);
    if (auto *check = qobject_cast<QCheckBox *>(editor)) {
        m_kind = Kind::Check;
        // clicked comes from the user only; setChecked() in show() does not emit it, so filling
        // the box never commits.
        connect(check, &QCheckBox::clicked, this, [this] { guarded([this] { commitFromEditor(); }); });
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        m_kind = Kind::Combo;
        connect(combo, &QComboBox::activated, this, [this] { guarded([this] { commitFromEditor(); }); });
        // This signal also fires when the link itself changes the combo, which is why userEdited()
        // tests m_showing.
        connect(combo, &QComboBox::currentTextChanged, this, &DataLink::userEdited);
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                    [this] { guarded([this] { commitFromEditor(); }); });
    } else if (auto *dateEdit = qobject_cast<QDateTimeEdit *>(editor)) {
        // QDateEdit derives from QDateTimeEdit, so the outer cast accepts both and this one tells
        // them apart.
        m_kind = qobject_cast<QDateEdit *>(editor) ? Kind::Date : Kind::DateTime;
        prepareBlankDate(dateEdit);
        connect(dateEdit, &QDateTimeEdit::dateTimeChanged, this, &DataLink::userEdited);
        connect(dateEdit, &QDateTimeEdit::editingFinished, this,
                [this] { guarded([this] { commitFromEditor(); }); });
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        m_kind = Kind::Memo;
        connect(memo, &QPlainTextEdit::textChanged, this, &DataLink::userEdited);
        // Plain and rich text editors have no editingFinished signal; eventFilter() watches for
        // the loss of focus instead.
        memo->installEventFilter(this);
    } else if (auto *rich = qobject_cast<QTextEdit *>(editor)) {
        m_kind = Kind::RichMemo;
        connect(rich, &QTextEdit::textChanged, this, &DataLink::userEdited);
        rich->installEventFilter(this);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // indexOfProperty() returns -1 when the class declares no such property, which makes it a
        // plain text line.
        const int valueProperty = line->metaObject()->indexOfProperty("Value");
        m_kind = valueProperty >= 0 ? Kind::Number : Kind::Line;
        connect(line, &QLineEdit::textEdited, this, &DataLink::userEdited);
        connect(line, &QLineEdit::editingFinished, this,
                [this] { guarded([this] { commitFromEditor(); }); });
    } else {
        throw std::invalid_argument("DataLink: unsupported editor "
                                    + editor->objectName().toStdString());
    }
    connect(query, &Query::reset, this, &DataLink::refresh);
    connect(query, &Query::currentRowChanged, this, &DataLink::refresh);
    connect(query, &Query::stateChanged, this, &DataLink::refresh);
    connect(query, &Query::rowChanged, this, &DataLink::onRowChanged);
}

DataLink *DataLink::bind(QWidget *editor, Query *query, const QString &fieldName)
{
    // of() also climbs to parent widgets, so the link it finds may belong to a container. Only a
    // link on this very editor is replaced; deleting it also drops its connections, so the two
    // never both write.
    if (DataLink *old = of(editor); old && old->m_editor == editor)
        delete old;
    auto *link = new DataLink(editor, query, fieldName);
    editor->setProperty(LinkProperty, QVariant::fromValue<QObject *>(link));
    link->refresh();
    return link;
}

DataLink *DataLink::of(const QWidget *widget)
{
    // Starts at the widget itself and stops after its window, so a dialog never picks up a link
    // from the window that owns it.
    for (const QWidget *w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant v = w->property(LinkProperty);
        if (v.isValid())
            return qobject_cast<DataLink *>(v.value<QObject *>());
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void DataLink::setChoices(const QStringList &texts, const QVariantList &values)
{
    m_choiceTexts = texts;
    m_choiceValues = values;
    if (auto *combo = qobject_cast<QComboBox *>(m_editor)) {
        // Clearing and refilling the list emits currentTextChanged; the flag keeps that from
        // counting as user input.
        m_showing = true;
        combo->clear();
        combo->addItems(texts);
        m_showing = false;
    }
    // The refill lost the selection, so the item for the field's value is chosen again.
    refresh();
}

void DataLink::setCheckValues(const QVariant &checked, const QVariant &unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    refresh();
}

QVariant DataLink::fieldValue() const
{
    if (!m_query || !m_query->isActive() || m_query->currentRow() < 0)
        return {};
    const db::Field field = m_query->findField(m_fieldName);
    return field.isValid() ? field.value() : QVariant();
}

QVariant DataLink::editorValue() const
{
    switch (m_kind) {
    case Kind::Line: {
        const QString text = static_cast<QLineEdit *>(m_editor)->text();
        // Only decimal fields have their text trimmed and converted; other fields receive the text
        // exactly as typed, spaces included.
        return textValue(isNumericField() ? cLocaleNumberText(text.trimmed()) : text);
    }
    case Kind::Number: {
        auto *line = static_cast<QLineEdit *>(m_editor);
        // An emptied number edit means null, not zero.
        return line->text().isEmpty() ? QVariant() : line->property("Value");
    }
    case Kind::Memo:
        return textValue(static_cast<QPlainTextEdit *>(m_editor)->toPlainText());
    case Kind::RichMemo:
        return textValue(static_cast<QTextEdit *>(m_editor)->toPlainText());
    case Kind::Combo: {
        auto *combo = static_cast<QComboBox *>(m_editor);
        if (m_choiceValues.isEmpty())
            return textValue(combo->currentText());
        // Texts and values are paired by position: with texts A, B and values 1, 2, choosing B
        // yields 2. A text outside the list yields null.
        const int at = m_choiceTexts.indexOf(combo->currentText());
        return at >= 0 ? m_choiceValues.value(at) : QVariant();
    }
    case Kind::Date: {
        auto *edit = static_cast<QDateEdit *>(m_editor);
        // The minimum date stands for blank, so that one day cannot be stored through this editor.
        return edit->date() == edit->minimumDate() ? QVariant() : QVariant(edit->date());
    }
    case Kind::DateTime: {
        auto *edit = static_cast<QDateTimeEdit *>(m_editor);
        return edit->dateTime() == edit->minimumDateTime() ? QVariant() : QVariant(edit->dateTime());
    }
    case Kind::Check:
        return static_cast<QCheckBox *>(m_editor)->isChecked() ? m_checked : m_unchecked;
    }
    return {};
}

bool DataLink::isNumericField() const
{
    if (!m_query || !m_query->isActive())
        return false;
    const db::Field field = m_query->findField(m_fieldName);
    if (!field.isValid())
        return false;
    const unsigned oid = field.typeOid();
    return oid == db::Oid::Numeric || oid == db::Oid::Float4 || oid == db::Oid::Float8;
}

bool DataLink::isModified() const
{
    return !sameValue(editorValue(), fieldValue());
}

void DataLink::commit()
{
    // With no row, or with nothing changed, the query stays out of edit state and the pending mark
    // is simply dropped.
    if (!m_query || !m_query->isActive() || m_query->currentRow() < 0 || !isModified()) {
        m_dirty = false;
        return;
    }
    // Read before edit(): a state change signal reaches refresh(), which may put the field's old
    // value back into the editor.
    const QVariant value = editorValue();
    // A query in any other state, such as one already editing, is left in that state.
    if (m_query->state() == Query::State::Browse)
        m_query->edit();
    m_query->fieldByName(m_fieldName).setValue(value);
    m_dirty = false;
    // Reads the field back, so later refreshes compare with what it reports rather than with what
    // was typed.
    m_shown = fieldValue();
}

void DataLink::commitFromEditor()
{
    if (!m_showing)
        commit();
}

void DataLink::userEdited()
{
    if (!m_showing)
        m_dirty = true;
}

void DataLink::onRowChanged(int row)
{
    // Changes to other rows do not touch the editor, which displays the current row alone.
    if (m_query && row == m_query->currentRow())
        refresh();
}

void DataLink::refresh()
{
    // Say the field holds 10 and the user has typed 12 without leaving. A signal that finds the
    // field still at 10 leaves the 12 alone; one that finds 11 overwrites it.
    const QVariant value = fieldValue();
    // Keep what the user is typing unless the field itself changed under it.
    if (m_dirty && m_editor->hasFocus() && sameValue(value, m_shown))
        return;
    show(value);
}

void DataLink::show(const QVariant &value)
{
    // The setters below emit change signals synchronously, so the flag must stay up until the last
    // of them has run.
    m_showing = true;
    const bool null = !value.isValid() || value.isNull();
    switch (m_kind) {
    case Kind::Line: {
        QString text = null ? QString() : value.toString();
        // A double 285.5 converts to text with a point and is displayed as "285,5" under a comma
        // locale. cLocaleNumberText() reverses this on reading.
        if (!null && isNumber(value) && isNumericField())
            text.replace(QLatin1Char('.'), workstationDecimal());
        static_cast<QLineEdit *>(m_editor)->setText(text);
        break;
    }
    case Kind::Number:
        if (null)
            static_cast<QLineEdit *>(m_editor)->clear();
        else
            m_editor->setProperty("Value", value.toDouble());
        break;
    case Kind::Memo:
        static_cast<QPlainTextEdit *>(m_editor)->setPlainText(null ? QString() : value.toString());
        break;
    case Kind::RichMemo:
        static_cast<QTextEdit *>(m_editor)->setPlainText(null ? QString() : value.toString());
        break;
    case Kind::Combo: {
        auto *combo = static_cast<QComboBox *>(m_editor);
        int at = -1;
        if (!null && !m_choiceValues.isEmpty()) {
            for (int i = 0; i < m_choiceValues.size(); ++i)
                if (sameValue(m_choiceValues.at(i), value))
                    at = i;
            // The stored value is turned into its text and the item is found by that text; a value
            // without a match leaves the combo with no selection.
            combo->setCurrentIndex(at >= 0 ? combo->findText(m_choiceTexts.at(at)) : -1);
        } else if (combo->isEditable()) {
            combo->setCurrentText(null ? QString() : value.toString());
        } else {
            combo->setCurrentIndex(null ? -1 : combo->findText(value.toString()));
        }
        break;
    }
    case Kind::Date: {
        auto *edit = static_cast<QDateEdit *>(m_editor);
        // Moving to the minimum makes the special text appear, the counterpart of the test in
        // editorValue().
        edit->setDate(null ? edit->minimumDate() : value.toDate());
        break;
    }
    case Kind::DateTime: {
        auto *edit = static_cast<QDateTimeEdit *>(m_editor);
        edit->setDateTime(null ? edit->minimumDateTime() : value.toDateTime());
        break;
    }
    case Kind::Check:
        // Null shows as unchecked, as does a value other than the checked one.
        static_cast<QCheckBox *>(m_editor)->setChecked(!null && sameValue(value, m_checked));
        break;
    }
    m_shown = value;
    m_dirty = false;
    m_showing = false;
}

bool DataLink::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::FocusOut)
        guarded([this] { commitFromEditor(); });
    // The event is passed on, since the memo still needs it for its own focus handling.
    return QObject::eventFilter(watched, event);
}

} // namespace platform::ui
