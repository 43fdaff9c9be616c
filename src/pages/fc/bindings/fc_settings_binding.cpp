#include "fc_settings_binding.h"

#include "basic_settings_controller.h"
#include "fc_settings_controller.h"
#include "registry.h"

namespace {

// A tab controller already registered stays, and none is made to be dropped.
template <typename T>
void registerTab()
{
    if (!nimbrel::Registry::isRegistered<T>())
        nimbrel::Registry::put(new T);
}

} // namespace

// The screen's order: serial, servo, mode, failsafe and throw-launch tabs come before the
// basic one as they are built.
void FcSettingsBinding::dependencies()
{
    registerTab<BasicSettingsController>();
    nimbrel::Registry::lazyPut<FcSettingsController>([] { return new FcSettingsController; });
}
