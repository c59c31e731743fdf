#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>

class QWidget;

#include "platform/db/query.h"

namespace platform::ui {

// Binds an editor to one field of a Query's current row, the way data-aware
// controls behave: the editor shows the field's value whenever the row or
// the value changes, and what the user typed or chose goes into the field
// (putting the query into edit state) when the editor is left: a line edit
// or date edit on editingFinished, a memo on losing the focus, a combo on a
// choice, a check box at once. commit() writes a pending value on demand,
// before a save.
//
// Editors: QLineEdit (text; a numeric edit exposing a double "Value"
// property is read and written through it), QPlainTextEdit and QTextEdit
// (memos), QComboBox (its text, or the values set by setChoices), QDateEdit
// and QDateTimeEdit (a blank, shown by the special value text, is null) and
// QCheckBox (setCheckValues; true and false by default). An empty text is
// written as null. A line edit bound to a decimal field (numeric, real)
// shows the number with the workstation's decimal separator and takes it
// typed ("285,5") as well as the point; the field receives it in the C
// locale.
class DataLink : public QObject {
    Q_OBJECT
public:
    // Binds editor to field (by name, no regard to case); the link lives as
    // a child of the editor. Binding again replaces the earlier link.
    static DataLink *bind(QWidget *editor, platform::db::Query *query, const QString &fieldName);
    // The link of an editor (or of the editor that contains widget, as a
    // combo's line edit), nullptr when none.
    static DataLink *of(const QWidget *widget);

    QWidget *editor() const { return m_editor; }
    platform::db::Query *query() const { return m_query; }
    const QString &fieldName() const { return m_fieldName; }

    // A combo's items as texts shown and values stored.
    void setChoices(const QStringList &texts, const QVariantList &values);
    // The values a check box stores when checked and unchecked.
    void setCheckValues(const QVariant &checked, const QVariant &unchecked);

    // The value the editor holds now (null for an empty text).
    QVariant editorValue() const;
    // True when the editor holds a value other than the field's.
    bool isModified() const;
    // Writes the editor's value into the field when it differs, putting a
    // browsing query into edit state. Throws the query's DbError.
    void commit();
    // Shows the field's value of the current row (blank without a row).
    void refresh();

private:
    DataLink(QWidget *editor, platform::db::Query *query, const QString &fieldName);
    bool eventFilter(QObject *watched, QEvent *event) override;
    QVariant fieldValue() const;
    bool isNumericField() const;
    void show(const QVariant &value);
    void commitFromEditor();
    void userEdited();
    void onRowChanged(int row);

    enum class Kind { Line, Number, Memo, RichMemo, Combo, Date, DateTime, Check };

    QWidget *m_editor;
    QPointer<platform::db::Query> m_query;
    QString m_fieldName;
    Kind m_kind;
    QStringList m_choiceTexts;
    QVariantList m_choiceValues;
    QVariant m_checked = true;
    QVariant m_unchecked = false;
    QVariant m_shown;
    bool m_showing = false;
    bool m_dirty = false;
};

} // namespace platform::ui
