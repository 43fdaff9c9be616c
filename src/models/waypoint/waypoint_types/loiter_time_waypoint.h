#pragma once

#include "mavlink_enums.h"
#include "waypoint_kind.h"

// Circles the point for a time.
class LoiterTimeWaypoint : public WaypointKind<LoiterTimeWaypoint, nimbrel::mavlink::MAV_CMD_NAV_LOITER_TIME>
{
public:
    using WaypointKind::WaypointKind;
    LoiterTimeWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue,
                       double loiterTime, double headingRequired, double radius, double xtrackLocation)
        : WaypointKind(seq, position, altitude, current, autocontinue,
                       {loiterTime, headingRequired, radius, xtrackLocation})
    {
    }

    // Seconds of circling.
    double loiterTime() const { return field(1); }
    // 1: the circle is left only when heading for the next item; 0: at once.
    double headingRequired() const { return field(2); }
    // Metres; clockwise when positive, counter-clockwise when negative.
    double radius() const { return field(3); }
    // The way out: 0 towards the line to the next item, 1 straight to the next item.
    double xtrackLocation() const { return field(4); }

    std::shared_ptr<const LoiterTimeWaypoint> copyWithLoiterTime(double time) const { return with(1, time); }
    std::shared_ptr<const LoiterTimeWaypoint> copyWithHeadingRequired(double heading) const { return with(2, heading); }
    std::shared_ptr<const LoiterTimeWaypoint> copyWithRadius(double radius) const { return with(3, radius); }
    std::shared_ptr<const LoiterTimeWaypoint> copyWithXtrackLocation(double exit) const { return with(4, exit); }
};
