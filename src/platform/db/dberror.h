#pragma once

#include <QString>

#include <exception>
#include <string>

struct pg_conn;
struct pg_result;

namespace platform::db {

/// SQLSTATE-like codes of the errors this layer raises itself. They sit in the
/// implementation-defined class "XR" so they never clash with the server's.
namespace ErrorCode {
/// A modify or delete statement of the update object touched no row.
inline constexpr const char RecordChanged[] = "XR001";
/// A parameter of a statement has no value (never set, not even to null).
inline constexpr const char MissingParameter[] = "XR002";
/// A field name matches no field of the data set.
inline constexpr const char UnknownField[] = "XR003";
/// The operation is not allowed in the data set's current state.
inline constexpr const char InvalidState[] = "XR004";
/// A value could not be converted to the type asked for.
inline constexpr const char Conversion[] = "XR005";
/// The connection is missing or broken.
inline constexpr const char Connection[] = "08006";
/// Cached changes exist but the data set has no update object to store them.
inline constexpr const char NoUpdateObject[] = "XR006";
}

/// The one exception type of the database layer.
///
/// Carries the SQLSTATE (`sqlState()`, five characters; the server's own code
/// or one of `ErrorCode`), the primary message, the server's detail and hint
/// when it sent them, and the statement that failed. Callers decide on the
/// code, never on the text: a routine's P0001 message may be shown as it stands.
class DbError : public std::exception {
public:
    DbError(std::string sqlState, QString message, QString detail = {}, QString statement = {},
            QString hint = {});

    /// Builds the error from a failed result (reads PG_DIAG_* fields).
    static DbError fromResult(const pg_result *result, const QString &statement);
    /// Builds the error from the connection's last error (no result available).
    static DbError fromConnection(const pg_conn *conn, const QString &statement);
    /// The error raised when a modify or delete touched no row.
    static DbError recordChanged(const QString &statement);

    const std::string &sqlState() const { return m_sqlState; }
    const QString &message() const { return m_message; }
    const QString &detail() const { return m_detail; }
    const QString &hint() const { return m_hint; }
    const QString &statement() const { return m_statement; }

    /// True for `ErrorCode::RecordChanged`.
    bool isRecordChanged() const;

    /// "message" plus detail, in UTF-8 (no statement: statements may be long).
    const char *what() const noexcept override;

private:
    std::string m_sqlState;
    QString m_message;
    QString m_detail;
    QString m_statement;
    QString m_hint;
    std::string m_what;
};

} // namespace platform::db
