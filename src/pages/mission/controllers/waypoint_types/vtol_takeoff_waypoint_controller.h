#pragma once

#include "base_waypoint_edit_controller.h"
#include "vtol_takeoff_waypoint.h"

// Edits an item that takes off vertically. No range checks: the panel keeps its values in range.
class VTOLTakeoffWaypointController : public BaseWaypointEditController
{
public:
    using BaseWaypointEditController::BaseWaypointEditController;

    // The held item; null once a change of kind has handed the editing on.
    std::shared_ptr<const VTOLTakeoffWaypoint> currentWaypoint() const { return held<VTOLTakeoffWaypoint>(); }

    void updateTransitionHeading(double transitionHeading);
    void updateYawAngle(double yawAngle);
};
