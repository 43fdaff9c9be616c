#pragma once

#include "base_waypoint_list_item.h"

// A return to launch: its position only.
class RTLWaypointListItem : public BaseWaypointListItem
{
public:
    using BaseWaypointListItem::BaseWaypointListItem;

    QList<QVariantList> buildWaypointInfo() const override;
};
