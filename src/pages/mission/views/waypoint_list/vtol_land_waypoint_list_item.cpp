/*
 * Shows altitude, then param1 as the landing behaviour's whole number and param3 as the approach
 * altitude in metres; for example, param1 2.0 shows 2.
 */
#include "vtol_land_waypoint_list_item.h"

#include "translator.h"

QList<QVariantList> VTOLLandWaypointListItem::buildWaypointInfo() const
{
    using nimbrel::tr;
    const Waypoint &item = waypoint();
    return {{altitudeItem()},
            {buildInfoItemWithIcon(QStringLiteral("flight_land"), tr(QStringLiteral("mission.waypoint.land_behavior")),
                                   whole(item.param1())),
             buildInfoItemWithIcon(QStringLiteral("height"), tr(QStringLiteral("mission.waypoint.approach_altitude")),
                                   withUnit(item.param3(), metres()))}};
}
