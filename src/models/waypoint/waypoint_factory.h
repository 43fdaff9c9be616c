#pragma once

#include "base_waypoint.h"

#include <QGeoCoordinate>
#include <memory>

// Makes the kind of a command from a mission item's raw fields, or a new item of a kind.
class WaypointFactory
{
public:
    WaypointFactory() = delete;

    // The kind for `command`, its own fields taken from the parameters it carries (a
    // parameter left out is 0). Any command the planner has no kind for becomes a
    // NormalWaypoint with the constructor's defaults: command 16, the parameters dropped,
    // the yaw NaN.
    static std::shared_ptr<const BaseWaypoint> createWaypoint(int command, int seq, const QGeoCoordinate &position,
                                                              double altitude, bool current, bool autocontinue,
                                                              double param1 = 0, double param2 = 0, double param3 = 0,
                                                              double param4 = 0);
    // A new item of the kind: every field its default, the value the editor shows for it.
    static std::shared_ptr<const BaseWaypoint> createDefault(int command, int seq, const QGeoCoordinate &position,
                                                             double altitude, bool current, bool autocontinue);
};
