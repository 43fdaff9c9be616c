/*
 * Implements the composite writers of the live aircraft record. Each writer forwards to the
 * generated setters, and some copy one value into two fields: speed, rcSignal and signalStrength
 * mirror their sources, and cellVoltage is derived from the pack voltage. A name-to-index hash
 * sits beside the parameter list, and updateParameter, removeParameter and clear keep the two in
 * step. Positions feed a track model under a satellite gate and a distance gate. The
 * status-message list is capped. clear returns the record to its starting values after link loss,
 * and toJson takes a snapshot for export.
 */
#include "telemetry_data.h"

#include "geodesy.h"

#include <QDateTime>
#include <cmath>

// The track model is parented to the record, so it is destroyed along with it. The pointer is
// const, which is what lets trackPoints be a CONSTANT property.
TelemetryData::TelemetryData(QObject *parent) : QObject(parent), m_trackPoints(new TrackModel(this)) {}

const QString &TelemetryData::unknownText()
{
    // A function-local static, so field defaults and clear can share one string by reference.
    static const QString text = QStringLiteral("UNKNOWN");
    return text;
}

const QString &TelemetryData::noGpsText()
{
    static const QString text = QStringLiteral("NO_GPS");
    return text;
}

bool TelemetryData::hasPosition() const
{
    const QGeoCoordinate &at = position();
    // Both an invalid coordinate and the exact (0, 0) of a new or cleared record count as no
    // position. A point such as (0, 0.0001) still counts as a position.
    return at.isValid() && !(at.latitude() == 0 && at.longitude() == 0);
}

void TelemetryData::updatePosition(const QGeoCoordinate &position)
{
    // The position field is always set; only the track below is gated.
    setPosition(position);
    _updateTrackModel(position);
}

void TelemetryData::_updateTrackModel(const QGeoCoordinate &position)
{
    // The count the record holds now: a GPS source that reports its satellites after the
    // position gates the track with the previous report.
    if (satelliteCount() <= 3)
        return;
    const int count = m_trackPoints->count();
    // The first point needs no distance check because there is nothing to measure it against.
    if (count == 0) {
        m_trackPoints->append(position);
        return;
    }
    // Whole metres, halves away from zero: 1.5 m and more extends the track; NaN never does.
    if (std::round(nimbrel::geo::distanceMetres(m_trackPoints->at(count - 1), position)) > 1)
        m_trackPoints->append(position);
}

void TelemetryData::updateAttitude(double pitch, double roll, double yaw)
{
    updatePitch(pitch);
    updateRoll(roll);
    updateYaw(yaw);
}

void TelemetryData::updateGroundSpeed(double groundSpeed)
{
    setGroundSpeed(groundSpeed);
    // speed mirrors groundSpeed, so observers of either field see the same value.
    setSpeed(groundSpeed);
}

void TelemetryData::updateSpeed(double groundSpeed, double airSpeed)
{
    updateGroundSpeed(groundSpeed);
    updateAirSpeed(airSpeed);
}

void TelemetryData::updateAltitude(double absoluteAltitude, double relativeAltitude)
{
    updateAbsoluteAltitude(absoluteAltitude);
    updateRelativeAltitude(relativeAltitude);
}

void TelemetryData::updateBatteryVoltage(double voltage)
{
    // The voltage is stored first, then the per-cell value derived from it: 16.8 V gives 4.2 V a
    // cell.
    setBatteryVoltage(voltage);
    // A fixed four cells, whatever the operator's cell setting.
    updateCellVoltage(voltage / 4);
}

void TelemetryData::updateBattery(double level, double voltage, double current)
{
    // Voltage (with its per-cell value), then current, then level; each field notifies separately.
    updateBatteryVoltage(voltage);
    updateBatteryCurrent(current);
    updateBatteryLevel(level);
}

void TelemetryData::updateRssi(double rssi)
{
    setRssi(rssi);
    // rcSignal copies rssi exactly, NaN included.
    setRcSignal(rssi);
}

void TelemetryData::updateLinkQuality(double linkQuality)
{
    setLinkQuality(linkQuality);
    setSignalStrength(linkQuality);
}

void TelemetryData::updateSignal(double rssi, double linkQuality)
{
    updateRssi(rssi);
    updateLinkQuality(linkQuality);
}

void TelemetryData::updateGpsAccuracy(double hdop, double vdop)
{
    setHdop(hdop);
    setVdop(vdop);
}

