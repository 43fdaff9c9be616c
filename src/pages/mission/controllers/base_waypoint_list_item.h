#pragma once

#include "waypoint.h"
#include "waypoint_kinds.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What one row of the plan's list shows: the item's number, its kind's icon and name, the
// lines of information its row of WaypointKinds names, and its position.
// WaypointListItem.qml lays the row out and sends its actions to the planning controller.
class BaseWaypointListItem
{
public:
    BaseWaypointListItem(int index, const Waypoint &waypoint);
    virtual ~BaseWaypointListItem() = default;

    const Waypoint &waypoint() const { return m_waypoint; }
    int index() const { return m_index; }
    // The item's kind, or the row of the commands the planner has no kind for.
    const WaypointKindRow &kind() const;

    // Lines of information, each a list of items made by buildInfoItemWithIcon; the items
    // of a line share its width. The altitude opens the first line of an item with a position.
    QList<QVariantList> buildWaypointInfo() const;
    // One item: a small icon, then "label: value".
    static QVariantMap buildInfoItemWithIcon(const QString &icon, const QString &label, const QString &value);

    // The row as its card reads it: "number", "icon", "name", "lines", "hasPosition",
    // "latitude", "longitude", and "editable" (the planner has an editor for its kind).
    QVariantMap toVariant() const;

    static QString kindIcon(int command);
    // The kind's name; "Unknown · " and MAVLink's name for a command the planner has no kind for.
    static QString kindName(int command);

    // One decimal and a unit, or "—" for a value that is not a number.
    static QString withUnit(double value, const QString &unit);
    // Cut towards zero to a whole number, or "—" for a value that is not a number.
    static QString whole(double value);

private:
    // The altitude in the item's frame: "120.0m" above home, "684.5 m AMSL" above sea level.
    QVariantMap altitudeItem() const;
    QString valueText(const WaypointKindInfo &info) const;

    int m_index;
    Waypoint m_waypoint;
};
