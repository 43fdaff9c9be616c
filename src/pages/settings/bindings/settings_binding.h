#pragma once

// The binding of "/settings": registers a fresh SettingsController, which belongs to the
// hub's page and goes with it.
class SettingsBinding
{
public:
    SettingsBinding() = delete;

    static void dependencies();
};