void TelemetryData::updateWind(double speed, double direction)
{
    setWindSpeed(speed);
    setWindDirection(direction);
}

void TelemetryData::updateVibration(double x, double y, double z)
{
    setVibrationX(x);
    setVibrationY(y);
    setVibrationZ(z);
}

void TelemetryData::updateBatteryExtendedInfo(double capacity, double remainingTime, double temperature)
{
    setBatteryTemperature(temperature);
    // The cycle count is reset to 0 on every call, because this message carries no cycle count.
    setBatteryCycles(0);
    setBatteryCapacity(capacity);
    setRemainingFlightTime(remainingTime);
}

// The board temperature comes with SCALED_PRESSURE, not with the system status.
void TelemetryData::updateSystemStatus(int cpuLoad, double systemVoltage)
{
    setCpuLoad(cpuLoad);
    setSystemVoltage(systemVoltage);
}

void TelemetryData::updateHome(const QGeoCoordinate &home, double altitude)
{
    // The altitude is stored before the coordinate, so a listener on home already reads the
    // matching altitude.
    setHomeAltitude(altitude);
    setHome(home);
}

void TelemetryData::updateStatusText(const QString &text, int severity)
{
    setStatusText(text);
    setStatusSeverity(severity);
    // The list is changed in place; the explicit emit at the end announces the change.
    QVariantList &messages = m_statusMessages.edit();
    messages.append(QVariantMap{
        {QStringLiteral("text"), text},
        {QStringLiteral("severity"), severity},
        {QStringLiteral("timestamp"), QDateTime::currentMSecsSinceEpoch()},
    });
    // One message in, at most one out: the 51st message pushes out the oldest, so the list never
    // holds more than 50.
    if (messages.size() > kStatusMessageLimit)
        messages.removeFirst();
    emit statusMessagesChanged();
}

void TelemetryData::updateParameter(const Parameter &parameter)
{
    QList<Parameter> &parameters = m_parameters.edit();
    const auto found = m_parameterIndex.constFind(parameter.name);
    const bool appended = found == m_parameterIndex.constEnd();
    // A new name takes the next free index, the current size; in a list of 10 it gets index 10.
    const qsizetype index = appended ? parameters.size() : *found;
    if (appended) {
        m_parameterIndex.insert(parameter.name, index);
        parameters.append(parameter);
    } else {
        parameters[index] = parameter;
    }
    emit parameterStored(index, appended);
    emit parametersChanged();
}

void TelemetryData::removeParameter(const QString &name)
{
    // An unknown name returns here without any signal.
    const qsizetype index = parameterIndex(name);
    if (index < 0)
        return;
    m_parameters.edit().removeAt(index);
    m_parameterIndex.remove(name);
    // The later entries move up one place, so the hash values above the removed index drop by one.
    // Removing index 3 from 10 entries moves entries 4..9 to 3..8. No parameterStored signal is
    // emitted here.
    for (auto it = m_parameterIndex.begin(); it != m_parameterIndex.end(); ++it)
        if (*it > index)
            --*it;
    emit parametersChanged();
}

void TelemetryData::updateWaypoints(const QList<Waypoint> &waypoints, int count)
{
    setWaypoints(waypoints);
    setWaypointCount(count);
}

void TelemetryData::updateCurrentWaypoint(const Waypoint &waypoint)
{
    // Wrapped in a QVariant so that clear can set the field back to null.
    setCurrentWaypoint(QVariant::fromValue(waypoint));
}

