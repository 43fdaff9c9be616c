#pragma once

#include "base_waypoint_settings.h"

// Picks the settings panel of the held item's kind.
class WaypointSettingsFactory
{
public:
    WaypointSettingsFactory() = delete;

    // The panel for `controller`, built and its child; an unknown command gets the normal
    // waypoint's panel.
    static BaseWaypointSettings *createSettings(BaseWaypointEditController *controller);
};
