#pragma once

#include "base_waypoint_list_item.h"
#include "named_waypoint_kinds.h"

// The row of a kind that older code and tests name as a type; what it shows is its row of
// WaypointKinds. KindListItem<void> serves the commands the planner has no kind for, and
// KindListItem<BaseWaypoint> the kinds no named type serves.
template <typename Kind>
class KindListItem final : public BaseWaypointListItem
{
public:
    using BaseWaypointListItem::BaseWaypointListItem;
};

using NormalWaypointListItem = KindListItem<NormalWaypoint>;
using LoiterTimeWaypointListItem = KindListItem<LoiterTimeWaypoint>;
using LoiterAltWaypointListItem = KindListItem<LoiterToAltWaypoint>;
using LandWaypointListItem = KindListItem<LandWaypoint>;
using RTLWaypointListItem = KindListItem<RTLWaypoint>;
using VTOLTakeoffWaypointListItem = KindListItem<VTOLTakeoffWaypoint>;
using VTOLLandWaypointListItem = KindListItem<VTOLLandWaypoint>;
// A command the planner has no kind for (a take-off, a jump, a speed change): its
// parameters as they are, p1 to p4, and its altitude only where it has a position, since
// none of them means a waypoint's hold or radius.
using UnknownWaypointListItem = KindListItem<void>;
