/*
 * Reports percentiles and a one-line summary of recorded samples. at sorts a copy on each call,
 * leaving the recorded order as it was.
 */
#include "figures.h"

#include <algorithm>
#include <cstdio>

namespace nimbrel::bench {

double Figures::at(double share) const
{
    if (m_values.empty())
        return 0;
    std::vector<double> sorted = m_values;
    std::sort(sorted.begin(), sorted.end());
    // The index is clamped to the last sample: share 0.99 of 200 samples reads index 198, share 1
    // reads the maximum.
    return sorted[std::min(sorted.size() - 1, std::size_t(share * double(sorted.size())))];
}

void Figures::print(const char *label, const char *unit) const
{
    std::printf("  %-48s median %8.3f, p95 %8.3f, p99 %8.3f, max %8.3f %s (%zu)\n", label, median(), at(0.95),
                at(0.99), max(), unit, size());
}

} // namespace nimbrel::bench
