#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::db {

/// A modify statement of the form `UPDATE table SET a = :A, b = expr ... WHERE
/// condition`, taken apart so that each row writes only the columns whose
/// values it changed, on the condition that those columns still hold the
/// values the row was read with.
///
/// The result is one statement per set of changed columns:
///
///     UPDATE table SET a = :A
///     WHERE (condition)
///       AND a IS NOT DISTINCT FROM :"OLD_A"
///
/// so another session's change of any other column is kept, and its change of
/// a column this row writes makes the statement touch no row (the caller then
/// reports the row as changed by another user, and nothing is written).
class ModifyStatement {
public:
    struct Assignment {
        QString text;    ///< the assignment as written ("a = :A")
        QString column;  ///< the column assigned, as written (empty: not a plain column)
        QString field;   ///< the field named by a right side that is a lone `:param`; empty otherwise
    };

    /// Takes the statement apart; nothing when it is not a single UPDATE with
    /// a SET list and a WHERE condition at its top level (a routine call, an
    /// UPDATE ... FROM or RETURNING...): such a statement is run as written.
    static std::optional<ModifyStatement> parse(const QString &sql);

    const std::vector<Assignment> &assignments() const { return m_assignments; }

    /// How a written column is compared with the value it was read with.
    struct Check {
        int assignment = -1;
        /// What is compared: the column itself when empty. The database side
        /// of a value that the reading statement computed (a COALESCE, a
        /// rounding) gives the same expression here.
        QString expression;
        /// Rounds both sides the way values of this kind are read (a
        /// timestamp read to the millisecond, a number read as a double).
        enum class Kind { Exact, Timestamp, Number } kind = Kind::Exact;
    };

    /// The statement for one row: the assignments given by index, and the
    /// original condition with a check of each written column.
    QString text(const std::vector<int> &assignments, const std::vector<Check> &checks) const;

private:
    QString m_head;  // "UPDATE table SET"
    std::vector<Assignment> m_assignments;
    QString m_condition;
};

} // namespace platform::db
