#pragma once

#include "base_waypoint_list_item.h"

// A VTOL takeoff: its transition heading mode (the mode's number). It carries no speed.
class VTOLTakeoffWaypointListItem : public BaseWaypointListItem
{
public:
    using BaseWaypointListItem::BaseWaypointListItem;

    QList<QVariantList> buildWaypointInfo() const override;
};
