/*
 * Converts between the flat Waypoint and the shared, immutable kind items; the reverse direction
 * goes through WaypointFactory.
 */
#include "waypoint_adapter.h"

#include "waypoint_factory.h"

Waypoint WaypointAdapter::toLegacyWaypoint(const BaseWaypoint &waypoint)
{
    return Waypoint(waypoint.seq(), waypoint.position(), waypoint.altitude(), waypoint.cmd(), waypoint.getParam1(),
                    waypoint.getParam2(), waypoint.getParam3(), waypoint.getParam4(), waypoint.current(),
                    waypoint.autocontinue());
}

// Because this goes through the factory, a parameter the kind has no field for comes back as 0,
// and a command without a row comes back as a NormalWaypoint.
std::shared_ptr<const BaseWaypoint> WaypointAdapter::fromLegacyWaypoint(const Waypoint &waypoint)
{
    return WaypointFactory::createWaypoint(waypoint.command(), waypoint.seq(), waypoint.position(), waypoint.altitude(),
                                           waypoint.current(), waypoint.autocontinue(), waypoint.param1(),
                                           waypoint.param2(), waypoint.param3(), waypoint.param4());
}

double WaypointAdapter::param(const Waypoint &waypoint, int slot)
{
    const double params[] = {waypoint.param1(), waypoint.param2(), waypoint.param3(), waypoint.param4()};
    // slot must be 1 to 4: slot 3 reads params[2], which is param3.
    return params[slot - 1];
}
