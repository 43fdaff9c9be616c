#pragma once

#include "waypoint_kind.h"

// Lands at the point.
class LandWaypoint : public WaypointKind<LandWaypoint, 21> // MAV_CMD_NAV_LAND
{
public:
    LandWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue,
                 double abortAltitude, double precisionLandMode, double yawAngle);

    // Metres to climb to when the landing is aborted; 0 for the aircraft's default.
    double abortAltitude() const { return m_abortAltitude; }
    // 0 normal, 1 precise when a beacon is seen, 2 precise only.
    double precisionLandMode() const { return m_precisionLandMode; }
    // Degrees.
    double yawAngle() const { return m_yawAngle; }

    std::shared_ptr<const LandWaypoint> copyWithAbortAltitude(double abortAltitude) const;
    std::shared_ptr<const LandWaypoint> copyWithPrecisionLandMode(double precisionLandMode) const;
    std::shared_ptr<const LandWaypoint> copyWithYawAngle(double yawAngle) const;

    double getParam1() const override { return m_abortAltitude; }
    double getParam2() const override { return m_precisionLandMode; }
    double getParam3() const override { return 0; }
    double getParam4() const override { return m_yawAngle; }
    QString getDescription() const override;

private:
    double m_abortAltitude;
    double m_precisionLandMode;
    double m_yawAngle;
};
