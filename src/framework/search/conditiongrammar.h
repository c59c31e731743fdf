#pragma once

#include "framework/search/searchcolumns.h"

#include <QStringList>

namespace framework {

// The condition language of the free filter dialog, and nothing more:
//
//   condition  := term { (AND | OR) term }
//   term       := [NOT] ( "(" condition ")" | predicate )
//   predicate  := column ( compare value
//                        | [NOT] LIKE text
//                        | [NOT] BETWEEN value AND value
//                        | [NOT] IN "(" value { "," value } ")"
//                        | IS [NOT] NULL )
//   compare    := "=" | "<>" | "!=" | "<" | "<=" | ">" | ">="
//   value      := text | number | to_date(text, 'DD-MM-YYYY')
//   column     := "quoted name" | name       (one of the list's columns)
//   text       := 'characters' ('' for a quote)
//
// Keywords in any case. The condition is rebuilt from what was parsed:
// columns quoted from the column list, operators from the grammar, every
// value a typed parameter (<prefix><n>): a number or a date column needs a
// number or a date (a text holding one is accepted), so no text typed in
// the memo ever reaches the server as SQL.
struct ParsedCondition {
    QString sql;
    QList<BoundValue> values;
};

// Throws SearchInputError naming what was expected and where.
ParsedCondition parseCondition(const QString &text, const QList<SearchColumn> &columns,
                               const QString &paramPrefix);

// The literal an operator button writes into the memo for a typed value,
// by the column's kind: a text in quotes (quotes doubled), a date as
// to_date('dd-mm-yyyy','DD-MM-YYYY') from dd/mm/yyyy, a number as typed.
// Throws SearchInputError "Data Inválida!\nEstilo válido : DD/MM/AAAA" or
// for a number column a text that is no number.
QString conditionLiteral(const SearchColumn &column, const QString &typed);
// A text literal: 'text' with embedded quotes doubled.
QString textLiteral(const QString &text);

// The order list ("\"NOME\"", "\"VALOR\" desc", ...) as an ORDER BY list of
// known columns; throws SearchInputError for an entry that names none.
QString orderClause(const QStringList &entries, const QList<SearchColumn> &columns);

} // namespace framework
