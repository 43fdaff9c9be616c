#pragma once

#include "base_waypoint_list_item.h"

// A timed loiter: its radius and time.
class LoiterTimeWaypointListItem : public BaseWaypointListItem
{
public:
    using BaseWaypointListItem::BaseWaypointListItem;

    QList<QVariantList> buildWaypointInfo() const override;
};
