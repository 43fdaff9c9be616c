/*
 * Builds the list row for one plan item. The item's command picks a KindListItem of its named
 * kind, the BaseWaypoint row for a known kind that has no named type, or the unknown row.
 */
#include "waypoint_list_item_factory.h"

#include "waypoint_list_items.h"

std::unique_ptr<BaseWaypointListItem> WaypointListItemFactory::createListItem(int index, const Waypoint &waypoint)
{
    using Made = std::unique_ptr<BaseWaypointListItem>;
    return NamedWaypointKinds::visit(
        waypoint.command(),
        [&]<typename Kind>() -> Made { return std::make_unique<KindListItem<Kind>>(index, waypoint); },
        [&]() -> Made {
            // A command that WaypointKinds knows but no named kind serves gets the generic row.
            if (WaypointKinds::find(waypoint.command()))
                return std::make_unique<KindListItem<BaseWaypoint>>(index, waypoint);
            return std::make_unique<UnknownWaypointListItem>(index, waypoint);
        });
}
