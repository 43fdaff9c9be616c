/*
 * Gives return-to-launch a type of its own over its row; every parameter it holds is zero.
 */
#pragma once

#include "mavlink_enums.h"
#include "waypoint_kind.h"

// Returns to the launch point; carries no parameter.
class RTLWaypoint : public WaypointKind<RTLWaypoint, nimbrel::mavlink::MAV_CMD_NAV_RETURN_TO_LAUNCH>
{
public:
    using WaypointKind::WaypointKind;
    // All four are zero because the RTL row's only field sits in slot 0, which carries no
    // parameter.
    RTLWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue)
        : WaypointKind(seq, position, altitude, current, autocontinue, {0, 0, 0, 0})
    {
    }
};
