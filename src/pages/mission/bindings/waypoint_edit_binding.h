#pragma once

class BaseWaypointEditController;

// The binding of the waypoint editor page: registers the controller of the kind of the
// item handed over as the page's argument, for as long as the page is open, and returns
// it (null without an item).
class WaypointEditBinding
{
public:
    WaypointEditBinding() = delete;

    static BaseWaypointEditController *dependencies();
};
