#pragma once

#include "base_waypoint_list_item.h"

// A VTOL landing: its landing behaviour (the mode's number) and approach altitude. It carries no speed.
class VTOLLandWaypointListItem : public BaseWaypointListItem
{
public:
    using BaseWaypointListItem::BaseWaypointListItem;

    QList<QVariantList> buildWaypointInfo() const override;
};
