/*
 * Lays out the timed loiter panel: altitude, loiter time from 0 to 600 s, heading required, a
 * radius from 10 to 1000 m and the cross-track location. The last three use the same keys and
 * choices as the loiter-to-altitude panel.
 */
#include "loiter_time_waypoint_settings.h"

#include "loiter_time_waypoint_controller.h"

QList<WaypointSettingCard *> LoiterTimeWaypointSettings::buildSettingsWidgets()
{
    // Option values follow the order of the lists, so no is 0 and yes is 1, and center is 0 and
    // exit is 1.
    return {
        buildAltitudeSettings(),
        buildSliderWithControls(QStringLiteral("mission.waypoint.hover_time"), {0, 600, 600}, QStringLiteral("s"), field(&LoiterTimeWaypoint::loiterTime),
                                write(&LoiterTimeWaypointController::updateLoiterTime)),
        buildOptionSelector(QStringLiteral("mission.waypoint.heading_required"), {"no", "yes"},
                            field(&LoiterTimeWaypoint::headingRequired),
                            write(&LoiterTimeWaypointController::updateHeadingRequired)),
        buildSliderWithControls(QStringLiteral("mission.waypoint.loiter_radius"), {10, 1000, 990}, QStringLiteral("m"), field(&LoiterTimeWaypoint::radius),
                                write(&LoiterTimeWaypointController::updateRadius)),
        buildOptionSelector(QStringLiteral("mission.waypoint.xtrack_location"), {"center", "exit"},
                            field(&LoiterTimeWaypoint::xtrackLocation),
                            write(&LoiterTimeWaypointController::updateXtrackLocation)),
    };
}
