#include "platform/db/updateapplier.h"

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/savepoint.h"
#include "platform/db/session.h"
#include "platform/db/sqlparser.h"
#include "platform/db/transaction.h"

#include <libpq-fe.h>

#include <array>
#include <optional>

namespace platform::db {

namespace {

// Rows sent before each synchronisation point; keeps what waits in the
// socket buffers small whatever the number of rows.
constexpr int kBatchSize = 1000;

enum KindIndex { InsertKind, ModifyKind, DeleteKind };

struct Binding {
    int field = -1;
    bool old = false;
};

struct Kind {
    QString text;
    ParsedSql parsed;
    std::vector<Binding> bindings;
    QByteArray name;
    bool used = false;
    bool prepared = false;
    bool deallocated = false;
};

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

    std::array<Kind, 3> kinds;
    kinds[InsertKind].text = updateSql.insertSql.join(QLatin1Char('\n'));
    kinds[ModifyKind].text = updateSql.modifySql.join(QLatin1Char('\n'));
    kinds[DeleteKind].text = updateSql.deleteSql.join(QLatin1Char('\n'));

    struct Job {
        int record;
        KindIndex kind;
    };
    std::vector<Job> jobs;
    jobs.reserve(records.size());
    for (int index : records) {
        const auto status = q.m_records[index].status;
        const KindIndex kind = status == Query::UpdateStatus::Inserted ? InsertKind
            : status == Query::UpdateStatus::Deleted                  ? DeleteKind
                                                                      : ModifyKind;
        if (isBlank(kinds[kind].text))
            continue;  // this kind of change is not stored, on purpose
        kinds[kind].used = true;
        jobs.push_back({index, kind});
    }
    if (jobs.empty())
        return;

    const int applyId = session.nextSavepointId();
    for (int k = 0; k < 3; ++k) {
        Kind &kind = kinds[k];
        if (!kind.used)
            continue;
        kind.parsed = parseSql(kind.text);
        kind.name = QByteArray("xarvo_apply_") + QByteArray::number(applyId) + '_' + QByteArray::number(k);
        for (const QString &name : kind.parsed.names) {
            Binding binding;
            const bool oldPrefix = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
            if (oldPrefix) {
                binding.field = q.fieldIndex(name.mid(4));
                binding.old = binding.field >= 0;
            }
            if (binding.field < 0)
                binding.field = q.fieldIndex(name);
            if (binding.field < 0 || binding.field >= q.dataFieldCount())
                throw DbError(ErrorCode::UnknownField,
                              QStringLiteral("O parâmetro %1 da instrução de gravação não corresponde a nenhum campo de %2.")
                                  .arg(name, q.objectName()),
                              {}, kind.text);
            kind.bindings.push_back(binding);
        }
    }

    Transaction transaction(session);
    std::optional<Savepoint> savepoint;
    if (!transaction.ownsTransaction())
        savepoint.emplace(session);

    PGconn *conn = session.handle();
    if (PQenterPipelineMode(conn) != 1)
        throw DbError::fromConnection(conn, QStringLiteral("pipeline"));

    std::optional<DbError> failure;
    auto fail = [&](DbError error) {
        if (!failure)
            failure = std::move(error);
    };
    // Reads one command's result and the null that ends it.
    auto readResult = [&](const QString &statement, bool checkRows) -> ExecStatusType {
        PGresult *result = PQgetResult(conn);
        if (!result) {
            fail(DbError::fromConnection(conn, statement));
            return PGRES_FATAL_ERROR;
        }
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_FATAL_ERROR)
            fail(DbError::fromResult(result, statement));
        else if (status == PGRES_COMMAND_OK && checkRows && !touchesRows(result))
            fail(DbError::recordChanged(statement));
        PQclear(result);
        while (PGresult *extra = PQgetResult(conn))
            PQclear(extra);
        return status;
    };
    auto readSync = [&] {
        while (PGresult *result = PQgetResult(conn)) {
            const bool sync = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
            PQclear(result);
            if (sync)
                return;
        }
        fail(DbError::fromConnection(conn, QStringLiteral("pipeline")));
    };

    bool connectionOk = true;
    std::vector<std::vector<PgParam>> params;
    size_t next = 0;
    bool first = true;
    while (next < jobs.size() && !failure && connectionOk) {
        std::vector<int> sentPrepares;
        if (first) {
            for (int k = 0; k < 3; ++k) {
                if (!kinds[k].used)
                    continue;
                const QByteArray sql = kinds[k].parsed.text.toUtf8();
                connectionOk = connectionOk
                    && PQsendPrepare(conn, kinds[k].name.constData(), sql.constData(),
                                     static_cast<int>(kinds[k].bindings.size()), nullptr) == 1;
                sentPrepares.push_back(k);
            }
        }
        const size_t end = std::min(jobs.size(), next + kBatchSize);
        for (size_t j = next; j < end && connectionOk; ++j) {
            const Job &job = jobs[j];
            const Kind &kind = kinds[job.kind];
            const auto &record = q.m_records[job.record];
            const QVector<QVariant> newValues = q.valuesOf(record);
            const QVector<QVariant> oldValues = q.oldValuesOf(record);
            std::vector<PgParam> rowParams;
            rowParams.reserve(kind.bindings.size());
            for (const Binding &b : kind.bindings)
                rowParams.push_back(toPgParam(b.old ? oldValues[b.field] : newValues[b.field]));
            const int n = static_cast<int>(rowParams.size());
            std::vector<const char *> values(n);
            std::vector<int> lengths(n), formats(n);
            for (int i = 0; i < n; ++i) {
                values[i] = rowParams[i].isNull ? nullptr : rowParams[i].data.constData();
                lengths[i] = static_cast<int>(rowParams[i].data.size());
                formats[i] = rowParams[i].binary ? 1 : 0;
            }
            connectionOk = PQsendQueryPrepared(conn, kind.name.constData(), n, values.data(),
                                               lengths.data(), formats.data(), 0) == 1;
        }
        const bool last = end == jobs.size();
        std::vector<int> sentDeallocs;
        if (last && connectionOk) {
            for (int k = 0; k < 3; ++k) {
                if (!kinds[k].used)
                    continue;
                const QByteArray sql = "DEALLOCATE " + kinds[k].name;
                connectionOk = connectionOk
                    && PQsendQueryParams(conn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
                sentDeallocs.push_back(k);
            }
        }
        if (connectionOk)
            connectionOk = PQpipelineSync(conn) == 1;
        if (!connectionOk) {
            fail(DbError::fromConnection(conn, QStringLiteral("pipeline")));
            break;
        }
        for (int k : sentPrepares)
            kinds[k].prepared = readResult(kinds[k].text, false) == PGRES_COMMAND_OK;
        for (size_t j = next; j < end; ++j)
            readResult(kinds[jobs[j].kind].text, jobs[j].kind != InsertKind);
        for (int k : sentDeallocs)
            kinds[k].deallocated = readResult(QStringLiteral("DEALLOCATE"), false) == PGRES_COMMAND_OK;
        readSync();
        next = end;
        first = false;
    }
    PQexitPipelineMode(conn);

    if (failure) {
        try {
            if (savepoint)
                savepoint->rollback();
            else
                transaction.rollback();
            for (Kind &kind : kinds) {
                if (kind.prepared && !kind.deallocated)
                    session.exec(QStringLiteral("DEALLOCATE ") + QString::fromLatin1(kind.name));
            }
        } catch (const DbError &) {
            // The first error is the one worth reporting.
        }
        throw *failure;
    }
    if (savepoint)
        savepoint->release();
    transaction.commit();
}

} // namespace platform::db
