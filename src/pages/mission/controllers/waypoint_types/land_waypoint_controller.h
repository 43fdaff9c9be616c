#pragma once

#include "base_waypoint_edit_controller.h"
#include "land_waypoint.h"

// Edits an item that lands at the point. No range checks: the panel keeps its values in range.
class LandWaypointController : public BaseWaypointEditController
{
public:
    using BaseWaypointEditController::BaseWaypointEditController;

    // The held item; null once a change of kind has handed the editing on.
    std::shared_ptr<const LandWaypoint> currentWaypoint() const { return held<LandWaypoint>(); }

    void updateAbortAltitude(double abortAltitude);
    void updatePrecisionLandMode(double precisionLandMode);
    void updateYawAngle(double yawAngle);
};
