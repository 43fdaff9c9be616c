#pragma once

#include "mavlink_enums.h"
#include "waypoint_kind.h"

// Circles the point until the altitude is reached.
class LoiterToAltWaypoint : public WaypointKind<LoiterToAltWaypoint, nimbrel::mavlink::MAV_CMD_NAV_LOITER_TO_ALT>
{
public:
    using WaypointKind::WaypointKind;
    LoiterToAltWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue,
                        double headingRequired, double radius, double xtrackLocation = 0)
        : WaypointKind(seq, position, altitude, current, autocontinue, {headingRequired, radius, 0, xtrackLocation})
    {
    }

    // 1: the circle is left only when heading for the next item; 0: at once.
    double headingRequired() const { return field(1); }
    // Metres; clockwise when positive, counter-clockwise when negative.
    double radius() const { return field(2); }
    // The way out: 0 towards the line to the next item, 1 straight to the next item.
    double xtrackLocation() const { return field(4); }

    std::shared_ptr<const LoiterToAltWaypoint> copyWithHeadingRequired(double required) const
    {
        return with(1, required);
    }
    std::shared_ptr<const LoiterToAltWaypoint> copyWithRadius(double radius) const { return with(2, radius); }
    std::shared_ptr<const LoiterToAltWaypoint> copyWithXtrackLocation(double exit) const { return with(4, exit); }
};
