#pragma once

#include <QGroupBox>
#include <QPointer>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace platform::db {
class Query;
}

namespace payables {

// A radio group bound to one text field: one button per item, each storing
// its value. Choosing a button writes the field (putting the query in
// edit); the group follows the field when the row or value changes.
// itemIndexChanged fires on every change of the chosen item, clicked when
// the user chose one.
class DBRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit DBRadioGroup(const QString &caption, QWidget *parent = nullptr);

    void bind(platform::db::Query *query, const QString &fieldName);
    // Replaces the items (captions shown, values stored).
    void setItems(const QStringList &captions, const QStringList &values);

    int count() const { return m_values.size(); }
    QRadioButton *button(int index) const;
    int itemIndex() const;
    // Chooses an item without writing the field (-1: none).
    void setItemIndex(int index);
    // Chooses an item and writes the field, as a click would (also when
    // the group is disabled).
    void choose(int index) { chosen(index); }
    // The value of an item ("" when out of range).
    QString value(int index) const;
    int indexOf(const QString &value) const;
    // A read-only group shows its choice but takes no clicks.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

signals:
    void itemIndexChanged(int index);
    void clicked(int index);

private:
    void refresh();
    void chosen(int index);

    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
    QStringList m_values;
    QPointer<platform::db::Query> m_query;
    QString m_field;
    int m_index = -1;
    bool m_readOnly = false;
    bool m_refreshing = false;
};

} // namespace payables
