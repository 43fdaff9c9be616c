/*
 * Chooses the row subclass for one plan item by its command and returns it owned by the caller;
 * each subclass then formats its own parameters from the same Waypoint.
 */
#include "waypoint_list_item_factory.h"

#include "land_waypoint.h"
#include "land_waypoint_list_item.h"
#include "loiter_alt_waypoint.h"
#include "loiter_alt_waypoint_list_item.h"
#include "loiter_time_waypoint.h"
#include "loiter_time_waypoint_list_item.h"
#include "normal_waypoint.h"
#include "normal_waypoint_list_item.h"
#include "rtl_waypoint.h"
#include "rtl_waypoint_list_item.h"
#include "vtol_land_waypoint.h"
#include "vtol_land_waypoint_list_item.h"
#include "vtol_takeoff_waypoint.h"
#include "vtol_takeoff_waypoint_list_item.h"
#include "unknown_waypoint_list_item.h"

std::unique_ptr<BaseWaypointListItem> WaypointListItemFactory::createListItem(int index, const Waypoint &waypoint)
{
    // Each planner kind maps to its own row; the order of the cases is free, since switch labels
    // must be distinct.
    switch (waypoint.command()) {
    case LoiterTimeWaypoint::command:
        return std::make_unique<LoiterTimeWaypointListItem>(index, waypoint);
    case RTLWaypoint::command:
        return std::make_unique<RTLWaypointListItem>(index, waypoint);
    case LandWaypoint::command:
        return std::make_unique<LandWaypointListItem>(index, waypoint);
    case LoiterToAltWaypoint::command:
        return std::make_unique<LoiterAltWaypointListItem>(index, waypoint);
    case VTOLTakeoffWaypoint::command:
        return std::make_unique<VTOLTakeoffWaypointListItem>(index, waypoint);
    case VTOLLandWaypoint::command:
        return std::make_unique<VTOLLandWaypointListItem>(index, waypoint);
    case NormalWaypoint::command:
        return std::make_unique<NormalWaypointListItem>(index, waypoint);
    // Any other command gets the unknown row, which shows its raw p1 to p4 instead of giving them
    // a meaning.
    default:
        return std::make_unique<UnknownWaypointListItem>(index, waypoint);
    }
}
