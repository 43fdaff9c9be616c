#include "loiter_alt_waypoint_settings.h"

#include "loiter_alt_waypoint_controller.h"

QList<WaypointSettingCard *> LoiterAltWaypointSettings::buildSettingsWidgets()
{
    return {
        buildAltitudeSettings(),
        buildOptionSelector(QStringLiteral("mission.waypoint.heading_required"), {{0, QStringLiteral("mission.waypoint.heading_required.no")}, {1, QStringLiteral("mission.waypoint.heading_required.yes")}},
                            field(&LoiterToAltWaypoint::headingRequired), write(&LoiterAltWaypointController::updateHeadingRequired), QStringLiteral("mission.waypoint.heading_required.desc")),
        buildSliderWithControls(QStringLiteral("mission.waypoint.loiter_radius"), {10, 1000, 990}, QStringLiteral("m"), field(&LoiterToAltWaypoint::radius),
                                write(&LoiterAltWaypointController::updateRadius)),
        buildOptionSelector(QStringLiteral("mission.waypoint.xtrack_location"), {{0, QStringLiteral("mission.waypoint.xtrack_location.center")}, {1, QStringLiteral("mission.waypoint.xtrack_location.exit")}},
                            field(&LoiterToAltWaypoint::xtrackLocation), write(&LoiterAltWaypointController::updateXtrackLocation), QStringLiteral("mission.waypoint.xtrack_location.desc")),
    };
}
