/*
 * Hands out one mutable set of timings, created on first call.
 */
#include "calibration_timings.h"

CalibrationTimings &CalibrationTimings::current()
{
    static CalibrationTimings timings;
    return timings;
}
