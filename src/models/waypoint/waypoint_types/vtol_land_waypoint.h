#pragma once

#include "waypoint_kind.h"

// Lands vertically at the point.
class VTOLLandWaypoint : public WaypointKind<VTOLLandWaypoint, 85> // MAV_CMD_NAV_VTOL_LAND
{
public:
    VTOLLandWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue,
                     double landBehavior, double approachAltitude, double yawAngle);

    // 0 the aircraft's default, 1 fixed-wing descent, 2 hover descent.
    double landBehavior() const { return m_landBehavior; }
    // Metres.
    double approachAltitude() const { return m_approachAltitude; }
    // Degrees.
    double yawAngle() const { return m_yawAngle; }

    std::shared_ptr<const VTOLLandWaypoint> copyWithLandBehavior(double landBehavior) const;
    std::shared_ptr<const VTOLLandWaypoint> copyWithApproachAltitude(double approachAltitude) const;
    std::shared_ptr<const VTOLLandWaypoint> copyWithYawAngle(double yawAngle) const;

    double getParam1() const override { return m_landBehavior; }
    double getParam2() const override { return 0; }
    double getParam3() const override { return m_approachAltitude; }
    double getParam4() const override { return m_yawAngle; }
    QString getDescription() const override;

private:
    double m_landBehavior;
    double m_approachAltitude;
    double m_yawAngle;
};
