/*
 * Registers the home page's objects. The app state goes in with outside ownership, then each
 * long-lived service is made once per process and handed those made before it, then the page's
 * controller is built from services(). services() reads the registered telemetry, link state and
 * store. It registers a new map controller and a floating-window controller to be made lazily, and
 * gives the controller a function that looks the latter up when called.
 */
#include "main_binding.h"

#include "app_state.h"
#include "connection_foreground_service.h"
#include "connection_service.h"
#include "connection_state.h"
#include "database_service.h"
#include "flight_record_service.h"
#include "main_controller.h"
#include "map_view_controller.h"
#include "mission_plan_service.h"
#include "registry.h"
#include "telemetry_service.h"

using nimbrel::Registry;

namespace {

// A service of the whole process: made on the first entry of the home page, kept after.
template <typename T, typename Make>
T *permanent(Make make)
{
    // On a later entry the registered instance is reused, and `make` is not called.
    if (T *existing = Registry::find<T>())
        return existing;
    return Registry::put<T>(make(), {.permanent = true});
}

} // namespace

void MainBinding::dependencies()
{
    Registry::put(AppState::instance(), {.permanent = true, .ownership = Registry::Ownership::External});
    auto *connectionState = permanent<ConnectionState>(
        [] { return new ConnectionState(&ConnectionForegroundService::backgroundLink()); });
    auto *store = permanent<DatabaseService>([] { return new DatabaseService; });
    auto *telemetry = permanent<TelemetryService>([] { return new TelemetryService; });
    permanent<MissionPlanService>([] { return new MissionPlanService; });
    // Copies the pointers found or made above. The order of these calls matters, because each
    // service is constructed with those before it.
    permanent<ConnectionService>([=] { return new ConnectionService(connectionState, telemetry); });
    permanent<FlightRecordService>([=] { return new FlightRecordService({connectionState, telemetry, store}); });
    Registry::put(new MainController(services()));
}

MainController::Services MainBinding::services()
{
    auto *telemetry = Registry::find<TelemetryService>();
    Registry::put(AppState::instance(), {.permanent = true, .ownership = Registry::Ownership::External});
    // Not marked permanent: each call registers a new map controller.
    auto *map = Registry::put(new MapViewController(telemetry));
    // The controller is only made the first time it is looked up.
    Registry::lazyPut<OpenipcFloatingController>([] { return new OpenipcFloatingController; });
    return {.appState = AppState::instance(),
            .link = Registry::find<ConnectionState>(),
            .telemetry = telemetry,
            .flightStore = Registry::isRegistered<DatabaseService>() ? Registry::find<DatabaseService>() : nullptr,
            .map = map,
            .floatingWindow = [] { return Registry::find<OpenipcFloatingController>(); }};
}
