/*
 * Each setter passes one LandWaypoint copy method and its new value to the base edit.
 */
#include "land_waypoint_controller.h"

void LandWaypointController::updateAbortAltitude(double abortAltitude)
{
    edit(&LandWaypoint::copyWithAbortAltitude, abortAltitude);
}

void LandWaypointController::updatePrecisionLandMode(double precisionLandMode)
{
    edit(&LandWaypoint::copyWithPrecisionLandMode, precisionLandMode);
}

void LandWaypointController::updateYawAngle(double yawAngle)
{
    edit(&LandWaypoint::copyWithYawAngle, yawAngle);
}
