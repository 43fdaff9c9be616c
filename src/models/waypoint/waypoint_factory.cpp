#include "waypoint_factory.h"

#include "land_waypoint.h"
#include "loiter_alt_waypoint.h"
#include "loiter_time_waypoint.h"
#include "normal_waypoint.h"
#include "rtl_waypoint.h"
#include "vtol_land_waypoint.h"
#include "vtol_takeoff_waypoint.h"

std::shared_ptr<const BaseWaypoint> WaypointFactory::createWaypoint(int command, int seq,
                                                                    const QGeoCoordinate &position, double altitude,
                                                                    bool current, bool autocontinue, double param1,
                                                                    double param2, double param3, double param4)
{
    switch (command) {
    case NormalWaypoint::command:
        return std::make_shared<NormalWaypoint>(seq, position, altitude, current, autocontinue, param1, param2, param3,
                                                param4);
    case LoiterTimeWaypoint::command:
        return std::make_shared<LoiterTimeWaypoint>(seq, position, altitude, current, autocontinue, param1, param2,
                                                    param3, param4);
    case RTLWaypoint::command:
        return std::make_shared<RTLWaypoint>(seq, position, altitude, current, autocontinue);
    case LandWaypoint::command:
        return std::make_shared<LandWaypoint>(seq, position, altitude, current, autocontinue, param1, param2, param4);
    case LoiterToAltWaypoint::command:
        return std::make_shared<LoiterToAltWaypoint>(seq, position, altitude, current, autocontinue, param1, param2,
                                                     param4);
    case VTOLTakeoffWaypoint::command:
        return std::make_shared<VTOLTakeoffWaypoint>(seq, position, altitude, current, autocontinue, param2, param4);
    case VTOLLandWaypoint::command:
        return std::make_shared<VTOLLandWaypoint>(seq, position, altitude, current, autocontinue, param1, param3,
                                                  param4);
    default:
        return std::make_shared<NormalWaypoint>(seq, position, altitude, current, autocontinue);
    }
}
