/*
 * Puts a new SettingsController into the registry for the settings hub.
 */
#include "settings_binding.h"

#include "registry.h"
#include "settings_controller.h"

void SettingsBinding::dependencies()
{
    nimbrel::Registry::put(new SettingsController);
}
