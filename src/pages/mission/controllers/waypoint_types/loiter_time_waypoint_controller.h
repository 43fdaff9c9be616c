#pragma once

#include "base_waypoint_edit_controller.h"
#include "loiter_time_waypoint.h"

// Edits an item that circles the point for a time. No range checks: the panel keeps its values in range.
class LoiterTimeWaypointController : public BaseWaypointEditController
{
public:
    using BaseWaypointEditController::BaseWaypointEditController;

    // The held item; null once a change of kind has handed the editing on.
    std::shared_ptr<const LoiterTimeWaypoint> currentWaypoint() const { return held<LoiterTimeWaypoint>(); }

    void updateLoiterTime(double loiterTime);
    void updateHeadingRequired(double headingRequired);
    void updateRadius(double radius);
    void updateXtrackLocation(double xtrackLocation);
};
