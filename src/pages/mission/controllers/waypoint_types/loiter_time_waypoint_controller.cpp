/*
 * Each setter passes one LoiterTimeWaypoint copy method and its new value to the base edit. The
 * four setters each change one field: the time, the heading flag, the radius or the crosstrack
 * location.
 */
#include "loiter_time_waypoint_controller.h"

void LoiterTimeWaypointController::updateLoiterTime(double loiterTime)
{
    edit(&LoiterTimeWaypoint::copyWithLoiterTime, loiterTime);
}

void LoiterTimeWaypointController::updateHeadingRequired(double headingRequired)
{
    edit(&LoiterTimeWaypoint::copyWithHeadingRequired, headingRequired);
}

void LoiterTimeWaypointController::updateRadius(double radius)
{
    edit(&LoiterTimeWaypoint::copyWithRadius, radius);
}

void LoiterTimeWaypointController::updateXtrackLocation(double xtrackLocation)
{
    edit(&LoiterTimeWaypoint::copyWithXtrackLocation, xtrackLocation);
}
