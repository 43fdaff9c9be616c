/*
 * Both setters route one VTOL takeoff field through the base's edit with its copyWith method,
 * unchecked.
 */
#include "vtol_takeoff_waypoint_controller.h"

void VTOLTakeoffWaypointController::updateTransitionHeading(double transitionHeading)
{
    edit(&VTOLTakeoffWaypoint::copyWithTransitionHeading, transitionHeading);
}

void VTOLTakeoffWaypointController::updateYawAngle(double yawAngle)
{
    edit(&VTOLTakeoffWaypoint::copyWithYawAngle, yawAngle);
}
