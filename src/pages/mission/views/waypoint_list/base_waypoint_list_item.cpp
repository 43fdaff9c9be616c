/*
 * Builds the plain map that a list row shows for one plan item. toVariant gathers the header
 * fields shared by every kind and asks the subclass's buildWaypointInfo for its info lines, each a
 * list of icon, label and value maps from buildInfoItemWithIcon. The static helpers format numbers
 * so that a NaN or infinite field shows a dash, and altitudeItem gives subclasses a ready altitude
 * cell.
 */
#include "base_waypoint_list_item.h"

#include "land_waypoint.h"
#include "mission_command.h"
#include "loiter_alt_waypoint.h"
#include "loiter_time_waypoint.h"
#include "normal_waypoint.h"
#include "number_text.h"
#include "rtl_waypoint.h"
#include "translator.h"
#include "vtol_land_waypoint.h"
#include "vtol_takeoff_waypoint.h"

#include <cmath>

namespace {

// Shown in place of any non-finite value.
const QString kNoValue = QStringLiteral("—");

} // namespace

BaseWaypointListItem::BaseWaypointListItem(int index, const Waypoint &waypoint) : m_index(index), m_waypoint(waypoint)
{
}

QVariantMap BaseWaypointListItem::buildInfoItemWithIcon(const QString &icon, const QString &label, const QString &value)
{
    return {{QStringLiteral("icon"), icon}, {QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

QVariantMap BaseWaypointListItem::toVariant() const
{
    // Each inner list becomes one QVariant, so the map holds a list of lists.
    QVariantList lines;
    for (const QVariantList &line : buildWaypointInfo())
        lines.append(QVariant(line));
    const QGeoCoordinate &position = m_waypoint.position();
    const int command = m_waypoint.command();
    // number is one-based, so index 0 shows as 1; latitude and longitude each carry their
    // translated label and six decimals.
    return {
        {QStringLiteral("number"), m_index + 1},
        {QStringLiteral("icon"), kindIcon(command)},
        {QStringLiteral("name"), kindName(command)},
        {QStringLiteral("lines"), lines},
        {QStringLiteral("hasPosition"), MissionCommand::hasPosition(command)},
        {QStringLiteral("editable"), MissionCommand::isPlannerKind(command)},
        {QStringLiteral("latitude"), nimbrel::tr(QStringLiteral("waypoints.latitude")) + QStringLiteral(": ")
                                         + nimbrel::NumberText::fixed(position.latitude(), 6)},
        {QStringLiteral("longitude"), nimbrel::tr(QStringLiteral("waypoints.longitude")) + QStringLiteral(": ")
                                          + nimbrel::NumberText::fixed(position.longitude(), 6)},
    };
}

QString BaseWaypointListItem::kindIcon(int command)
{
    // Both landing kinds share one icon; any command without a case, the normal waypoint included,
    // gets the location pin.
    switch (command) {
    case LoiterTimeWaypoint::command:
        return QStringLiteral("rotate_right");
    case RTLWaypoint::command:
        return QStringLiteral("home");
    case LandWaypoint::command:
    case VTOLLandWaypoint::command:
        return QStringLiteral("flight_land");
    case LoiterToAltWaypoint::command:
        return QStringLiteral("height");
    case VTOLTakeoffWaypoint::command:
        return QStringLiteral("flight_takeoff");
    default:
        return QStringLiteral("location_on");
    }
}

QString BaseWaypointListItem::kindName(int command)
{
    // A command with no case keeps the unknown key.
    const char *key = "waypoints.cmd.unknown";
    switch (command) {
    case NormalWaypoint::command:
        key = "mission.waypoint.type.normal";
        break;
    case LoiterTimeWaypoint::command:
        key = "mission.waypoint.type.loiter";
        break;
    case RTLWaypoint::command:
        key = "mission.waypoint.type.rtl";
        break;
    case LandWaypoint::command:
        key = "mission.waypoint.type.land";
        break;
    case LoiterToAltWaypoint::command:
        key = "mission.waypoint.type.loiter_to_alt";
        break;
    case VTOLTakeoffWaypoint::command:
        key = "mission.waypoint.type.vtol_takeoff";
        break;
    case VTOLLandWaypoint::command:
        key = "mission.waypoint.type.vtol_land";
        break;
    }
    const QString name = nimbrel::tr(QString::fromLatin1(key));
    // Kinds outside the planner's own get the command's name appended after a dot, so the row
    // still tells which command it is.
    if (MissionCommand::isPlannerKind(command))
        return name;
    return name + QStringLiteral(" · ") + MissionCommand::name(command);
}

QString BaseWaypointListItem::withUnit(double value, const QString &unit)
{
    // The value is written with one decimal, followed directly by the unit with no space; a NaN or
    // infinite value gives the dash.
    return std::isfinite(value) ? nimbrel::NumberText::fixed(value, 1) + unit : kNoValue;
}

QString BaseWaypointListItem::whole(double value)
{
    if (!std::isfinite(value))
        return kNoValue;
    // Truncates toward zero: 2.9 shows 2, and -0.7 shows 0 because the zero test turns trunc's
    // -0.0 into 0.0.
    const double truncated = std::trunc(value);
    return QString::number(truncated == 0 ? 0.0 : truncated, 'f', 0); // no "-0"
}

QVariantMap BaseWaypointListItem::altitudeItem() const
{
    // Altitudes above sea level take the translated sea-level unit; all others take the metres
    // unit.
    const QString unit = m_waypoint.isAboveSeaLevel() ? nimbrel::tr(QStringLiteral("mission.waypoint.altitude.amsl"))
                                                      : metres();
    return buildInfoItemWithIcon(QStringLiteral("height"),
                                 nimbrel::tr(QStringLiteral("mission.waypoint.info.altitude")),
                                 withUnit(m_waypoint.altitude(), unit));
}

QString BaseWaypointListItem::metres()
{
    return nimbrel::tr(QStringLiteral("mission.waypoint.edit.altitude.unit"));
}
