/*
 * Each setter passes one VTOL landing field to the base's edit with its copyWith method; values
 * arrive unchecked, so the panel's ranges are the only bound.
 */
#include "vtol_land_waypoint_controller.h"

void VTOLLandWaypointController::updateLandBehavior(double landBehavior)
{
    edit(&VTOLLandWaypoint::copyWithLandBehavior, landBehavior);
}

void VTOLLandWaypointController::updateApproachAltitude(double approachAltitude)
{
    edit(&VTOLLandWaypoint::copyWithApproachAltitude, approachAltitude);
}

void VTOLLandWaypointController::updateYawAngle(double yawAngle)
{
    edit(&VTOLLandWaypoint::copyWithYawAngle, yawAngle);
}
