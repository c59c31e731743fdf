/*
 * Writes a query's pending inserts, modifies and deletes to PostgreSQL as prepared statements,
 * using libpq's pipeline mode. Each record that needs storing becomes a job pointing at a
 * statement, which rows with the same text share, and parameters are bound to fields before the
 * transaction opens. Jobs go out in batches, and the answers are read back in the order the
 * commands were sent. The first failure stops further batches and is thrown once the work is
 * undone, through a savepoint when an outer transaction was joined.
 */
#include "platform/db/updateapplier.h"

#include "platform/db/dberror.h"
#include "platform/db/modifystatement.h"
#include "platform/db/pgvalue.h"
#include "platform/db/query.h"
#include "platform/db/savepoint.h"
#include "platform/db/session.h"
#include "platform/db/sqlparser.h"
#include "platform/db/transaction.h"

#include <libpq-fe.h>

#include <array>
#include <map>
#include <optional>

namespace platform::db {

namespace {

// Rows sent before each synchronisation point; keeps what waits in the
// socket buffers small whatever the number of rows.
constexpr int kBatchSize = 1000;

enum KindIndex { InsertKind, ModifyKind, DeleteKind };

// Source of one placeholder's value. Its position in `bindings` is the `$n` number less one; `old`
// picks the value as it was read instead of the current one.
struct Binding {
    int field = -1;
    bool old = false;
};

// One prepared statement of the apply.
struct Statement {
    QString text;
    bool checkRows = false;  // a modify or delete must touch a row
    ParsedSql parsed;
    std::vector<Binding> bindings;
    QByteArray name;
    bool sent = false;       // its prepare is in the pipeline
    // Set once the server confirms the prepare. With `deallocated` it tells which statements still
    // exist on the server after a failure.
    bool prepared = false;
    bool deallocated = false;
};

// Null and invalid are the same empty value; otherwise values compare as
// QVariant does (numbers by value across types).
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    return a == b;
}

// True when the statement holds nothing but blanks, comments and semicolons.
bool isBlank(const QString &sql)
{
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c.isSpace() || c == QLatin1Char(';')) {
            ++i;
        } else if (const qsizetype commentEnd = sqlCommentEnd(sql, i); commentEnd != i) {
            i = commentEnd;
        } else {
            return false;
        }
    }
    return true;
}

// Judges by the command tag: `UPDATE 3` passes and `UPDATE 0` does not, while `SELECT 1` passes
// without its count being looked at. The casts are there because libpq declares both functions
// with a non-const pointer.
bool touchesRows(const PGresult *result)
{
    const char *tag = PQcmdStatus(const_cast<PGresult *>(result));
    const QByteArray status(tag ? tag : "");
    if (!status.startsWith("UPDATE") && !status.startsWith("DELETE") && !status.startsWith("MERGE"))
        return true;  // a routine call or the like: no row count to judge by
    const char *tuples = PQcmdTuples(const_cast<PGresult *>(result));
    return tuples && *tuples && QByteArray(tuples) != "0";
}

} // namespace

