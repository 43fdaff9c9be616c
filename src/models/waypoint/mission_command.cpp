/*
 * Answers questions about a raw MAV_CMD number. The planner's kind table is consulted first, and a
 * command it does not list falls back to a fixed switch. The name comes from MAVLink's name table
 * with its prefix removed.
 */
#include "mission_command.h"

#include "mavlink_enums.h"
#include "waypoint_kinds.h"

namespace mavlink = nimbrel::mavlink;

bool MissionCommand::hasPosition(int command)
{
    // A kind row decides before the switch, so for a command in both, the row's answer is used.
    if (const WaypointKindRow *kind = WaypointKinds::find(command))
        return kind->hasPosition;
    switch (command) {
    case mavlink::MAV_CMD_NAV_LOITER_UNLIM:
    case mavlink::MAV_CMD_NAV_LOITER_TURNS:
    case mavlink::MAV_CMD_NAV_TAKEOFF:
    case mavlink::MAV_CMD_NAV_SPLINE_WAYPOINT:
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
    return WaypointKinds::find(command) != nullptr;
}

QString MissionCommand::name(int command)
{
    static constexpr auto prefix = QLatin1StringView("MAV_CMD_");
    // A negative number is not looked up, because the lookup takes an unsigned value. It comes
    // back as its number, so -1 gives "-1".
    const char *full = command >= 0 ? mavlink::mavCmdName(uint64_t(command)) : nullptr;
    if (!full)
        return QString::number(command);
    const QString text = QString::fromLatin1(full);
    // A name without the prefix is returned whole.
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}
