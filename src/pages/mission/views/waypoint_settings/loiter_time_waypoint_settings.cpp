#include "loiter_time_waypoint_settings.h"

#include "loiter_time_waypoint_controller.h"

QList<WaypointSettingCard *> LoiterTimeWaypointSettings::buildSettingsWidgets()
{
    return {
        buildAltitudeSettings(),
        buildSliderWithControls(QStringLiteral("mission.waypoint.hover_time"), {0, 600, 600}, QStringLiteral("s"), field(&LoiterTimeWaypoint::loiterTime),
                                write(&LoiterTimeWaypointController::updateLoiterTime)),
        buildOptionSelector(QStringLiteral("mission.waypoint.heading_required"), {{0, QStringLiteral("mission.waypoint.heading_required.no")}, {1, QStringLiteral("mission.waypoint.heading_required.yes")}},
                            field(&LoiterTimeWaypoint::headingRequired), write(&LoiterTimeWaypointController::updateHeadingRequired), QStringLiteral("mission.waypoint.heading_required.desc")),
        buildSliderWithControls(QStringLiteral("mission.waypoint.loiter_radius"), {10, 1000, 990}, QStringLiteral("m"), field(&LoiterTimeWaypoint::radius),
                                write(&LoiterTimeWaypointController::updateRadius)),
        buildOptionSelector(QStringLiteral("mission.waypoint.xtrack_location"), {{0, QStringLiteral("mission.waypoint.xtrack_location.center")}, {1, QStringLiteral("mission.waypoint.xtrack_location.exit")}},
                            field(&LoiterTimeWaypoint::xtrackLocation), write(&LoiterTimeWaypointController::updateXtrackLocation), QStringLiteral("mission.waypoint.xtrack_location.desc")),
    };
}
