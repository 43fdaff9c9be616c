/*
 * Sets up the home page's services in the registry. Each process-wide service is looked up first
 * and made only when it is absent, so a later entry of the page reuses what the first entry made.
 * The home controller is made last, from the services now registered.
 */
#include "main_binding.h"

#include "app_state.h"
#include "connection_foreground_service.h"
#include "connection_service.h"
#include "connection_state.h"
#include "database_service.h"
#include "flight_record_service.h"
#include "main_controller.h"
#include "mission_plan_service.h"
#include "registry.h"
#include "telemetry_service.h"

using nimbrel::Registry;

namespace {

// A service of the whole process: made on the first entry of the home page, kept after.
template <typename T, typename Make>
T *permanent(Make make)
{
    // On a second entry of the home page the earlier instance is found and `make` is skipped, so
    // no service constructor runs twice.
    if (T *existing = Registry::find<T>())
        return existing;
    return Registry::put<T>(make(), {.permanent = true});
}

} // namespace

void MainBinding::dependencies()
{
    Registry::put(AppState::instance(), {.permanent = true, .ownership = Registry::Ownership::External});
    // ConnectionState comes first because the ConnectionService factory below captures this
    // pointer.
    auto *connectionState = permanent<ConnectionState>(
        [] { return new ConnectionState(&ConnectionForegroundService::backgroundLink()); });
    permanent<DatabaseService>([] { return new DatabaseService; });
    permanent<TelemetryService>([] { return new TelemetryService; });
    permanent<MissionPlanService>([] { return new MissionPlanService; });
    permanent<ConnectionService>([connectionState] { return new ConnectionService(connectionState); });
    // Last: it looks up the three services before it.
    permanent<FlightRecordService>([] { return new FlightRecordService; });
    // Registered without the permanent option, unlike the services above.
    Registry::put(new MainController(services()));
}

MainController::Services MainBinding::services()
{
    // The flight store is checked with isRegistered first, so it is null unless a DatabaseService
    // is registered. The other three come straight from find.
    return {.appState = AppState::instance(),
            .link = Registry::find<ConnectionState>(),
            .telemetry = Registry::find<TelemetryService>(),
            .flightStore = Registry::isRegistered<DatabaseService>() ? Registry::find<DatabaseService>() : nullptr};
}
