#pragma once

#include "main_controller.h"

// The binding of "/home": the long-lived services come into being here, in the order
// their constructors look each other up, and then the home page's controller.
class MainBinding
{
public:
    MainBinding() = delete;

    static void dependencies();
    // The registered services the home page's controller is made with.
    static MainController::Services services();
};
