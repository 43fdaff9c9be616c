/*
 * One shared, lazily made timings object that tests may change before opening.
 */
#include "fc_settings_timings.h"

FcSettingsTimings &FcSettingsTimings::current()
{
    static FcSettingsTimings timings;
    return timings;
}
