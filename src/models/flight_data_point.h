#pragma once

#include <QDateTime>
#include <QGeoCoordinate>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One sample of a recorded flight: the live telemetry values at the moment the aircraft's
// position changed. Units as in the telemetry record: km/h, metres, degrees; NaN where the
// record knew no value (stored empty).
struct FlightDataPoint
{
    Q_GADGET
    QML_VALUE_TYPE(flightDataPoint)
    Q_PROPERTY(QDateTime timestamp MEMBER timestamp)
    Q_PROPERTY(QGeoCoordinate position MEMBER position)
    Q_PROPERTY(int satelliteCount MEMBER satelliteCount)
    Q_PROPERTY(double absoluteAltitude MEMBER absoluteAltitude)
    Q_PROPERTY(double relativeAltitude MEMBER relativeAltitude)
    Q_PROPERTY(double groundSpeed MEMBER groundSpeed)
    Q_PROPERTY(double airSpeed MEMBER airSpeed)
    Q_PROPERTY(double heading MEMBER heading)
    Q_PROPERTY(double pitch MEMBER pitch)
    Q_PROPERTY(double roll MEMBER roll)
    Q_PROPERTY(double yaw MEMBER yaw)
    Q_PROPERTY(double batteryVoltage MEMBER batteryVoltage)
    Q_PROPERTY(double current MEMBER current)
    Q_PROPERTY(double batteryLevel MEMBER batteryLevel)
    Q_PROPERTY(QString flightMode MEMBER flightMode)
    Q_PROPERTY(bool armed MEMBER armed)
    Q_PROPERTY(double rssi MEMBER rssi)
    Q_PROPERTY(double linkQuality MEMBER linkQuality)
    Q_PROPERTY(double verticalSpeed MEMBER verticalSpeed)
    Q_PROPERTY(double distance MEMBER distance)

public:
    QDateTime timestamp{};      // local time of the sample
    QGeoCoordinate position{};  // degrees
    int satelliteCount = 0;
    double absoluteAltitude = 0; // m above sea level
    double relativeAltitude = 0; // m above home
    double groundSpeed = 0;      // km/h
    double airSpeed = 0;         // km/h
    double heading = 0;          // degrees
    double pitch = 0;            // degrees
    double roll = 0;             // degrees
    double yaw = 0;              // degrees
    double batteryVoltage = 0;   // V
    double current = 0;          // A
    double batteryLevel = 0;     // percent
    QString flightMode{};
    bool armed = false;
    double rssi = 0;            // percent
    double linkQuality = 0;     // percent
    double verticalSpeed = 0;   // m/s, up positive
    double distance = 0;        // m from home

    // Field by field; a NaN equals NaN, so a sample equals its stored copy.
    bool operator==(const FlightDataPoint &other) const;
};
