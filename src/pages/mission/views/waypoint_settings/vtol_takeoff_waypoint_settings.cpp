/*
 * Builds the vertical take-off's settings cards: the altitude cards, a selector of five transition
 * headings, and a yaw slider whose visibility is tied by showWhen to the stored heading's whole
 * number being 3.
 */
#include "vtol_takeoff_waypoint_settings.h"

#include "vtol_takeoff_waypoint_controller.h"

namespace {

// The index of "specified" in the option list below; reordering that list must change this value
// too.
constexpr int specifiedHeading = 3;

} // namespace

QList<WaypointSettingCard *> VTOLTakeoffWaypointSettings::buildSettingsWidgets()
{
    SliderSetting *yaw = buildSliderWithControls(QStringLiteral("mission.waypoint.yaw_angle"), {0, 359, 359}, QStringLiteral("°"), field(&VTOLTakeoffWaypoint::yawAngle, 0),
                                write(&VTOLTakeoffWaypointController::updateYawAngle), QStringLiteral("mission.waypoint.yaw_angle.desc"));
    // The predicate receives any BaseWaypoint, so a waypoint of another kind gives false and the
    // yaw card stays hidden.
    yaw->showWhen([](const BaseWaypoint &waypoint) {
        const auto *takeoff = dynamic_cast<const VTOLTakeoffWaypoint *>(&waypoint);
        return takeoff && OptionSetting::wholeNumber(takeoff->transitionHeading()) == specifiedHeading;
    });
    return {
        buildAltitudeSettings(),
        buildOptionSelector(QStringLiteral("mission.waypoint.transition_heading"),
                            {"vehicle_default", "next_waypoint", "takeoff", "specified", "any"},
                            field(&VTOLTakeoffWaypoint::transitionHeading),
                            write(&VTOLTakeoffWaypointController::updateTransitionHeading)),
        yaw,
    };
}
