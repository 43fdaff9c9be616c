#pragma once

#include "waypoint_kind.h"

// Takes off vertically, then turns to forward flight.
class VTOLTakeoffWaypoint : public WaypointKind<VTOLTakeoffWaypoint, 84> // MAV_CMD_NAV_VTOL_TAKEOFF
{
public:
    VTOLTakeoffWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue,
                        double transitionHeading, double yawAngle);

    // The heading of the turn to forward flight: 0 the aircraft's default, 1 towards the next item, 2 the take-off heading, 3 yawAngle, 4 the current heading.
    double transitionHeading() const { return m_transitionHeading; }
    // Degrees, used with heading mode 3.
    double yawAngle() const { return m_yawAngle; }

    std::shared_ptr<const VTOLTakeoffWaypoint> copyWithTransitionHeading(double transitionHeading) const;
    std::shared_ptr<const VTOLTakeoffWaypoint> copyWithYawAngle(double yawAngle) const;

    double getParam1() const override { return 0; }
    double getParam2() const override;
    double getParam3() const override { return 0; }
    double getParam4() const override { return m_yawAngle; }
    QString getDescription() const override;

private:
    double m_transitionHeading;
    double m_yawAngle;
};
