#pragma once

#include <ctime>

namespace nimbrel::bench {

// The CPU time of the whole process so far, every thread together, in seconds.
inline double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace nimbrel::bench
