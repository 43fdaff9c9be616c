/*
 * Maps an item's command to the editor controller made for it. Each controller is created with new
 * from the waypoint pointer alone, and the caller receives the new object.
 */
#include "waypoint_edit_factory.h"

#include "land_waypoint_controller.h"
#include "loiter_alt_waypoint_controller.h"
#include "loiter_time_waypoint_controller.h"
#include "normal_waypoint_controller.h"
#include "rtl_waypoint_controller.h"
#include "vtol_land_waypoint_controller.h"
#include "vtol_takeoff_waypoint_controller.h"

BaseWaypointEditController *WaypointEditFactory::createController(WaypointPtr waypoint)
{
    // Each case is the command constant of one waypoint type. The waypoint pointer is moved into
    // the chosen controller.
    switch (waypoint->cmd()) {
    case LoiterTimeWaypoint::command:
        return new LoiterTimeWaypointController(std::move(waypoint));
    case RTLWaypoint::command:
        return new RTLWaypointController(std::move(waypoint));
    case LandWaypoint::command:
        return new LandWaypointController(std::move(waypoint));
    case LoiterToAltWaypoint::command:
        return new LoiterAltWaypointController(std::move(waypoint));
    case VTOLTakeoffWaypoint::command:
        return new VTOLTakeoffWaypointController(std::move(waypoint));
    case VTOLLandWaypoint::command:
        return new VTOLLandWaypointController(std::move(waypoint));
    // Any command not listed falls back to the normal waypoint editor, so every command gets a
    // controller.
    default:
        return new NormalWaypointController(std::move(waypoint));
    }
}
