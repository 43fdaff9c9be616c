/*
 * Lays out the loiter-to-altitude panel: altitude, heading required, a radius from 10 to 1000 m,
 * and the cross-track location.
 */
#include "loiter_alt_waypoint_settings.h"

#include "loiter_alt_waypoint_controller.h"

QList<WaypointSettingCard *> LoiterAltWaypointSettings::buildSettingsWidgets()
{
    // heading_required stores 0 for no and 1 for yes; xtrack_location stores 0 for center and 1
    // for exit, following their order in the lists.
    return {
        buildAltitudeSettings(),
        buildOptionSelector(QStringLiteral("mission.waypoint.heading_required"), {"no", "yes"},
                            field(&LoiterToAltWaypoint::headingRequired),
                            write(&LoiterAltWaypointController::updateHeadingRequired)),
        buildSliderWithControls(QStringLiteral("mission.waypoint.loiter_radius"), {10, 1000, 990}, QStringLiteral("m"), field(&LoiterToAltWaypoint::radius),
                                write(&LoiterAltWaypointController::updateRadius)),
        buildOptionSelector(QStringLiteral("mission.waypoint.xtrack_location"), {"center", "exit"},
                            field(&LoiterToAltWaypoint::xtrackLocation),
                            write(&LoiterAltWaypointController::updateXtrackLocation)),
    };
}
