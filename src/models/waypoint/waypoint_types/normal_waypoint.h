#pragma once

#include "mavlink_enums.h"
#include "waypoint_kind.h"

#include <QtNumeric>

// Flies to the point, or past it at a radius.
class NormalWaypoint : public WaypointKind<NormalWaypoint, nimbrel::mavlink::MAV_CMD_NAV_WAYPOINT>
{
public:
    using WaypointKind::WaypointKind;
    NormalWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue,
                   double holdTime = 0, double acceptRadius = 0, double passRadius = 0, double yawAngle = qQNaN())
        : WaypointKind(seq, position, altitude, current, autocontinue, {holdTime, acceptRadius, passRadius, yawAngle})
    {
    }

    // Seconds held at the point.
    double holdTime() const { return field(1); }
    // Metres from the point at which it counts as reached.
    double acceptRadius() const { return field(2); }
    // Metres: 0 flies through the point; above 0 passes it clockwise at that distance, below 0 counter-clockwise.
    double passRadius() const { return field(3); }
    // Degrees.
    double yawAngle() const { return field(4); }

    std::shared_ptr<const NormalWaypoint> copyWithHoldTime(double holdTime) const { return with(1, holdTime); }
    std::shared_ptr<const NormalWaypoint> copyWithAcceptRadius(double radius) const { return with(2, radius); }
    std::shared_ptr<const NormalWaypoint> copyWithPassRadius(double radius) const { return with(3, radius); }
};
