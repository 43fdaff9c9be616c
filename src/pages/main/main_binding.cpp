#include "main_binding.h"

#include "app_state.h"
#include "connection_service.h"
#include "connection_state.h"
#include "main_controller.h"
#include "registry.h"
#include "telemetry_service.h"

using nimbrel::Registry;

namespace {

// A service of the whole process: made on the first entry of the home page, kept after.
template <typename T, typename Make>
T *permanent(Make make)
{
    if (T *existing = Registry::find<T>())
        return existing;
    return Registry::put<T>(make(), {.permanent = true});
}

} // namespace

void MainBinding::dependencies()
{
    Registry::put(AppState::instance(), {.permanent = true, .ownership = Registry::Ownership::External});
    auto *connectionState = permanent<ConnectionState>([] { return new ConnectionState; });
    // DatabaseService goes here, before the telemetry service.
    permanent<TelemetryService>([] { return new TelemetryService; });
    permanent<ConnectionService>([connectionState] { return new ConnectionService(connectionState); });
    // FlightRecordService goes here: it looks up the three services before it.
    Registry::put(new MainController);
}
