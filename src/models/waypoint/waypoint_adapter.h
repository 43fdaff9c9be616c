#pragma once

#include "base_waypoint.h"
#include "waypoint.h"

#include <memory>

// Converts between the flat mission item and its kind. A round trip keeps everything but
// what the kind does not carry (see WaypointFactory).
class WaypointAdapter
{
public:
    WaypointAdapter() = delete;

    static Waypoint toLegacyWaypoint(const BaseWaypoint &waypoint);
    static std::shared_ptr<const BaseWaypoint> fromLegacyWaypoint(const Waypoint &waypoint);
    // The flat item's param1 to param4 by number, as its kind's row names them.
    static double param(const Waypoint &waypoint, int slot);
};
