/*
 * Chooses the settings panel class by the controller's command number and creates it with the
 * controller. It then calls build() before handing the panel back, so callers only ever receive a
 * built panel.
 */
#include "waypoint_settings_factory.h"

#include "land_waypoint.h"
#include "land_waypoint_settings.h"
#include "loiter_alt_waypoint.h"
#include "loiter_alt_waypoint_settings.h"
#include "loiter_time_waypoint.h"
#include "loiter_time_waypoint_settings.h"
#include "normal_waypoint_settings.h"
#include "rtl_waypoint.h"
#include "rtl_waypoint_settings.h"
#include "vtol_land_waypoint.h"
#include "vtol_land_waypoint_settings.h"
#include "vtol_takeoff_waypoint.h"
#include "vtol_takeoff_waypoint_settings.h"

namespace {

BaseWaypointSettings *settingsOfKind(BaseWaypointEditController *controller)
{
    // Each case constant is the command a waypoint class declares. Any other command, including
    // one with no case here, falls back to the normal waypoint's panel.
    switch (controller->cmd()) {
    case LoiterTimeWaypoint::command:
        return new LoiterTimeWaypointSettings(controller);
    case RTLWaypoint::command:
        return new RTLWaypointSettings(controller);
    case LandWaypoint::command:
        return new LandWaypointSettings(controller);
    case LoiterToAltWaypoint::command:
        return new LoiterAltWaypointSettings(controller);
    case VTOLTakeoffWaypoint::command:
        return new VTOLTakeoffWaypointSettings(controller);
    case VTOLLandWaypoint::command:
        return new VTOLLandWaypointSettings(controller);
    default:
        return new NormalWaypointSettings(controller);
    }
}

} // namespace

BaseWaypointSettings *WaypointSettingsFactory::createSettings(BaseWaypointEditController *controller)
{
    // build() runs only once the panel is fully constructed. A panel taken from settingsOfKind
    // alone has not been built.
    BaseWaypointSettings *settings = settingsOfKind(controller);
    settings->build();
    return settings;
}
