#pragma once

#include "base_waypoint_edit_controller.h"
#include "loiter_alt_waypoint.h"

// Edits an item that circles the point until the altitude is reached. No range checks: the panel keeps its values in range.
class LoiterAltWaypointController : public BaseWaypointEditController
{
public:
    using BaseWaypointEditController::BaseWaypointEditController;

    // The held item; null once a change of kind has handed the editing on.
    std::shared_ptr<const LoiterToAltWaypoint> currentWaypoint() const { return held<LoiterToAltWaypoint>(); }

    void updateHeadingRequired(double headingRequired);
    void updateRadius(double radius);
    void updateXtrackLocation(double xtrackLocation);
};
