#pragma once

#include "mavlink_enums.h"
#include "waypoint_kind.h"

// Takes off vertically, then turns to forward flight.
class VTOLTakeoffWaypoint : public WaypointKind<VTOLTakeoffWaypoint, nimbrel::mavlink::MAV_CMD_NAV_VTOL_TAKEOFF>
{
public:
    using WaypointKind::WaypointKind;
    VTOLTakeoffWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue,
                        double transitionHeading, double yawAngle)
        : WaypointKind(seq, position, altitude, current, autocontinue, {0, transitionHeading, 0, yawAngle})
    {
    }

    // The heading of the turn to forward flight: 0 the aircraft's default, 1 towards the next item, 2 the take-off
    // heading, 3 yawAngle, 4 the current heading. Held as given, sent clamped into those five.
    double transitionHeading() const { return field(2); }
    // Degrees, used with heading mode 3.
    double yawAngle() const { return field(4); }

    std::shared_ptr<const VTOLTakeoffWaypoint> copyWithTransitionHeading(double mode) const { return with(2, mode); }
    std::shared_ptr<const VTOLTakeoffWaypoint> copyWithYawAngle(double yaw) const { return with(4, yaw); }
};
