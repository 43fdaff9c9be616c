#pragma once

#include "observable.h"
#include "parameter.h"
#include "track_model.h"
#include "waypoint.h"

#include <QGeoCoordinate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <cmath>

// The one live record of the aircraft's state. The protocol adapters write it through
// the update operations; the pages read and observe its fields. Each field notifies when
// it is given a different value (and on its first assignment). Speeds are km/h, altitudes
// and distances metres, angles degrees. A real that is NaN is not known: the aircraft said
// so, or never said; the record holds no infinities. GUI thread only.
class TelemetryData : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the telemetry service")

    // The flight track, oldest first; extended by updatePosition.
    Q_PROPERTY(TrackModel *trackPoints READ trackPoints CONSTANT)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QGeoCoordinate, position, setPosition, 0.0, 0.0)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, altitude, setAltitude, 0.0) // m; no writer
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, speed, setSpeed, 0.0)       // km/h, = groundSpeed
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, heading, updateHeading, 0.0) // degrees
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, pitch, updatePitch, 0.0)     // degrees
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, roll, updateRoll, 0.0)       // degrees
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, yaw, updateYaw, 0.0)         // degrees
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, batteryVoltage, setBatteryVoltage, 0.0) // V
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, cellVoltage, updateCellVoltage, 0.0)    // V, batteryVoltage / 4
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, current, updateBatteryCurrent, 0.0)     // A
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, batteryLevel, updateBatteryLevel, 0.0)  // percent remaining
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, rcSignal, setRcSignal, std::nan(""))    // percent, = rssi
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, signalStrength, setSignalStrength, std::nan("")) // = linkQuality
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, int, satelliteCount, updateSatelliteCount, 0)   // satellites in use
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, usedMah, setUsedMah, 0.0)              // mAh consumed
    // m from home (the geodesic), NaN while no home is known.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, distance, setDistance, std::nan(""))
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QString, flightMode, updateFlightMode, unknownText())
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, armed, updateArmed, false)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, relativeAltitude, updateRelativeAltitude, 0.0) // m above home
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, absoluteAltitude, updateAbsoluteAltitude, 0.0) // m above MSL
    // percent; NaN until a source gives a usable value (TCP and UDP links often have none)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, rssi, setRssi, std::nan(""))
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, linkQuality, setLinkQuality, std::nan("")) // percent, as rssi
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, airSpeed, updateAirSpeed, 0.0)          // km/h
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, groundSpeed, setGroundSpeed, 0.0)       // km/h
    // "UNDEFINED", "ON_GROUND", "IN_AIR", "TAKING_OFF", "LANDING" or "UNKNOWN"
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QString, landedState, updateLandedState, unknownText())
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, int, totalWaypoints, setTotalWaypoints, 0) // kept by clear; no writer
    // The aircraft's home: HOME_POSITION, or where the operator's Set Home put it; an
    // invalid coordinate while none is known.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QGeoCoordinate, home, setHome)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, homeAltitude, setHomeAltitude, 0.0) // m above sea level
    // The mission last uploaded or downloaded.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QList<Waypoint>, waypoints, setWaypoints)
    // The item the aircraft reports as current (a Waypoint), or null.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QVariant, currentWaypoint, setCurrentWaypoint)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, int, waypointCount, setWaypointCount, 0) // count given with the mission
    // The parameter cache, in order of first arrival; written only by updateParameter and
    // removeParameter.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, QList<Parameter>, parameters, setParameters)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, int, paramProgress, updateParamProgress, 0) // percent downloaded
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QList<int>, rcChannels, updateRcChannels) // channels 1..16, us
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, verticalSpeed, updateVerticalSpeed, 0.0) // m/s, up positive
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, throttle, updateThrottle, 0.0)           // percent
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, windSpeed, setWindSpeed, 0.0)            // m/s
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, windDirection, setWindDirection, 0.0)    // degrees, -180..180
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, vibrationX, setVibrationX, 0.0)          // m/s/s
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, vibrationY, setVibrationY, 0.0)          // m/s/s
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, vibrationZ, setVibrationZ, 0.0)          // m/s/s
    // "NO_GPS", "NO_FIX", "2D_FIX", "3D_FIX", "DGPS", "RTK_FLOAT", "RTK_FIXED" or "UNKNOWN"
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QString, gpsFixType, updateGpsFixType, noGpsText())
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, hdop, setHdop, 0.0)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, vdop, setVdop, 0.0)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, courseOverGround, updateCourseOverGround, 0.0) // degrees
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, batteryTemperature, setBatteryTemperature, 0.0) // degrees C
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, int, batteryCycles, setBatteryCycles, 0)               // always 0
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, batteryCapacity, setBatteryCapacity, 0.0)      // mAh
    // s; NaN while no estimate can be made
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, remainingFlightTime, setRemainingFlightTime, std::nan(""))
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, int, cpuLoad, setCpuLoad, 0)                           // percent
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, systemVoltage, setSystemVoltage, 0.0)          // V
    // Sensor name to its health (true = healthy).
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QVariantMap, sensorHealth, updateSensorHealth)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, boardTemperature, updateBoardTemperature, 0.0) // degrees C
    // The current flight's figures (FlightStatistics): since the aircraft last armed.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, maxAltitude, setMaxAltitude, 0.0)     // m above home
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, maxGroundSpeed, setMaxGroundSpeed, 0.0) // km/h
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, int, flightTime, setFlightTime, 0)            // s
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, double, totalDistance, setTotalDistance, 0.0) // km
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QString, statusText, setStatusText)                 // last status text
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, int, statusSeverity, setStatusSeverity, 0) // MAV_SEVERITY, 0..7
    // The recent status texts, oldest first, at most 50: maps of "text", "severity" and
    // "timestamp" (ms since the epoch). The status-messages dialog empties it.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QVariantList, statusMessages, setStatusMessages)
    // The last compass-calibration progress and result maps, or null; kept by clear.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QVariant, magCalProgress, updateMagCalProgress)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, QVariant, magCalReport, updateMagCalReport)
    // The position (1 to 6) the accelerometer calibration asks for; kept by clear.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, int, accelCalPosition, setAccelCalPosition, 0)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, parameterListComplete, updateParameterListComplete, false)
    // The download gave up with indices still missing: the list is not the aircraft's whole list.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, bool, parameterListIncomplete, updateParameterListIncomplete, false)
    // The param_count the aircraft last announced, and how many of its indices are held.
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, int, parametersAnnounced, updateParametersAnnounced, 0)
    NIMBREL_OBSERVABLE_P(OnChangeOrFirst, int, parametersReceived, updateParametersReceived, 0)

