/*
 * Converts wall-clock times and instants to date-times with a fixed offset. Each entry point works
 * out a Julian day, fetches that day's record and uses its zone when the day is steady; otherwise
 * it builds a local QDateTime and restamps it. The last day's record is kept apart from the
 * per-day maps, so runs of values on one day need no map look-up. Conversions write to these
 * caches, so threads sharing an object need a lock around it.
 */
#include "platform/db/localzone.h"

namespace platform::db {

namespace {

constexpr qint64 kMsecsPerDay = 86400000;
// Julian day of 1970-01-01.
constexpr qint64 kEpochJulianDay = 2440588;

// Rounds down where C++ division rounds toward zero. One millisecond before 1970, -1 / 86400000 is
// 0, but the day wanted is -1.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

int LocalZone::wallClockNoon(qint64 julianDay)
{
    auto it = m_wallClockNoons.find(julianDay);
    if (it == m_wallClockNoons.end())
        it = m_wallClockNoons
                 .emplace(julianDay, QDateTime(QDate::fromJulianDay(julianDay), QTime(12, 0)).offsetFromUtc())
                 .first;
    return it->second;
}

// Kept apart from wallClockNoon() because one day number means two instants: at offset -3 hours,
// local noon is 15:00 UTC.
int LocalZone::utcNoon(qint64 julianDay)
{
    auto it = m_utcNoons.find(julianDay);
    if (it == m_utcNoons.end()) {
        const qint64 noon = (julianDay - kEpochJulianDay) * kMsecsPerDay + kMsecsPerDay / 2;
        it = m_utcNoons.emplace(julianDay, QDateTime::fromMSecsSinceEpoch(noon, Qt::LocalTime).offsetFromUtc()).first;
    }
    return it->second;
}

const LocalZone::Day &LocalZone::wallClockDay(qint64 julianDay)
{
    // The flag is needed because 0, the default julianDay, is itself a valid day number.
    if (!m_haveWallClock || m_lastWallClock.julianDay != julianDay) {
        const int offset = wallClockNoon(julianDay);
        m_lastWallClock = {julianDay, zone(offset),
                           wallClockNoon(julianDay - 1) == offset && wallClockNoon(julianDay + 1) == offset};
        m_haveWallClock = true;
    }
    return m_lastWallClock;
}

const LocalZone::Day &LocalZone::utcDay(qint64 julianDay)
{
    if (!m_haveUtc || m_lastUtc.julianDay != julianDay) {
        const int offset = utcNoon(julianDay);
        m_lastUtc = {julianDay, zone(offset), utcNoon(julianDay - 1) == offset && utcNoon(julianDay + 1) == offset};
        m_haveUtc = true;
    }
    return m_lastUtc;
}

const QTimeZone &LocalZone::zone(int offset)
{
    auto it = m_zones.find(offset);
    if (it == m_zones.end())
        it = m_zones.emplace(offset, QTimeZone(offset)).first;
    return it->second;
}

// The instant is kept; the wall clock stays the same too, because callers pass the offset in force
// at that instant.
QDateTime LocalZone::withOffset(const QDateTime &local, QTimeZone zone)
{
    if (!local.isValid())
        return local;
    return QDateTime::fromMSecsSinceEpoch(local.toMSecsSinceEpoch(), zone);
}

QDateTime LocalZone::fromWallClock(const QDate &date, const QTime &time)
{
    // Must come before toJulianDay(), which has no real day number to give for an invalid date.
    if (!date.isValid() || !time.isValid())
        return QDateTime(date, time);
    const Day &day = wallClockDay(date.toJulianDay());
    if (day.steady)
        return QDateTime(date, time, day.zone);
    const QDateTime local(date, time);
    return local.isValid() ? withOffset(local, zone(local.offsetFromUtc())) : local;
}

QDateTime LocalZone::fromInstant(qint64 msecsSinceEpoch)
{
    const Day &day = utcDay(floorDiv(msecsSinceEpoch, kMsecsPerDay) + kEpochJulianDay);
    if (day.steady)
        return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, day.zone);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::LocalTime);
    return withOffset(local, zone(local.offsetFromUtc()));
}

} // namespace platform::db
