#pragma once

#include "mavlink_enums.h"
#include "waypoint.h"

#include <QList>
#include <cmath>

// Home, a take-off, a waypoint with a hold and a landing: the plan the exchange tests send.
inline QList<Waypoint> plan()
{
    using namespace nimbrel::mavlink;
    return {
        Waypoint(0, {47.3977418, 8.5455939}, 0, MAV_CMD_NAV_WAYPOINT, 0, 0, 0, 0, false, true),
        Waypoint(1, {47.3991, 8.5472}, 100, MAV_CMD_NAV_TAKEOFF, 15, 0, 0, std::nan(""), false, true),
        Waypoint(2, {47.4003, 8.5449}, 120, MAV_CMD_NAV_WAYPOINT, 0, 2, 0, 0, false, true),
        Waypoint(3, {47.398, 8.546}, 80, MAV_CMD_NAV_LAND, 0, 0, 0, 0, false, true),
    };
}
