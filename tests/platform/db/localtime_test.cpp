// Date-times read from the database are the machine's local date-times:
// reading them without a zone look-up per value must give, for every value,
// what a local QDateTime of the same wall clock (timestamp) or instant
// (timestamptz) gives: validity, date, time, instant and offset. Checked
// every 10 minutes around the daylight-saving changes of several zones, with
// TZ set to each and with TZ unset, through Query fields and Result.

#include "platform/db/query.h"
#include "platform/db/session.h"

#include "testdatabase.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

using namespace platform::db;

namespace {

// Puts TZ (or its absence) in place for one scope and restores it after.
class ScopedTz {
public:
    explicit ScopedTz(const std::optional<std::string> &tz)
    {
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        if (tz)
            setenv("TZ", tz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ~ScopedTz()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

struct Edge {
    const char *zone;  // nullptr: TZ unset, the machine's own zone
    const char *around;
};

// Changes forward and back, at midnight (Brazil), at 01:00 UTC (Europe), at
// 02:00 local (North America), by half an hour (Lord Howe), a zone with a
// 45-minute offset and no changes, a far future date beyond the zone
// file's last explicit change, and changes before 1970.
const Edge kEdges[] = {
    {"America/Sao_Paulo", "2018-11-04"}, {"America/Sao_Paulo", "2019-02-17"},
    {"America/Campo_Grande", "2018-11-04"}, {"Europe/Lisbon", "2024-03-31"},
    {"Europe/Lisbon", "2024-10-27"}, {"America/New_York", "2024-03-10"},
    {"America/New_York", "2024-11-03"}, {"Australia/Lord_Howe", "2024-04-07"},
    {"Australia/Lord_Howe", "2024-10-06"}, {"Asia/Kathmandu", "2024-06-01"},
    {"America/New_York", "2090-03-12"}, {"UTC", "2024-03-31"}, {nullptr, "2024-03-31"},
    {"America/Sao_Paulo", "1965-12-01"}, {"America/New_York", "1960-04-24"},
};

void PrintTo(const Edge &edge, std::ostream *out)
{
    *out << (edge.zone ? edge.zone : "TZ unset") << " around " << edge.around;
}

class LocalTimeTest : public testing::TestWithParam<Edge> {
protected:
    static void SetUpTestSuite() { s_db = new xarvo::test::TestDatabase("platform_db_localtime"); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    static inline xarvo::test::TestDatabase *s_db = nullptr;
};

void expectSameLocal(const QDateTime &got, const QDateTime &expected, const QString &what)
{
    SCOPED_TRACE(what.toStdString());
    ASSERT_EQ(got.isValid(), expected.isValid());
    if (!expected.isValid())
        return;
    EXPECT_EQ(got.date(), expected.date());
    EXPECT_EQ(got.time(), expected.time());
    EXPECT_EQ(got.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    EXPECT_EQ(got.offsetFromUtc(), expected.offsetFromUtc());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
              expected.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

TEST_P(LocalTimeTest, timestamps_read_as_the_local_date_times_they_always_were)
{
    const Edge edge = GetParam();
    ScopedTz tz(edge.zone ? std::optional<std::string>(edge.zone) : std::nullopt);
    auto session = Session::open(s_db->dsn());
    // The server's zone only shapes the text of timestamptz values; the
    // instant (epoch) is compared, whatever the text says.
    session->exec(QStringLiteral("SET TimeZone = 'America/Sao_Paulo'"));
    Query q(*session);
    q.setSqlText(QStringLiteral(
        "SELECT t AS wall, t AT TIME ZONE 'UTC' AS instant, extract(epoch FROM t AT TIME ZONE 'UTC') * 1000 AS ms"
        "  FROM generate_series(CAST(:around AS timestamp) - interval '2 days',"
        "                       CAST(:around AS timestamp) + interval '2 days', interval '10 minutes') t"
        " ORDER BY t"));
    q.setParam(QStringLiteral("around"), QString::fromLatin1(edge.around));
    q.open();
    ASSERT_EQ(q.recordCount(), 4 * 24 * 6 + 1);
    const Field wall = q.fieldByName(QStringLiteral("wall"));
    const Field instant = q.fieldByName(QStringLiteral("instant"));
    const Field ms = q.fieldByName(QStringLiteral("ms"));
    const Result direct = session->exec(q.sqlText().replace(QStringLiteral(":around"), QStringLiteral("$1")),
                                        {QString::fromLatin1(edge.around)});
    int row = 0;
    for (q.first(); !q.eof(); q.next(), ++row) {
        const QDateTime naive = QDateTime::fromMSecsSinceEpoch(ms.asLargeInt(), Qt::UTC);
        const QDateTime expectedWall(naive.date(), naive.time());
        const QString what = naive.toString(Qt::ISODate);
        expectSameLocal(wall.asDateTime(), expectedWall, what + QStringLiteral(" timestamp"));
        expectSameLocal(wall.value().toDateTime(), expectedWall, what + QStringLiteral(" timestamp value"));
        expectSameLocal(direct.value(row, 0).toDateTime(), expectedWall, what + QStringLiteral(" timestamp result"));
        const QDateTime expectedInstant = QDateTime::fromMSecsSinceEpoch(ms.asLargeInt(), Qt::LocalTime);
        expectSameLocal(instant.asDateTime(), expectedInstant, what + QStringLiteral(" timestamptz"));
        expectSameLocal(direct.value(row, 1).toDateTime(), expectedInstant, what + QStringLiteral(" timestamptz result"));
        // The typed read and the value are one and the same date-time. (Last:
        // which of the two instants of a wall-clock hour repeated by a change
        // the C library takes depends on its previous calls.)
        EXPECT_EQ(wall.asDateTime().timeSpec(), wall.value().toDateTime().timeSpec()) << what.toStdString();
        EXPECT_EQ(wall.asDateTime().timeZone(), wall.value().toDateTime().timeZone()) << what.toStdString();
        EXPECT_EQ(instant.asDateTime().timeSpec(), instant.value().toDateTime().timeSpec()) << what.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(DaylightSavingEdges, LocalTimeTest, testing::ValuesIn(kEdges));

} // namespace
