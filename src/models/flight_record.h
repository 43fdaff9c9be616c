#pragma once

#include "flight_data_point.h"
#include "flight_record_summary.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One stored flight as the record store gives it back: its statistics and, when loaded
// in full, its samples in the order they were taken.
struct FlightRecord
{
    Q_GADGET
    QML_VALUE_TYPE(flightRecord)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QDateTime startTime MEMBER startTime)
    Q_PROPERTY(QDateTime endTime MEMBER endTime)
    Q_PROPERTY(int durationSeconds MEMBER durationSeconds)
    Q_PROPERTY(double maxAltitude MEMBER maxAltitude)
    Q_PROPERTY(double maxSpeed MEMBER maxSpeed)
    Q_PROPERTY(double totalDistance MEMBER totalDistance)
    Q_PROPERTY(QList<FlightDataPoint> points MEMBER points)

public:
    QString id{};          // version 4 UUID text
    QDateTime startTime{}; // start of the recording
    QDateTime endTime{};   // the last accepted sample; the start until then
    int durationSeconds = 0;
    double maxAltitude = 0;   // m above home
    double maxSpeed = 0;      // km/h
    double totalDistance = 0; // m
    QList<FlightDataPoint> points{};

    FlightRecordSummary summary() const
    {
        return {id, startTime, durationSeconds, maxAltitude, maxSpeed, totalDistance};
    }
    bool operator==(const FlightRecord &) const = default;
};
