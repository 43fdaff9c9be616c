/*
 * Shows a landing in two lines: altitude beside a fixed landing mode, then param1 as abort
 * altitude in metres and param2 as the precision mode's whole number.
 */
#include "land_waypoint_list_item.h"

#include "translator.h"

QList<QVariantList> LandWaypointListItem::buildWaypointInfo() const
{
    using nimbrel::tr;
    const Waypoint &item = waypoint();
    // The mode cell is constant text and is not read from any field.
    return {{altitudeItem(),
             buildInfoItemWithIcon(QStringLiteral("flight_land"), tr(QStringLiteral("mission.waypoint.land.mode")),
                                   tr(QStringLiteral("mission.waypoint.land.landing")))},
            {buildInfoItemWithIcon(QStringLiteral("vertical_align_bottom"),
                                   tr(QStringLiteral("mission.waypoint.abort_altitude")),
                                   withUnit(item.param1(), metres())),
             buildInfoItemWithIcon(QStringLiteral("gps_fixed"), tr(QStringLiteral("mission.waypoint.precision_mode")),
                                   whole(item.param2()))}};
}
