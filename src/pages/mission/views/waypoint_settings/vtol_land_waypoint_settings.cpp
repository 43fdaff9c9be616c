/*
 * Lays out the VTOL landing panel: altitude, landing behaviour as a three-way option, approach
 * altitude from 0 to 500 m, and yaw from 0 to 359°, the last two with descriptions.
 */
#include "vtol_land_waypoint_settings.h"

#include "vtol_land_waypoint_controller.h"

QList<WaypointSettingCard *> VTOLLandWaypointSettings::buildSettingsWidgets()
{
    // A NaN approach altitude shows as 30 and a NaN yaw as 0, so neither slider is given NaN; the
    // behaviour options store 0, 1 and 2 in list order.
    return {
        buildAltitudeSettings(),
        buildOptionSelector(QStringLiteral("mission.waypoint.land_behavior"),
                            {"default", "fw_descent", "hover_descent"},
                            field(&VTOLLandWaypoint::landBehavior),
                            write(&VTOLLandWaypointController::updateLandBehavior)),
        buildSliderWithControls(QStringLiteral("mission.waypoint.approach_altitude"), {0, 500, 500}, QStringLiteral("m"), field(&VTOLLandWaypoint::approachAltitude, 30),
                                write(&VTOLLandWaypointController::updateApproachAltitude), QStringLiteral("mission.waypoint.approach_altitude.desc")),
        buildSliderWithControls(QStringLiteral("mission.waypoint.yaw_angle"), {0, 359, 359}, QStringLiteral("°"), field(&VTOLLandWaypoint::yawAngle, 0),
                                write(&VTOLLandWaypointController::updateYawAngle), QStringLiteral("mission.waypoint.yaw_angle.desc")),
    };
}
