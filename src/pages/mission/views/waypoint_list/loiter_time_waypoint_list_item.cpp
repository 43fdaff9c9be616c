/*
 * Shows altitude, then param3 as the loiter radius in metres and param1 as the loiter time with
 * the translated time unit; a non-finite value shows the dash.
 */
#include "loiter_time_waypoint_list_item.h"

#include "translator.h"

QList<QVariantList> LoiterTimeWaypointListItem::buildWaypointInfo() const
{
    using nimbrel::tr;
    const Waypoint &item = waypoint();
    return {
        {altitudeItem()},
        {buildInfoItemWithIcon(QStringLiteral("loop"), tr(QStringLiteral("mission.waypoint.loiter_radius")),
                               withUnit(item.param3(), metres())),
         buildInfoItemWithIcon(QStringLiteral("timer"), tr(QStringLiteral("mission.waypoint.hover_time")),
                               withUnit(item.param1(), tr(QStringLiteral("mission.waypoint.edit.hover_time.unit"))))}};
}
