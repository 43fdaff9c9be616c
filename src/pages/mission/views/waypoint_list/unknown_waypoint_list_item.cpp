/*
 * Lists a command's four raw parameters in two lines, with an altitude line before them only when
 * the command has a position.
 */
#include "unknown_waypoint_list_item.h"

#include "mission_command.h"
#include "number_text.h"

#include <cmath>

QList<QVariantList> UnknownWaypointListItem::buildWaypointInfo() const
{
    const Waypoint &item = waypoint();
    // NaN shows a dash; any other value, infinity included, goes through NumberText::shortest.
    const auto parameter = [](int number, double value) {
        return buildInfoItemWithIcon(QStringLiteral("tune"), QStringLiteral("p%1").arg(number),
                                     std::isnan(value) ? QStringLiteral("—") : nimbrel::NumberText::shortest(value));
    };
    QList<QVariantList> lines;
    if (MissionCommand::hasPosition(item.command()))
        lines.append(QVariantList{altitudeItem()});
    lines.append(QVariantList{parameter(1, item.param1()), parameter(2, item.param2())});
    lines.append(QVariantList{parameter(3, item.param3()), parameter(4, item.param4())});
    return lines;
}
