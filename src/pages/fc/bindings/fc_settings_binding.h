#pragma once

// The binding of "/fc_settings": the tab controllers, made and registered at once in the
// screen's order so that every tab takes its values in (and the request-on-open tabs send
// their reads) when the screen opens, whichever tab is shown; then the screen's own
// controller, made when the view first asks for it. All belong to the route and are
// released when the screen closes.
class FcSettingsBinding
{
public:
    FcSettingsBinding() = delete;

    static void dependencies();
};
