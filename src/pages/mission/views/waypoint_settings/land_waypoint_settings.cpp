/*
 * Lays out the landing panel: altitude, abort altitude from 0 to 100 m with a description, yaw
 * from 0 to 359°, and the precision landing mode.
 */
#include "land_waypoint_settings.h"

#include "land_waypoint_controller.h"

QList<WaypointSettingCard *> LandWaypointSettings::buildSettingsWidgets()
{
    // The precision mode options store 0 for normal, 1 for opportunistic and 2 for required,
    // following their order in the list.
    return {
        buildAltitudeSettings(),
        buildSliderWithControls(QStringLiteral("mission.waypoint.abort_altitude"), {0, 100, 100}, QStringLiteral("m"), field(&LandWaypoint::abortAltitude),
                                write(&LandWaypointController::updateAbortAltitude), QStringLiteral("mission.waypoint.abort_altitude.desc")),
        buildSliderWithControls(QStringLiteral("mission.waypoint.yaw_angle"), {0, 359, 359}, QStringLiteral("°"), field(&LandWaypoint::yawAngle),
                                write(&LandWaypointController::updateYawAngle)),
        buildOptionSelector(QStringLiteral("mission.waypoint.precision_land_mode"),
                            {"normal", "opportunistic", "required"},
                            field(&LandWaypoint::precisionLandMode),
                            write(&LandWaypointController::updatePrecisionLandMode)),
    };
}