void TelemetryData::clear()
{
    // (0, 0) is the value hasPosition reads as no position; home, below, goes back to an invalid
    // coordinate instead.
    setPosition(QGeoCoordinate(0, 0));
    setAltitude(0);
    setSpeed(0);
    updateHeading(0);
    updatePitch(0);
    updateRoll(0);
    updateYaw(0);
    setBatteryVoltage(0);
    updateCellVoltage(0);
    updateBatteryCurrent(0);
    updateBatteryLevel(0);
    // The signal, distance and remaining-time fields go back to NaN, meaning unknown, rather than
    // to 0.
    setRcSignal(std::nan(""));
    setSignalStrength(std::nan(""));
    updateSatelliteCount(0);
    setUsedMah(0);
    setDistance(std::nan(""));
    updateFlightMode(unknownText());
    updateArmed(false);
    updateRelativeAltitude(0);
    updateAbsoluteAltitude(0);
    setRssi(std::nan(""));
    setLinkQuality(std::nan(""));
    updateAirSpeed(0);
    setGroundSpeed(0);
    updateLandedState(unknownText());
    setHome(QGeoCoordinate());
    setHomeAltitude(0);
    setWaypoints({});
    setCurrentWaypoint({});
    setWaypointCount(0);
    // The hash is cleared together with the list, so parameterIndex gives -1 for every name until
    // parameters arrive again.
    m_parameterIndex.clear();
    setParameters({});
    updateRcChannels({});
    updateVerticalSpeed(0);
    updateThrottle(0);
    setWindSpeed(0);
    setWindDirection(0);
    setVibrationX(0);
    setVibrationY(0);
    setVibrationZ(0);
    updateGpsFixType(noGpsText());
    setHdop(0);
    setVdop(0);
    updateCourseOverGround(0);
    setBatteryTemperature(0);
    setBatteryCycles(0);
    setBatteryCapacity(0);
    setRemainingFlightTime(std::nan(""));
    setCpuLoad(0);
    setSystemVoltage(0);
    updateSensorHealth({});
    updateBoardTemperature(0);
    setMaxAltitude(0);
    setMaxGroundSpeed(0);
    setFlightTime(0);
    setTotalDistance(0);
    setStatusText({});
    setStatusSeverity(0);
    setStatusMessages({});
    updateParameterListComplete(false);
    updateParameterListIncomplete(false);
    updateParametersAnnounced(0);
    updateParametersReceived(0);
    // The track is emptied, so the next position that passes the satellite gate starts a new
    // track.
    m_trackPoints->clear();
    updateParamProgress(0);
}

QVariantMap TelemetryData::toJson() const
{
    // With no home known, the home coordinate is invalid and its latitude and longitude are
    // exported as NaN.
    return {
        {QStringLiteral("latitude"), position().latitude()},
        {QStringLiteral("longitude"), position().longitude()},
        {QStringLiteral("altitude"), altitude()},
        {QStringLiteral("speed"), speed()},
        {QStringLiteral("heading"), heading()},
        {QStringLiteral("pitch"), pitch()},
        {QStringLiteral("roll"), roll()},
        {QStringLiteral("yaw"), yaw()},
        {QStringLiteral("batteryVoltage"), batteryVoltage()},
        {QStringLiteral("cellVoltage"), cellVoltage()},
        {QStringLiteral("current"), current()},
        {QStringLiteral("batteryLevel"), batteryLevel()},
        {QStringLiteral("rcSignal"), rcSignal()},
        {QStringLiteral("signalStrength"), signalStrength()},
        {QStringLiteral("satelliteCount"), satelliteCount()},
        {QStringLiteral("usedMah"), usedMah()},
        {QStringLiteral("distance"), distance()},
        {QStringLiteral("flightMode"), flightMode()},
        {QStringLiteral("armed"), armed()},
        {QStringLiteral("landedState"), landedState()},
        {QStringLiteral("totalWaypoints"), totalWaypoints()},
        {QStringLiteral("homeLatitude"), home().latitude()},
        {QStringLiteral("homeLongitude"), home().longitude()},
        {QStringLiteral("homeAltitude"), homeAltitude()},
        {QStringLiteral("gpsFixType"), gpsFixType()},
        {QStringLiteral("hdop"), hdop()},
        {QStringLiteral("vdop"), vdop()},
        {QStringLiteral("courseOverGround"), courseOverGround()},
        {QStringLiteral("batteryTemperature"), batteryTemperature()},
        {QStringLiteral("batteryCycles"), batteryCycles()},
        {QStringLiteral("batteryCapacity"), batteryCapacity()},
        {QStringLiteral("remainingFlightTime"), remainingFlightTime()},
        {QStringLiteral("cpuLoad"), cpuLoad()},
        {QStringLiteral("systemVoltage"), systemVoltage()},
        {QStringLiteral("sensorHealth"), sensorHealth()},
        {QStringLiteral("boardTemperature"), boardTemperature()},
        {QStringLiteral("maxAltitude"), maxAltitude()},
        {QStringLiteral("maxGroundSpeed"), maxGroundSpeed()},
        {QStringLiteral("flightTime"), flightTime()},
        {QStringLiteral("totalDistance"), totalDistance()},
        {QStringLiteral("statusText"), statusText()},
        {QStringLiteral("statusSeverity"), statusSeverity()},
        {QStringLiteral("parameterListComplete"), parameterListComplete()},
        {QStringLiteral("paramProgress"), paramProgress()},
    };
}
