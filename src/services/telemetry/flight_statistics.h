#pragma once

#include <QGeoCoordinate>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>

class TelemetryData;

// The record's figures that follow from what the aircraft reports rather than from one
// message: its distance from home, and the current flight's highest altitude above home,
// highest ground speed, time and distance flown. A flight starts when the aircraft is
// seen armed, and its figures start again from there; they stay as they were when it
// disarms, until the next arming. GUI thread only.
class FlightStatistics : public QObject
{
    Q_OBJECT

public:
    // A monotonic clock; steady_clock unless a test hands in its own.
    using Clock = std::function<std::chrono::milliseconds()>;

    explicit FlightStatistics(TelemetryData *record, QObject *parent = nullptr);

    void setClock(Clock clock) { m_clock = std::move(clock); }
    // How often the flight time is brought up to date while armed (a second by default).
    void setTickInterval(std::chrono::milliseconds interval) { m_tick.setInterval(interval); }

private:
    void _updateDistanceFromHome();
    void _onArmedChanged();
    void _onPositionChanged();
    void _countFlightTime();

    QPointer<TelemetryData> m_record;
    Clock m_clock;
    QTimer m_tick;
    bool m_flying = false;
    std::chrono::milliseconds m_counted{0};   // the clock when the flight time was last counted
    std::chrono::milliseconds m_uncounted{0}; // flown since, less than a second
    QGeoCoordinate m_lastPosition;          // of the flight, for the distance flown
};
