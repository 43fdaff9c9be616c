#pragma once

#include "base_waypoint_edit_controller.h"
#include "vtol_land_waypoint.h"

// Edits an item that lands vertically. No range checks: the panel keeps its values in range.
class VTOLLandWaypointController : public BaseWaypointEditController
{
public:
    using BaseWaypointEditController::BaseWaypointEditController;

    // The held item; null once a change of kind has handed the editing on.
    std::shared_ptr<const VTOLLandWaypoint> currentWaypoint() const { return held<VTOLLandWaypoint>(); }

    void updateLandBehavior(double landBehavior);
    void updateApproachAltitude(double approachAltitude);
    void updateYawAngle(double yawAngle);
};
