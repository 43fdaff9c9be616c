#pragma once

#include "main_controller.h"

// The binding of "/home": the long-lived services come into being here, each handed the
// ones before it, and then the home page's controller.
class MainBinding
{
public:
    MainBinding() = delete;

    static void dependencies();
    // The registered services the home page's controller is made with; registers the
    // page's own map controller, and the floating video window's to be made when asked for.
    static MainController::Services services();
};
