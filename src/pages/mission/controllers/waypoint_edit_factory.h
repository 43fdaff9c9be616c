#pragma once

#include "base_waypoint_edit_controller.h"

// Picks the editor controller of an item's kind.
class WaypointEditFactory
{
public:
    WaypointEditFactory() = delete;

    // A new controller holding `waypoint`; an unknown command gets the normal waypoint's.
    static BaseWaypointEditController *createController(WaypointPtr waypoint);
};
