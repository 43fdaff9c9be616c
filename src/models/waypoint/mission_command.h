#pragma once

#include <QString>

// What the station knows of a MAV_CMD as a mission item, whatever its kind in the planner.
class MissionCommand
{
public:
    MissionCommand() = delete;

    // The item's x and y are a latitude and longitude that the aircraft flies to or
    // uses (a waypoint, a loiter, a landing, a region of interest); for the others they
    // are parameters or unused.
    static bool hasPosition(int command);
    // The planner has a kind of its own, with an editor, for this command.
    static bool isPlannerKind(int command);
    // MAVLink's name without its "MAV_CMD_" prefix ("NAV_TAKEOFF", "DO_JUMP"), or the
    // number for a command the message set does not name.
    static QString name(int command);
};
