/*
 * Each setter passes one LoiterToAltWaypoint copy method and its new value to the base edit, which
 * changes a single field.
 */
#include "loiter_alt_waypoint_controller.h"

void LoiterAltWaypointController::updateHeadingRequired(double headingRequired)
{
    edit(&LoiterToAltWaypoint::copyWithHeadingRequired, headingRequired);
}

void LoiterAltWaypointController::updateRadius(double radius)
{
    edit(&LoiterToAltWaypoint::copyWithRadius, radius);
}

void LoiterAltWaypointController::updateXtrackLocation(double xtrackLocation)
{
    edit(&LoiterToAltWaypoint::copyWithXtrackLocation, xtrackLocation);
}
