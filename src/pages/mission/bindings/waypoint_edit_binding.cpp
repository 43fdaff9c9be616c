#include "waypoint_edit_binding.h"

#include "base_waypoint_edit_controller.h"
#include "registry.h"
#include "router.h"
#include "waypoint_edit_factory.h"

// A controller registered outside this page would otherwise be handed to it, and Save
// would return that controller's item: the page always gets its own.
void WaypointEditBinding::dependencies()
{
    const auto waypoint = nimbrel::Router::instance()->argument().value<WaypointPtr>();
    nimbrel::Registry::remove<BaseWaypointEditController>();
    if (waypoint)
        nimbrel::Registry::put(WaypointEditFactory::createController(waypoint));
}
