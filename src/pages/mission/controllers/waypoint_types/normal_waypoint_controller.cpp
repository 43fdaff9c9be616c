/*
 * Each setter hands the base's edit this kind's copyWith method and the new value; nothing here
 * checks the value's range.
 */
#include "normal_waypoint_controller.h"

void NormalWaypointController::updateHoldTime(double holdTime)
{
    edit(&NormalWaypoint::copyWithHoldTime, holdTime);
}

void NormalWaypointController::updateAcceptRadius(double acceptRadius)
{
    edit(&NormalWaypoint::copyWithAcceptRadius, acceptRadius);
}

void NormalWaypointController::updatePassRadius(double passRadius)
{
    edit(&NormalWaypoint::copyWithPassRadius, passRadius);
}
