#pragma once

#include "base_waypoint_list_item.h"

// A landing: its abort altitude and precision mode (the mode's number).
class LandWaypointListItem : public BaseWaypointListItem
{
public:
    using BaseWaypointListItem::BaseWaypointListItem;

    QList<QVariantList> buildWaypointInfo() const override;
};
