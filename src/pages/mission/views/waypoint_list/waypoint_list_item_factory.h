#pragma once

#include "base_waypoint_list_item.h"

#include <memory>

// Picks the kind of row for an item by its command; the normal row serves every command
// the station has no kind for.
class WaypointListItemFactory
{
public:
    WaypointListItemFactory() = delete;

    static std::unique_ptr<BaseWaypointListItem> createListItem(int index, const Waypoint &waypoint);
};
