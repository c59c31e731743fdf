#pragma once

#include <QLineEdit>
#include <QPointer>

namespace platform::db {
class Query;
}

namespace payables {

// A read-only text showing one field of a query's current row with the
// field's display format ("1.500,00"); it follows the row and its edits.
class DBText : public QLineEdit {
    Q_OBJECT
public:
    DBText(platform::db::Query *query, const QString &fieldName, QWidget *parent = nullptr);

    // Shows another field (of another query).
    void bind(platform::db::Query *query, const QString &fieldName);
    void refresh();

private:
    QPointer<platform::db::Query> m_query;
    QString m_field;
};

} // namespace payables
