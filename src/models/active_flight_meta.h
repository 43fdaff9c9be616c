#pragma once

#include "flight_data_point.h"
#include "flight_record_summary.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The running statistics of the flight being recorded; one per recording.
struct ActiveFlightMeta
{
    QString id{};          // version 4 UUID text, the stored record's id
    QDateTime startTime{}; // when the recording started
    QDateTime endTime{};   // the latest accepted sample; startTime until the first
    int durationSeconds = 0; // whole seconds from startTime to endTime
    double maxAltitude = 0;   // m above home
    double maxSpeed = 0;      // km/h, ground speed
    double totalDistance = 0; // m along the accepted samples
    std::optional<FlightDataPoint> lastPoint{};

    static ActiveFlightMeta startingAt(const QString &id, const QDateTime &startTime)
    {
        return {.id = id, .startTime = startTime, .endTime = startTime};
    }
    FlightRecordSummary summary() const
    {
        return {id, startTime, durationSeconds, maxAltitude, maxSpeed, totalDistance};
    }
};
