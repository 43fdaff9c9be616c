/*
 * Registers the six settings tab controllers, reusing any already in the registry. It then
 * registers a lazy factory for FcSettingsController, which receives the telemetry service and the
 * tabs in screen order. The tabs are made now, but the settings controller is made only when it is
 * first looked up.
 */
#include "fc_settings_binding.h"

#include "basic_settings_controller.h"
#include "failsafe_settings_controller.h"
#include "fc_settings_controller.h"
#include "fc_tab_services.h"
#include "mode_settings_controller.h"
#include "registry.h"
#include "serial_settings_controller.h"
#include "servo_settings_controller.h"
#include "throw_settings_controller.h"

namespace {

// A tab controller already registered stays, and none is made to be dropped.
template <typename T>
QObject *registerTab()
{
    if (nimbrel::Registry::isRegistered<T>())
        return nimbrel::Registry::find<T>();
    // A new tab gets the shared tab services and is handed to the registry; the object put returns
    // goes into the list.
    return nimbrel::Registry::put(new T(fcTabServices()));
}

} // namespace

// In the screen's order.
void FcSettingsBinding::dependencies()
{
    const QList<QObject *> tabs = {
        registerTab<SerialSettingsController>(),   registerTab<ServoSettingsController>(),
        registerTab<ModeSettingsController>(),     registerTab<FailsafeSettingsController>(),
        registerTab<ThrowSettingsController>(),    registerTab<BasicSettingsController>(),
    };
    // The factory copies the tab list and looks up the telemetry service when it runs, not at
    // registration.
    nimbrel::Registry::lazyPut<FcSettingsController>(
        [tabs] { return new FcSettingsController(nimbrel::Registry::find<TelemetryService>(), tabs); });
}
