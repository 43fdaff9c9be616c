#pragma once

#include "base_waypoint_list_item.h"

// A loiter to altitude: its radius and whether it waits for the heading.
class LoiterAltWaypointListItem : public BaseWaypointListItem
{
public:
    using BaseWaypointListItem::BaseWaypointListItem;

    QList<QVariantList> buildWaypointInfo() const override;
};
