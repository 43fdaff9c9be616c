/*
 * Shows altitude, then param2 as the loiter radius and whether param1 asks for the heading.
 */
#include "loiter_alt_waypoint_list_item.h"

#include "translator.h"

QList<QVariantList> LoiterAltWaypointListItem::buildWaypointInfo() const
{
    using nimbrel::tr;
    const Waypoint &item = waypoint();
    // Any param1 above zero reads as yes; zero, negatives and NaN, which fails the comparison,
    // read as no.
    return {{altitudeItem()},
            {buildInfoItemWithIcon(QStringLiteral("height"), tr(QStringLiteral("mission.waypoint.loiter_radius")),
                                   withUnit(item.param2(), metres())),
             buildInfoItemWithIcon(QStringLiteral("merge"), tr(QStringLiteral("mission.waypoint.heading_required")),
                                   tr(item.param1() > 0 ? QStringLiteral("mission.waypoint.heading_required.yes")
                                                        : QStringLiteral("mission.waypoint.heading_required.no")))}};
}
