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
/// The server did not answer within the session's time limit.
inline constexpr const char ServerNotResponding[] = "XR007";
/// A value cannot travel to the server as it stands (a text with a NUL
/// character, a number that is not finite).
inline constexpr const char InvalidValue[] = "XR008";
/// A row lock or a table lock was not obtained within the lock time-out.
inline constexpr const char LockNotAvailable[] = "55P03";
/// The statement was cancelled (statement time-out or a cancel request).
inline constexpr const char QueryCanceled[] = "57014";
/// A number does not fit the type of the column or parameter it goes to.
inline constexpr const char NumberOutOfRange[] = "22003";
}

/// The one exception type of the database layer.
///
/// Carries the SQLSTATE (`sqlState()`, five characters; the server's own code
/// or one of `ErrorCode`), the primary message, the server's detail and hint
/// when it sent them, and the statement that failed. Callers decide on the
/// code, never on the text: a routine's P0001 message may be shown as it stands.
///
/// Errors a user cannot act on in the server's words (a lost connection, a
/// time-out, a lock held by another session) carry a Portuguese message;
/// the text the server or libpq gave is kept in `technicalText()` for the
/// error window's technical details.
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
    /// The connection broke while (or before) a statement ran; `technical`
    /// is what libpq or the server said.
    static DbError connectionLost(const QString &technical, const QString &statement);
    /// The connection was lost and could not be established again.
    static DbError reconnectFailed(const QString &technical, const QString &statement);
    /// No answer from the server within `seconds`.
    static DbError serverNotResponding(int seconds, const QString &statement);

    const std::string &sqlState() const { return m_sqlState; }
    const QString &message() const { return m_message; }
    const QString &detail() const { return m_detail; }
    const QString &hint() const { return m_hint; }
    const QString &statement() const { return m_statement; }

    /// The server's or libpq's own text when `message()` is a translation;
    /// otherwise empty.
    const QString &technicalText() const { return m_technical; }
    void setTechnicalText(const QString &text) { m_technical = text; }

    /// True for `ErrorCode::RecordChanged`.
    bool isRecordChanged() const;
    /// True when the connection is gone (class 08, a server shutting the
    /// session down, no answer): the session re-connects before its next
    /// statement.
    bool isConnectionLost() const;
    /// True for a lock time-out or a statement time-out.
    bool isTimeout() const;

    /// "message" plus detail, in UTF-8 (no statement: statements may be long).
    const char *what() const noexcept override;

private:
    std::string m_sqlState;
    QString m_message;
    QString m_detail;
    QString m_statement;
    QString m_hint;
    QString m_technical;
    std::string m_what;
};

} // namespace platform::db
