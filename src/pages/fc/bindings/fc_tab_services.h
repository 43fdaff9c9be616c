#pragma once

#include "connection_state.h"
#include "registry.h"
#include "settings_tab_controller.h"
#include "telemetry_service.h"

// What the flight-controller screen's binding hands each tab: the services registered now.
inline SettingsTabController::Services fcTabServices()
{
    return {.telemetry = nimbrel::Registry::find<TelemetryService>(), .link = nimbrel::Registry::find<ConnectionState>()};
}
