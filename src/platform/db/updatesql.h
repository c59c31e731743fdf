#pragma once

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
struct UpdateSql {
    QStringList insertSql;
    QStringList modifySql;
    QStringList deleteSql;
};

} // namespace platform::db
