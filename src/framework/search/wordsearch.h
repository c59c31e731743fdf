#pragma once

#include "framework/search/searchcolumns.h"

#include <QStringList>

namespace framework {

// The word search of the look-up dialogs, without widgets: the statement
// the dialog runs and the condition a typed word adds to it.
//
// The caller's SELECT becomes a sub-select with an alias, followed by the
// WHERE and ORDER BY markers. A search puts one condition line between the
// markers; a title click puts one ORDER BY line after the second. Column
// and operator come from lists (the result's own columns, the operators
// below) and are matched, never copied, into the text; the word is always
// a bound parameter.

enum class SearchOperator {
    StartsWith,   // "Iniciado"
    EndsWith,     // "Finalizado"
    Contains,     // "Contendo"
    Equal,        // "="
    Less,         // "<"
    LessEqual,    // "<="
    Greater,      // ">"
    GreaterEqual, // ">="
    NotEqual,     // "<>"
};

// Operator texts in the order each dialog family offers them: the newer
// dialogs start with "Iniciado", the older one with "Contendo".
enum class OperatorOrder { StartsFirst, ContainsFirst };
QStringList operatorTexts(OperatorOrder order);
std::optional<SearchOperator> matchOperator(const QString &text);

// How the word and the column are compared for text columns.
enum class CaseMode { Upper, Lower, Identical };

// The parameter a search condition binds.
inline const QString WordSearchParam = QStringLiteral("WordSearch");

// The condition "<column predicate>" for word on the column named
// columnText with the operator operatorText. Texts compare (by caseMode)
// with LIKE, the user's % and _ taken literally; numbers and dates compare
// typed. Throws SearchInputError when the column or operator is unknown, or
// the word is no number or date where the column needs one.
SqlCondition wordCondition(const QList<SearchColumn> &columns, const QString &columnText,
                           const QString &operatorText, const QString &word, CaseMode caseMode);

// "SELECT * FROM (", sql, ") X", the markers and, with orderField, its
// ORDER BY line. A trailing ";" of sql is dropped (it cannot stand inside).
QStringList searchStatement(const QString &sql, const QString &orderField = {});
// The multi-select dialog's form: "SELECT T.*  FROM (", sql, ") T ", markers.
QStringList reportStatement(const QString &sql);

// lines with its search condition replaced by "WHERE " + condition.
QStringList withSearchCondition(const QStringList &lines, const QString &condition);
// lines with its ORDER BY tail replaced by one ascending order on field.
QStringList withTitleOrder(const QStringList &lines, const QString &field);

// The older dialog's parameter value: the trimmed word in upper case with
// the wildcards of its mode (its own % and _ escaped).
enum class PesquisaMode { Conteudo, IniciadoPor, FinalizadoPor };
QString wordSearchValue(const QString &word, PesquisaMode mode);

// The older dialog's title click on a one-line statement: split at the
// first "where" and "order by" (whole words, any case), keep the condition
// and order by field, toggling between ascending and descending.
QString toggledTitleOrder(const QString &sql, const QString &field);

} // namespace framework
