/*
 * Derives per-flight figures on the telemetry record from the record's own change signals.
 * Distance from home is updated on every home or position change. While the aircraft is armed, it
 * also keeps flight time, total distance, and the highest altitude and ground speed. Arming resets
 * these figures and starts a one-second tick; disarming counts the last part-second and stops the
 * tick. Flight time is measured on a steady millisecond clock, and the part of a second left over
 * is carried to the next count.
 */
#include "flight_statistics.h"

#include "geodesy.h"
#include "telemetry_data.h"

#include <algorithm>
#include <cmath>

namespace {

std::chrono::milliseconds steadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

// More than 3 satellites: a position the track and the distance flown may take.
bool hasFix(const TelemetryData &record)
{
    // Four or more satellites count as a fix; three or fewer do not.
    return record.satelliteCount() > 3;
}

} // namespace

FlightStatistics::FlightStatistics(TelemetryData *record, QObject *parent)
    : QObject(parent), m_record(record), m_clock(steadyNow)
{
    // The tick only prompts a count. The time itself comes from m_clock, so a late tick loses
    // nothing.
    m_tick.setInterval(std::chrono::seconds(1));
    connect(&m_tick, &QTimer::timeout, this, &FlightStatistics::_countFlightTime);
    connect(record, &TelemetryData::homeChanged, this, &FlightStatistics::_updateDistanceFromHome);
    connect(record, &TelemetryData::positionChanged, this, &FlightStatistics::_onPositionChanged);
    connect(record, &TelemetryData::armedChanged, this, &FlightStatistics::_onArmedChanged);
    connect(record, &TelemetryData::relativeAltitudeChanged, this, [this] {
        if (m_flying)
            m_record->setMaxAltitude(std::max(m_record->maxAltitude(), m_record->relativeAltitude()));
    });
    connect(record, &TelemetryData::groundSpeedChanged, this, [this] {
        if (m_flying)
            m_record->setMaxGroundSpeed(std::max(m_record->maxGroundSpeed(), m_record->groundSpeed()));
    });
}

void FlightStatistics::_updateDistanceFromHome()
{
    const QGeoCoordinate home = m_record->home();
    const QGeoCoordinate aircraft = m_record->position();
    // The distance is NaN when there is no home or no position.
    m_record->setDistance(home.isValid() && m_record->hasPosition() ? nimbrel::geo::distanceMetres(home, aircraft)
                                                                    : std::nan(""));
}

void FlightStatistics::_onArmedChanged()
{
    TelemetryData &record = *m_record;
    // A repeated signal with no change in armed state neither restarts nor ends the flight.
    if (record.armed() == m_flying)
        return;
    if (!record.armed()) {
        // The count must come before m_flying is cleared, because _countFlightTime returns when
        // not flying.
        _countFlightTime();
        m_flying = false;
        m_tick.stop();
        return;
    }
    // A new flight: its figures start from where the aircraft is now.
    m_flying = true;
    m_uncounted = std::chrono::milliseconds(0);
    m_counted = m_clock();
    // Without a fixed position, the first fixed one starts the track and adds no distance.
    m_lastPosition = record.hasPosition() && hasFix(record) ? record.position() : QGeoCoordinate();
    record.setFlightTime(0);
    record.setTotalDistance(0);
    record.setMaxAltitude(record.relativeAltitude());
    record.setMaxGroundSpeed(record.groundSpeed());
    m_tick.start();
}

void FlightStatistics::_onPositionChanged()
{
    _updateDistanceFromHome();
    TelemetryData &record = *m_record;
    const QGeoCoordinate position = record.position();
    // Distance from home was already updated above, even when not flying or without a fix.
    if (!m_flying || !record.hasPosition() || !hasFix(record))
        return;
    if (m_lastPosition.isValid()) {
        const double metres = nimbrel::geo::distanceMetres(m_lastPosition, position);
        if (std::isfinite(metres))
            record.setTotalDistance(record.totalDistance() + metres / 1000);
    }
    m_lastPosition = position;
}

void FlightStatistics::_countFlightTime()
{
    if (!m_flying)
        return;
    // Whole seconds go to the record; the rest waits for the next count.
    const std::chrono::milliseconds now = m_clock();
    // max keeps a clock that reads earlier from subtracting time. For example, with 400 ms carried
    // and 1300 ms elapsed, m_uncounted becomes 1700 ms: one second goes to the record and 700 ms
    // is carried.
    m_uncounted += std::max(std::chrono::milliseconds(0), now - m_counted);
    m_counted = now;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_uncounted);
    m_uncounted -= seconds;
    m_record->setFlightTime(m_record->flightTime() + int(seconds.count()));
}
