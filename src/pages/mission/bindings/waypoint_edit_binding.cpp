#include "waypoint_edit_binding.h"

#include "base_waypoint_edit_controller.h"
#include "registry.h"
#include "router.h"
#include "telemetry_service.h"

// A controller registered outside this page would otherwise be handed to it, and Save
// would return that controller's item: the page always gets its own.
BaseWaypointEditController *WaypointEditBinding::dependencies()
{
    const auto waypoint = nimbrel::Router::instance()->argument().value<WaypointPtr>();
    nimbrel::Registry::remove<BaseWaypointEditController>();
    if (!waypoint)
        return nullptr;
    const auto *telemetry = nimbrel::Registry::find<TelemetryService>();
    return nimbrel::Registry::put(
        new BaseWaypointEditController(waypoint, telemetry ? telemetry->telemetryData() : nullptr));
}
