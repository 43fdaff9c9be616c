#include "mission_command.h"

#include "land_waypoint.h"
#include "loiter_alt_waypoint.h"
#include "loiter_time_waypoint.h"
#include "mavlink_enums.h"
#include "normal_waypoint.h"
#include "rtl_waypoint.h"
#include "vtol_land_waypoint.h"
#include "vtol_takeoff_waypoint.h"

namespace mavlink = nimbrel::mavlink;

bool MissionCommand::hasPosition(int command)
{
    switch (command) {
    case mavlink::MAV_CMD_NAV_WAYPOINT:
    case mavlink::MAV_CMD_NAV_LOITER_UNLIM:
    case mavlink::MAV_CMD_NAV_LOITER_TURNS:
    case mavlink::MAV_CMD_NAV_LOITER_TIME:
    case mavlink::MAV_CMD_NAV_LAND:
    case mavlink::MAV_CMD_NAV_TAKEOFF:
    case mavlink::MAV_CMD_NAV_LOITER_TO_ALT:
    case mavlink::MAV_CMD_NAV_SPLINE_WAYPOINT:
    case mavlink::MAV_CMD_NAV_VTOL_TAKEOFF:
    case mavlink::MAV_CMD_NAV_VTOL_LAND:
    case mavlink::MAV_CMD_NAV_PAYLOAD_PLACE:
    case mavlink::MAV_CMD_DO_SET_HOME:
    case mavlink::MAV_CMD_DO_LAND_START:
    case mavlink::MAV_CMD_DO_SET_ROI_LOCATION:
    case mavlink::MAV_CMD_DO_SET_ROI:
        return true;
    default:
        return false;
    }
}

bool MissionCommand::isPlannerKind(int command)
{
    switch (command) {
    case NormalWaypoint::command:
    case LoiterTimeWaypoint::command:
    case LoiterToAltWaypoint::command:
    case LandWaypoint::command:
    case RTLWaypoint::command:
    case VTOLTakeoffWaypoint::command:
    case VTOLLandWaypoint::command:
        return true;
    default:
        return false;
    }
}

QString MissionCommand::name(int command)
{
    static constexpr auto prefix = QLatin1StringView("MAV_CMD_");
    const char *full = command >= 0 ? mavlink::mavCmdName(uint64_t(command)) : nullptr;
    if (!full)
        return QString::number(command);
    const QString text = QString::fromLatin1(full);
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}
