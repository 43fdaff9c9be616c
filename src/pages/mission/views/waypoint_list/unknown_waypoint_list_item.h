#pragma once

#include "base_waypoint_list_item.h"

// A command the planner has no kind for (a take-off, a jump, a speed change): its
// parameters as they are, p1 to p4, and its altitude only where it has a position, since
// none of them means a waypoint's hold or radius.
class UnknownWaypointListItem : public BaseWaypointListItem
{
public:
    using BaseWaypointListItem::BaseWaypointListItem;

    QList<QVariantList> buildWaypointInfo() const override;
};
