#pragma once

#include "clock.h"

#include <chrono>

// The waits of the flight-controller settings screen; production values by default. The
// screen's controllers read them when they are made, so a test sets them before opening.
struct FcSettingsTimings
{
    std::chrono::milliseconds readGap{50}; // after each read of a tab's load sequence
    std::chrono::milliseconds fade{300};   // the cross-fade between two tabs
    nimbrel::Clock *clock = &nimbrel::Clock::system();

    static FcSettingsTimings &current();
};