public:
    static constexpr int kStatusMessageLimit = 50;

    explicit TelemetryData(QObject *parent = nullptr);

    TrackModel *trackPoints() const { return m_trackPoints; }

    // The aircraft has reported where it is: the position is not the (0, 0) of a new or
    // cleared record (no adapter sets a position on the equator at the prime meridian).
    bool hasPosition() const;
    // Position, then the track (appended only with more than 3 satellites, when it is the
    // first point or lies 2 m or more, rounded, from the last one).
    void updatePosition(const QGeoCoordinate &position);
    void updateAttitude(double pitch, double roll, double yaw);
    // groundSpeed, then speed to the same value.
    void updateGroundSpeed(double groundSpeed);
    void updateSpeed(double groundSpeed, double airSpeed);
    void updateAltitude(double absoluteAltitude, double relativeAltitude);
    // batteryVoltage, then cellVoltage = voltage / 4.
    void updateBatteryVoltage(double voltage);
    void updateBattery(double level, double voltage, double current);
    // rssi, then rcSignal to the same value.
    void updateRssi(double rssi);
    // linkQuality, then signalStrength to the same value.
    void updateLinkQuality(double linkQuality);
    void updateSignal(double rssi, double linkQuality);
    void updateGpsAccuracy(double hdop, double vdop);
    void updateWind(double speed, double direction);
    void updateVibration(double x, double y, double z);
    void updateBatteryExtendedInfo(double capacity, double remainingTime, double temperature);
    void updateSystemStatus(int cpuLoad, double systemVoltage);
    void updateHome(const QGeoCoordinate &home, double altitude);
    void updateStatusText(const QString &text, int severity);
    // Replaces the entry of the same name in place, or appends; parameterStored names the
    // entry before parametersChanged tells of the whole list.
    void updateParameter(const Parameter &parameter);
    // Drops the entry of that name (the aircraft listed another name at its index, or no
    // longer counts that far); the entries after it move up.
    void removeParameter(const QString &name);
    // The entry at `index` of `parameters` was just appended or replaced: listeners that
    // follow the list one entry at a time need not look at the rest.
    Q_SIGNAL void parameterStored(qsizetype index, bool appended);
    // The index of the parameter of that name in `parameters`, or -1.
    qsizetype parameterIndex(const QString &name) const { return m_parameterIndex.value(name, -1); }
    void updateWaypoints(const QList<Waypoint> &waypoints, int count);
    void updateCurrentWaypoint(const Waypoint &waypoint);

    // Every field back to its initial value but totalWaypoints, magCalProgress,
    // magCalReport and accelCalPosition (link loss).
    Q_INVOKABLE void clear();
    // 44 fields by name, for export.
    QVariantMap toJson() const;
    // A flight mode or landed state the aircraft has not told yet.
    static const QString &unknownText();

private:
    static const QString &noGpsText();
    void _updateTrackModel(const QGeoCoordinate &position);

    TrackModel *const m_trackPoints;
    QHash<QString, qsizetype> m_parameterIndex;
};
