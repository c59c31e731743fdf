#pragma once

#include <QMap>
#include <QStringList>

namespace platform::db {

/// The statements that store a data set's cached rows (its "update object").
///
/// Each statement names fields as parameters: `:F` is the field's new value,
/// `:OLD_F` its value as loaded (both matched without regard to case). A
/// parameter that names no field is an error. A statement that is empty or
/// holds only comments stores nothing for that kind of change (in-memory
/// tables use that on purpose). A modify or delete that touches no row
/// raises `ErrorCode::RecordChanged`.
///
/// A modify statement written `UPDATE t SET col = :F, ... WHERE condition`
/// writes, for each row, only the columns whose field the row changed, and
/// only while each of them still holds the value the row was read with
/// (modifystatement.h): another session's change of the same row is never
/// undone, and its change of a column written here refuses the row with
/// `ErrorCode::RecordChanged`. A row that changed none of the written fields
/// runs nothing. Any other modify statement runs as written.
struct UpdateSql {
    QStringList insertSql;
    QStringList modifySql;
    QStringList deleteSql;
    /// For columns whose field the reading statement computes: the database
    /// expression that gives the value as read (column name in upper case ->
    /// expression, such as "COALESCE(RASTREADO, 0)"), or an empty expression
    /// for a derived column that is written without that check.
    QMap<QString, QString> comparedAs = {};
};

} // namespace platform::db
