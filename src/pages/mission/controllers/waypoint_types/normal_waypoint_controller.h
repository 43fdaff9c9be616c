#pragma once

#include "base_waypoint_edit_controller.h"
#include "normal_waypoint.h"

// Edits an item that flies to the point, or past it. No range checks: the panel keeps its values in range.
class NormalWaypointController : public BaseWaypointEditController
{
public:
    using BaseWaypointEditController::BaseWaypointEditController;

    // The held item; null once a change of kind has handed the editing on.
    std::shared_ptr<const NormalWaypoint> currentWaypoint() const { return held<NormalWaypoint>(); }

    void updateHoldTime(double holdTime);
    void updateAcceptRadius(double acceptRadius);
    void updatePassRadius(double passRadius);
};
