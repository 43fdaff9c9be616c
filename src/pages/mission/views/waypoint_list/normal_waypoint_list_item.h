#pragma once

#include "base_waypoint_list_item.h"

// A waypoint, and every command the station has no kind for: hold time and pass radius.
class NormalWaypointListItem : public BaseWaypointListItem
{
public:
    using BaseWaypointListItem::BaseWaypointListItem;

    QList<QVariantList> buildWaypointInfo() const override;
};
