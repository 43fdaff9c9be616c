#pragma once

#include "base_waypoint_edit_controller.h"
#include "rtl_waypoint.h"

// Edits a return to launch: only its altitude, which the base offers.
class RTLWaypointController : public BaseWaypointEditController
{
public:
    using BaseWaypointEditController::BaseWaypointEditController;
};
