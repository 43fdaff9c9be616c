/*
 * Shows altitude, then param1 as the hold in seconds and param3 as the pass radius in metres, with
 * literal s and m units.
 */
#include "normal_waypoint_list_item.h"

#include "translator.h"

QList<QVariantList> NormalWaypointListItem::buildWaypointInfo() const
{
    using nimbrel::tr;
    const Waypoint &item = waypoint();
    return {{altitudeItem()},
            {buildInfoItemWithIcon(QStringLiteral("timelapse"), QStringLiteral("Hold"),
                                   withUnit(item.param1(), QStringLiteral("s"))),
             buildInfoItemWithIcon(QStringLiteral("route"), tr(QStringLiteral("mission.waypoint.pass_radius")),
                                   withUnit(item.param3(), QStringLiteral("m")))}};
}
