#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <unordered_map>

namespace platform::db {

/// Date-times of the machine's own time zone, for values read from the
/// database, without asking the C library for the zone on every value.
///
/// A `QDateTime` in local time looks the zone up each time one is made, and
/// with TZ unset (as on users' machines) that look-up reads the zone file's
/// status from disk. Instead, the offset from UTC at noon of each day met is
/// looked up once and kept; a day whose noon and both neighbours' noons have
/// the same offset has no change of offset in it (no zone changes its offset
/// twice within two days), so its values get that offset directly. Days on
/// or next to a change (a daylight-saving start or end) go the slow way and
/// give exactly what a local `QDateTime` gives: the same instant and wall
/// clock, an invalid value for a time skipped by the change.
///
/// Values come out with a fixed-offset zone (`Qt::TimeZone`, `offsetFromUtc()`
/// the local offset at that instant): same date, time, instant and text as the
/// local `QDateTime`; comparisons with local date-times compare instants.
///
/// The offsets are kept for the object's life: keep one per result read, so
/// a change of the machine's zone is seen at the next statement.
class LocalZone {
public:
    /// The local date-time of a wall-clock date and time (a `timestamp`).
    QDateTime fromWallClock(const QDate &date, const QTime &time);
    /// The local date-time of an instant (a `timestamptz`).
    QDateTime fromInstant(qint64 msecsSinceEpoch);

private:
    struct Day {
        qint64 julianDay = 0;
        QTimeZone zone;  // of the offset at noon
        bool steady = false;
    };

    const Day &wallClockDay(qint64 julianDay);
    const Day &utcDay(qint64 julianDay);
    int wallClockNoon(qint64 julianDay);
    int utcNoon(qint64 julianDay);
    const QTimeZone &zone(int offset);
    static QDateTime withOffset(const QDateTime &local, QTimeZone zone);

    std::unordered_map<qint64, int> m_wallClockNoons;
    std::unordered_map<qint64, int> m_utcNoons;
    std::unordered_map<int, QTimeZone> m_zones;
    Day m_lastWallClock;
    Day m_lastUtc;
    bool m_haveWallClock = false;
    bool m_haveUtc = false;
};

} // namespace platform::db