void UpdateApplier::apply(const std::vector<int> &records)
{
    Query &q = m_query;
    Session &session = *q.m_session;
    const UpdateSql &updateSql = *q.m_updateSql;

    std::array<QString, 3> kindText;
    // Joined with line breaks, so a `--` comment in one line of the list cannot swallow the next.
    kindText[InsertKind] = updateSql.insertSql.join(QLatin1Char('\n'));
    kindText[ModifyKind] = updateSql.modifySql.join(QLatin1Char('\n'));
    kindText[DeleteKind] = updateSql.deleteSql.join(QLatin1Char('\n'));
    const std::optional<ModifyStatement> modify =
        isBlank(kindText[ModifyKind]) ? std::nullopt : ModifyStatement::parse(kindText[ModifyKind]);

    std::vector<Statement> statements;
    std::map<QString, int> statementByText;
    // Hands out an index, not a reference, because growing the vector may move its elements. Rows
    // that changed the same columns produce the same text and so share one prepare.
    auto statementFor = [&](const QString &text, bool checkRows) {
        const auto found = statementByText.find(text);
        if (found != statementByText.end())
            return found->second;
        Statement st;
        st.text = text;
        st.checkRows = checkRows;
        statements.push_back(std::move(st));
        const int index = static_cast<int>(statements.size()) - 1;
        statementByText.emplace(text, index);
        return index;
    };

    // The statement of a modified row: only the columns it changed, each
    // checked against the value it was read with.
    auto modifyFor = [&](const Query::Record &record) -> std::optional<QString> {
        // Without a parsed form the whole statement is used as written, even for a row where no
        // value differs.
        if (!modify)
            return kindText[ModifyKind];
        const QVector<QVariant> newValues = q.valuesOf(record);
        const QVector<QVariant> oldValues = q.oldValuesOf(record);
        std::vector<int> written;
        std::vector<ModifyStatement::Check> checks;
        bool changed = false;
        const auto &assignments = modify->assignments();
        for (int a = 0; a < static_cast<int>(assignments.size()); ++a) {
            const auto &assignment = assignments[static_cast<size_t>(a)];
            const int field = assignment.field.isEmpty() ? -1 : q.fieldIndex(assignment.field);
            if (field < 0 || field >= q.dataFieldCount()) {
                // Not a plain field value: written as the statement says. A
                // parameter that names no field is refused when bound.
                written.push_back(a);
                // An assignment without a field name does not by itself make the row worth
                // writing. One with a name does, so that the statement reaches the binding step,
                // where an unknown name is refused.
                changed = changed || !assignment.field.isEmpty();
                continue;
            }
            // An unchanged column goes into neither list: it is not written and its value is not
            // checked.
            if (sameValue(newValues[field], oldValues[field]))
                continue;
            changed = true;
            written.push_back(a);
            ModifyStatement::Check check;
            check.assignment = a;
            QString column = assignment.column;
            // Builds the lookup key: a quoted name loses its quotes and keeps its case, an
            // unquoted one is put in upper case, so `price` is looked up as `PRICE`.
            if (column.startsWith(QLatin1Char('"')))
                column = column.mid(1, column.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
            else
                column = column.toUpper();
            if (const auto as = updateSql.comparedAs.constFind(column); as != updateSql.comparedAs.cend()) {
                if (as->isEmpty())
                    continue;  // a derived column: written without the check
                check.expression = *as;
            }
            // The field's type picks how the check compares; types other than these keep the
            // default kind.
            const unsigned oid = q.m_fields[static_cast<size_t>(field)].oid;
            if (oid == Oid::Timestamp || oid == Oid::TimestampTz)
                check.kind = ModifyStatement::Check::Kind::Timestamp;
            else if (oid == Oid::Numeric)
                check.kind = ModifyStatement::Check::Kind::Number;
            checks.push_back(check);
        }
        if (!changed)
            return std::nullopt;  // nothing of the row's own to write
        return modify->text(written, checks);
    };

    // Both members are indexes, into the query's records and into `statements`.
    struct Job {
        int record;
        int statement;
    };
    std::vector<Job> jobs;
    jobs.reserve(records.size());
    for (int index : records) {
        const auto &record = q.m_records[index];
        const KindIndex kind = record.status == Query::UpdateStatus::Inserted ? InsertKind
            : record.status == Query::UpdateStatus::Deleted                  ? DeleteKind
                                                                             : ModifyKind;
        if (isBlank(kindText[kind]))
            continue;  // this kind of change is not stored, on purpose
        QString text = kindText[kind];
        if (kind == ModifyKind) {
            const auto rowText = modifyFor(record);
            if (!rowText)
                continue;
            text = *rowText;
        }
        jobs.push_back({index, statementFor(text, kind != InsertKind)});
    }
    // Returns before a transaction is opened, so an apply with nothing to store sends nothing.
    if (jobs.empty())
        return;

    // Prepared names last as long as the connection, so each apply puts its own id in them: with
    // id 7 the first two end in `_7_0` and `_7_1`.
    const int applyId = session.nextSavepointId();
    for (size_t k = 0; k < statements.size(); ++k) {
        Statement &st = statements[k];
        st.parsed = parseSql(st.text);
        st.name = QByteArray("xarvo_apply_") + QByteArray::number(applyId) + '_' + QByteArray::number(qulonglong(k));
        for (const QString &name : st.parsed.names) {
            Binding binding;
            // `:OLD_PRICE` first means the value of PRICE as read. When there is no field PRICE,
            // the full name is tried, so a field really called OLD_PRICE still binds to its
            // current value.
            const bool oldPrefix = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
            if (oldPrefix) {
                binding.field = q.fieldIndex(name.mid(4));
                binding.old = binding.field >= 0;
            }
            if (binding.field < 0)
                binding.field = q.fieldIndex(name);
            // Checked while no transaction or pipeline is open yet, so this throw leaves nothing
            // to undo.
            if (binding.field < 0 || binding.field >= q.dataFieldCount())
                throw DbError(ErrorCode::UnknownField,
                              QStringLiteral("O parâmetro %1 da instrução de gravação não corresponde a nenhum campo de %2.")
                                  .arg(name, q.objectName()),
                              {}, st.text);
            st.bindings.push_back(binding);
        }
    }

    // In a joined transaction the savepoint limits the undo to this apply; without it, a server
    // error would leave the caller's whole transaction aborted.
    Transaction transaction(session);
    std::optional<Savepoint> savepoint;
    if (!transaction.ownsTransaction())
        savepoint.emplace(session);

    PGconn *conn = session.handle();
    // Entered only after the transaction and savepoint are set up, since libpq's synchronous calls
    // fail in pipeline mode.
    if (PQenterPipelineMode(conn) != 1)
        throw DbError::fromConnection(conn, QStringLiteral("pipeline"));

    std::optional<DbError> failure;
    auto fail = [&](DbError error) {
        if (!failure)
            failure = std::move(error);
    };
    // Waits (bounded) for the next result; false when the server is gone.
    auto answered = [&](const QString &statement) {
        try {
            session.awaitResult(statement);
            return true;
        } catch (const DbError &e) {
            fail(e);
            return false;
        }
    };
    // Reads one command's result and the null that ends it.
    auto readResult = [&](const QString &statement, bool checkRows) -> ExecStatusType {
        if (!answered(statement))
            return PGRES_FATAL_ERROR;
        PGresult *result = PQgetResult(conn);
        if (!result) {
            fail(DbError::fromConnection(conn, statement));
            return PGRES_FATAL_ERROR;
        }
        const ExecStatusType status = PQresultStatus(result);
        // After a failed command the server answers the rest of the batch with
        // PGRES_PIPELINE_ABORTED, which matches neither branch, so the original error stands.
        if (status == PGRES_FATAL_ERROR)
            fail(DbError::fromResult(result, statement));
        else if (status == PGRES_COMMAND_OK && checkRows && !touchesRows(result))
            fail(DbError::recordChanged(statement));
        PQclear(result);
        // Stopping short of the null would pair each later answer with the wrong command.
        while (PGresult *extra = PQgetResult(conn))
            PQclear(extra);
        return status;
    };
    // Reads up to the synchronisation result, which has no null after it. Leaving the loop in
    // another way records a failure, kept only if there was none before.
    auto readSync = [&] {
        while (answered(QStringLiteral("pipeline"))) {
            PGresult *result = PQgetResult(conn);
            if (!result)
                break;
            const bool sync = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
            PQclear(result);
            if (sync)
                return;
        }
        fail(DbError::fromConnection(conn, QStringLiteral("pipeline")));
    };

    // What was sent, in order, so the results are read in the same order.
    enum class Sent { Prepare, Execute, Deallocate };
    struct Command {
        Sent what;
        int index;  // statement (prepare, deallocate) or job (execute)
    };

    bool connectionOk = true;
    size_t next = 0;
    // With 2500 jobs the batches end at 1000, 2000 and 2500; a failure in the first keeps the
    // other two from being sent.
    while (next < jobs.size() && !failure && connectionOk) {
        std::vector<Command> commands;
        const size_t end = std::min(jobs.size(), next + kBatchSize);
        for (size_t j = next; j < end && connectionOk; ++j) {
            const Job &job = jobs[j];
            Statement &st = statements[static_cast<size_t>(job.statement)];
            // Sent just ahead of the first use, without waiting for the answer: the server runs
            // pipelined commands in order. Later batches reuse the statement. The null type list
            // leaves the parameter types to the server.
            if (!st.sent) {
                const QByteArray sql = st.parsed.text.toUtf8();
                connectionOk = PQsendPrepare(conn, st.name.constData(), sql.constData(),
                                             static_cast<int>(st.bindings.size()), nullptr) == 1;
                st.sent = true;
                commands.push_back({Sent::Prepare, job.statement});
                if (!connectionOk)
                    break;
            }
            const auto &record = q.m_records[job.record];
            const QVector<QVariant> newValues = q.valuesOf(record);
            const QVector<QVariant> oldValues = q.oldValuesOf(record);
            std::vector<PgParam> rowParams;
            rowParams.reserve(st.bindings.size());
            for (const Binding &b : st.bindings)
                rowParams.push_back(toPgParam(b.old ? oldValues[b.field] : newValues[b.field]));
            const int n = static_cast<int>(rowParams.size());
            // These pointers lead into `rowParams`, which must stay alive until the send call
            // returns. A null pointer is how libpq is given a SQL null.
            std::vector<const char *> values(n);
            std::vector<int> lengths(n), formats(n);
            for (int i = 0; i < n; ++i) {
                values[i] = rowParams[i].isNull ? nullptr : rowParams[i].data.constData();
                lengths[i] = static_cast<int>(rowParams[i].data.size());
                formats[i] = rowParams[i].binary ? 1 : 0;
            }
            connectionOk = PQsendQueryPrepared(conn, st.name.constData(), n, values.data(),
                                               lengths.data(), formats.data(), 0) == 1;
            commands.push_back({Sent::Execute, static_cast<int>(j)});
        }
        const bool last = end == jobs.size();
        // The final batch also drops the statements, which saves a further round trip.
        if (last && connectionOk) {
            for (size_t k = 0; k < statements.size() && connectionOk; ++k) {
                if (!statements[k].sent)
                    continue;
                const QByteArray sql = "DEALLOCATE " + statements[k].name;
                // Takes no parameters, but this call uses the extended query protocol that
                // pipeline mode requires.
                connectionOk = PQsendQueryParams(conn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
                commands.push_back({Sent::Deallocate, static_cast<int>(k)});
            }
        }
        // Ends the batch: it flushes what was queued and marks where the server resumes after an
        // error.
        if (connectionOk)
            connectionOk = PQpipelineSync(conn) == 1;
        if (!connectionOk) {
            fail(DbError::fromConnection(conn, QStringLiteral("pipeline")));
            break;
        }
        for (const Command &c : commands) {
            switch (c.what) {
            case Sent::Prepare: {
                Statement &st = statements[static_cast<size_t>(c.index)];
                // An aborted prepare also counts as not prepared, so the cleanup does not try to
                // drop it.
                st.prepared = readResult(st.text, false) == PGRES_COMMAND_OK;
                break;
            }
            case Sent::Execute: {
                const Statement &st = statements[static_cast<size_t>(jobs[static_cast<size_t>(c.index)].statement)];
                readResult(st.text, st.checkRows);
                break;
            }
            case Sent::Deallocate:
                statements[static_cast<size_t>(c.index)].deallocated =
                    readResult(QStringLiteral("DEALLOCATE"), false) == PGRES_COMMAND_OK;
                break;
            }
        }
        // The synchronisation result has to be consumed before the next batch is read or the
        // pipeline is left.
        readSync();
        next = end;
    }
    // Back to ordinary mode, which the rollback, cleanup and commit below depend on.
    PQexitPipelineMode(conn);

    // A lost connection took the transaction and the prepared statements
    // with it: nothing is left to undo.
    if (failure && failure->isConnectionLost())
        throw *failure;
    if (failure) {
        try {
            if (savepoint)
                savepoint->rollback();
            else
                transaction.rollback();
            // Prepared statements survive a rollback, so they are dropped by hand, and only after
            // it, because an aborted transaction refuses further commands. A modify that touched
            // no row is no error to the server, so its batch may already have dropped them; the
            // flag avoids a second try.
            for (const Statement &st : statements) {
                if (st.prepared && !st.deallocated)
                    session.exec(QStringLiteral("DEALLOCATE ") + QString::fromLatin1(st.name));
            }
        } catch (const DbError &) {
            // The first error is the one worth reporting.
        }
        throw *failure;
    }
    // Only one of these two steps takes effect: the savepoint exists only in a joined transaction,
    // where the commit does nothing and the outcome stays with the caller.
    if (savepoint)
        savepoint->release();
    transaction.commit();
}

} // namespace platform::db
