#pragma once

#include "land_waypoint.h"
#include "loiter_alt_waypoint.h"
#include "loiter_time_waypoint.h"
#include "normal_waypoint.h"
#include "rtl_waypoint.h"
#include "vtol_land_waypoint.h"
#include "vtol_takeoff_waypoint.h"

#include <optional>

// The kinds that older code and tests name as types of their own. A row of WaypointKinds
// without one is served by BaseWaypoint itself: a new kind needs its row only.
template <typename... Kinds>
struct WaypointKindTypes
{
    // `found` instantiated for the named type of `command`, or `otherwise` when none has it.
    template <typename Found, typename Otherwise>
    static auto visit(int command, Found &&found, Otherwise &&otherwise) -> decltype(otherwise())
    {
        std::optional<decltype(otherwise())> result;
        (void)((command == Kinds::command && (result.emplace(found.template operator()<Kinds>()), true)) || ...);
        return result ? std::move(*result) : otherwise();
    }
};

using NamedWaypointKinds = WaypointKindTypes<NormalWaypoint, LoiterTimeWaypoint, LoiterToAltWaypoint, LandWaypoint,
                                             RTLWaypoint, VTOLTakeoffWaypoint, VTOLLandWaypoint>;
