#include "base_waypoint_edit_controller.h"

#include "registry.h"
#include "router.h"
#include "waypoint_edit_factory.h"

BaseWaypointEditController::BaseWaypointEditController(WaypointPtr waypoint, QObject *parent) : QObject(parent)
{
    setWaypoint(std::move(waypoint));
}

void BaseWaypointEditController::updateAltitude(double altitude)
{
    setWaypoint(waypoint()->copyWithAltitude(altitude));
}

void BaseWaypointEditController::updateWaypointType(WaypointPtr waypoint)
{
    setWaypoint(std::move(waypoint));
    _registerControllerForNewType();
}

// The new controller takes this one's registration, and with it the editor page's: it
// closes with the page. This one is deleted on the event loop, after the view has moved on.
void BaseWaypointEditController::_registerControllerForNewType()
{
    nimbrel::Registry::replace<BaseWaypointEditController>(WaypointEditFactory::createController(waypoint()));
}

// Only the page the registered controller belongs to closes: a second press while the
// page leaves finds no page, and never closes the planner below it.
void BaseWaypointEditController::saveWaypoint()
{
    if (nimbrel::Registry::find<BaseWaypointEditController>() != this)
        return;
    const int page = nimbrel::Registry::ownerOf<BaseWaypointEditController>();
    nimbrel::Router::instance()->closePage(page, QVariant::fromValue(waypoint()));
}
