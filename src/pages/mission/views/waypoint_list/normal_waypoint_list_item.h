#pragma once

#include "base_waypoint_list_item.h"

// A waypoint: hold time and pass radius.
class NormalWaypointListItem : public BaseWaypointListItem
{
public:
    using BaseWaypointListItem::BaseWaypointListItem;

    QList<QVariantList> buildWaypointInfo() const override;
};
