#pragma once

#include "clock.h"

#include <chrono>

class AnimationClock;

// The waits and the frame clock of the calibration pages; production values by default.
// A controller reads them when it is made, so a test sets them before opening a page.
struct CalibrationTimings
{
    std::chrono::milliseconds levelTimeout{15000}; // the level page's wait for "Trim OK"
    std::chrono::milliseconds compassLoadWait{500}; // the compass page's wait for its parameters
    std::chrono::milliseconds compassTimeout{500000}; // a compass run without confirm or cancel
    // After a run ends, the guide's start button ignores taps this long: it may lie under
    // the pointer where the run's own button was.
    std::chrono::milliseconds restartGuard{500};
    nimbrel::Clock *clock = &nimbrel::Clock::system();
    // The drivers' frame clock; null: each controller runs one of its own.
    AnimationClock *animationClock = nullptr;

    static CalibrationTimings &current();
};
