/*
 * Turns one plan item into the map its list card reads. The kind row found for the item's command
 * picks the icon, the name, and which information items go on which line. Each item's value is
 * read from its parameter slot and formatted according to the row's format. Commands with no row
 * fall back to the unknown row, so every command gets a card.
 */
#include "base_waypoint_list_item.h"

#include "mission_command.h"
#include "number_text.h"
#include "translator.h"
#include "waypoint_adapter.h"

#include <QtNumeric>
#include <cmath>

namespace {

// Shown for any value that is not a finite number, and for a format the switch does not handle.
const QString kNoValue = QStringLiteral("—");

const WaypointKindRow &kindOf(int command)
{
    const WaypointKindRow *kind = WaypointKinds::find(command);
    // An unrecognised command falls back to the shared unknown row instead of failing.
    return kind ? *kind : WaypointKinds::unknown();
}

} // namespace

BaseWaypointListItem::BaseWaypointListItem(int index, const Waypoint &waypoint) : m_index(index), m_waypoint(waypoint)
{
}

const WaypointKindRow &BaseWaypointListItem::kind() const
{
    return kindOf(m_waypoint.command());
}

QVariantMap BaseWaypointListItem::buildInfoItemWithIcon(const QString &icon, const QString &label, const QString &value)
{
    return {{QStringLiteral("icon"), icon}, {QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

QList<QVariantList> BaseWaypointListItem::buildWaypointInfo() const
{
    QList<QVariantList> lines(1);
    if (MissionCommand::hasPosition(m_waypoint.command()))
        lines[0].append(altitudeItem());
    for (const WaypointKindInfo &info : kind().info) {
        while (lines.size() <= info.line)
            lines.append(QVariantList());
        lines[info.line].append(buildInfoItemWithIcon(QString::fromLatin1(info.icon), nimbrel::tr(info.labelKey),
                                                      valueText(info)));
    }
    lines.removeIf([](const QVariantList &line) { return line.isEmpty(); });
    return lines;
}

QString BaseWaypointListItem::valueText(const WaypointKindInfo &info) const
{
    using Format = WaypointKindInfo::Format;
    // A slot of 0 or below means the item has no parameter. Its NaN is shown as "—" by withUnit,
    // whole and Shortest.
    const double value = info.slot > 0 ? WaypointAdapter::param(m_waypoint, info.slot) : qQNaN();
    switch (info.format) {
    case Format::WithUnit:
        return withUnit(value, nimbrel::tr(info.unitKey));
    case Format::Whole:
        return whole(value);
    case Format::YesNo:
        // The key is the label key plus ".yes" for a value above zero, otherwise ".no". NaN
        // compares false, so an item with no slot reads as "no".
        return nimbrel::tr(QString::fromLatin1(info.labelKey)
                           + (value > 0 ? QStringLiteral(".yes") : QStringLiteral(".no")));
    case Format::Text:
        // Text shows only the translation of the unit key, with no number.
        return nimbrel::tr(info.unitKey);
    case Format::Shortest:
        return std::isnan(value) ? kNoValue : nimbrel::NumberText::shortest(value);
    }
    return kNoValue;
}

QVariantMap BaseWaypointListItem::toVariant() const
{
    QVariantList lines;
    for (const QVariantList &line : buildWaypointInfo())
        lines.append(QVariant(line));
    const QGeoCoordinate &position = m_waypoint.position();
    const int command = m_waypoint.command();
    // "number" is one-based: index 0 shows as 1.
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
    return QString::fromLatin1(kindOf(command).icon);
}

QString BaseWaypointListItem::kindName(int command)
{
    const QString name = nimbrel::tr(kindOf(command).nameKey);
    // Planner kinds show their translated name alone. Other commands append MAVLink's name after "
    // · ", so unknown commands can be told apart.
    if (MissionCommand::isPlannerKind(command))
        return name;
    return name + QStringLiteral(" · ") + MissionCommand::name(command);
}

QString BaseWaypointListItem::withUnit(double value, const QString &unit)
{
    // isfinite also turns infinities into "—". For example, 12.34 with unit "m" gives "12.3m".
    return std::isfinite(value) ? nimbrel::NumberText::fixed(value, 1) + unit : kNoValue;
}

QString BaseWaypointListItem::whole(double value)
{
    if (!std::isfinite(value))
        return kNoValue;
    // Truncation maps -0.7 to -0.0, which compares equal to 0 and is replaced by 0.0 so no "-0" is
    // printed. For example, 3.9 gives "3".
    const double truncated = std::trunc(value);
    return QString::number(truncated == 0 ? 0.0 : truncated, 'f', 0); // no "-0"
}

QVariantMap BaseWaypointListItem::altitudeItem() const
{
    // The item's frame picks the unit key: one for sea level, another for above home.
    const QString key = m_waypoint.isAboveSeaLevel() ? QStringLiteral("mission.waypoint.altitude.amsl")
                                                     : QStringLiteral("mission.waypoint.edit.altitude.unit");
    const QString unit = nimbrel::tr(key);
    return buildInfoItemWithIcon(QStringLiteral("height"),
                                 nimbrel::tr(QStringLiteral("mission.waypoint.info.altitude")),
                                 withUnit(m_waypoint.altitude(), unit));
}
