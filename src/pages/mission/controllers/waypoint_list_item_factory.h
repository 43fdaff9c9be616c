#pragma once

#include "base_waypoint_list_item.h"

#include <memory>

// Picks the kind of row for an item by its command; the unknown row serves every command
// the planner has no kind for.
class WaypointListItemFactory
{
public:
    WaypointListItemFactory() = delete;

    static std::unique_ptr<BaseWaypointListItem> createListItem(int index, const Waypoint &waypoint);
};
