#pragma once

#include "platform/db/pgvalue.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace platform::db {
class Query;
}

namespace framework {

// A column of a statement's result as the search and filter dialogs know it.
struct SearchColumn {
    QString name;
    unsigned typeOid = 0;
};

// How a column is compared: texts as texts, numbers and dates typed, the
// rest (booleans, intervals...) through their text form.
enum class ColumnClass { Text, Number, Date, DateTime, Other };
ColumnClass classifyColumn(unsigned typeOid);

// The data columns of an open query, in order.
QList<SearchColumn> columnsOf(const platform::db::Query &query);

// The known column a chosen or typed name stands for: the exact name first,
// then the same name without regard to case. Nothing else is ever taken as
// a column, so a name never reaches SQL text except quoted from this list.
std::optional<SearchColumn> matchColumn(const QList<SearchColumn> &columns, const QString &name);

// One value bound to a named parameter of a statement.
struct BoundValue {
    QString name;
    QVariant value;
    platform::db::ParamType type = platform::db::ParamType::Auto;
};

// A piece of SQL text naming parameters, and their values.
struct SqlCondition {
    QString text;
    QList<BoundValue> values;
};

// Binds every value to the query's parameter of that name.
void bindValues(platform::db::Query &query, const QList<BoundValue> &values);

// What the user typed or chose cannot be used; message() says why, in the
// user's language, ready for a message box.
class SearchInputError : public std::runtime_error {
public:
    explicit SearchInputError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Throws SearchInputError when a typed value holds a NUL character: the
// database takes none, and cutting the text there would search for
// something else than what was typed.
void rejectNulCharacter(const QString &typed);

// Typed-value readers shared by the dialogs. A number as users type it:
// "1234", "-12,5", "1.234,56" or "1234.56". A date as dd/mm/yyyy.
std::optional<double> parseUserNumber(const QString &text);
std::optional<QDate> parseUserDate(const QString &text);

// text with "\", "%" and "_" escaped by "\" for a LIKE ... ESCAPE '\'.
QString escapeLike(const QString &text);
// The ESCAPE clause that goes with escapeLike (a single backslash whatever
// standard_conforming_strings says).
inline const QString LikeEscape = QStringLiteral(" ESCAPE E'\\\\'");

// The column as a text expression for LIKE: texts as they are, dates and
// date-times as users read them (DD/MM/YYYY), the rest cast to text.
QString likeExpression(const SearchColumn &column);

} // namespace framework
