/*
 * Lays out the normal waypoint panel: altitude, hold time from 0 to 300 s, acceptance radius from
 * 0 to 100 m, and pass radius from 0 to 100 m.
 */
#include "normal_waypoint_settings.h"

#include "normal_waypoint_controller.h"

QList<WaypointSettingCard *> NormalWaypointSettings::buildSettingsWidgets()
{
    // Each reader yields NaN for an item of another kind, and each writer does nothing unless the
    // controller is a NormalWaypointController.
    return {
        buildAltitudeSettings(),
        buildSliderWithControls(QStringLiteral("mission.waypoint.hold_time"), {0, 300, 300}, QStringLiteral("s"), field(&NormalWaypoint::holdTime),
                                write(&NormalWaypointController::updateHoldTime)),
        buildSliderWithControls(QStringLiteral("mission.waypoint.radius"), {0, 100, 100}, QStringLiteral("m"), field(&NormalWaypoint::acceptRadius),
                                write(&NormalWaypointController::updateAcceptRadius)),
        buildSliderWithControls(QStringLiteral("mission.waypoint.pass_radius"), {0, 100, 100}, QStringLiteral("m"), field(&NormalWaypoint::passRadius),
                                write(&NormalWaypointController::updatePassRadius)),
    };
}
