#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One entry of the record list: a stored flight's identity, start and statistics.
struct FlightRecordSummary
{
    Q_GADGET
    QML_VALUE_TYPE(flightRecordSummary)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QDateTime startTime MEMBER startTime)
    Q_PROPERTY(int durationSeconds MEMBER durationSeconds)
    Q_PROPERTY(double maxAltitude MEMBER maxAltitude)
    Q_PROPERTY(double maxSpeed MEMBER maxSpeed)
    Q_PROPERTY(double totalDistance MEMBER totalDistance)

public:
    QString id{};
    QDateTime startTime{};
    int durationSeconds = 0;
    double maxAltitude = 0;   // m above home
    double maxSpeed = 0;      // km/h, ground speed
    double totalDistance = 0; // m

    bool operator==(const FlightRecordSummary &) const = default;
};
