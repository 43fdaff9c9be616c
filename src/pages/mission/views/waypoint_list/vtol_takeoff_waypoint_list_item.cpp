/*
 * Shows altitude, then param2 truncated to a whole number as the transition heading mode.
 */
#include "vtol_takeoff_waypoint_list_item.h"

#include "translator.h"

QList<QVariantList> VTOLTakeoffWaypointListItem::buildWaypointInfo() const
{
    using nimbrel::tr;
    const Waypoint &item = waypoint();
    return {{altitudeItem()},
            {buildInfoItemWithIcon(QStringLiteral("navigation"),
                                   tr(QStringLiteral("mission.waypoint.transition_heading")), whole(item.param2()))}};
}
