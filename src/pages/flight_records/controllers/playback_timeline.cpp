/*
 * Builds a non-decreasing list of millisecond offsets from the samples' timestamps, and maps a
 * time back to a sample by binary search over it.
 */
#include "playback_timeline.h"

#include <algorithm>

PlaybackTimeline::PlaybackTimeline(const QList<FlightDataPoint> &points, const QDateTime &origin)
{
    m_offsets.reserve(std::size_t(points.size()));
    if (points.isEmpty())
        return;
    const qint64 first = (origin.isValid() ? origin : points.constFirst().timestamp).toMSecsSinceEpoch();
    // Starting at 0 clamps samples before the origin to 0. Taking the running maximum repeats the
    // last value when the clock goes back: stamps at 0, 1000, 800 and 1500 ms give 0, 1000, 1000,
    // 1500.
    qint64 latest = 0;
    for (const FlightDataPoint &point : points) {
        latest = std::max(latest, point.timestamp.toMSecsSinceEpoch() - first);
        m_offsets.push_back(latest);
    }
}

int PlaybackTimeline::sampleAt(double ms) const
{
    if (m_offsets.empty())
        return -1;
    const auto after = std::upper_bound(m_offsets.begin(), m_offsets.end(), ms,
                                        [](double time, qint64 offset) { return time < double(offset); });
    // upper_bound finds the first offset later than `ms`, and the sample before it is the answer.
    // With [0,1000,1000,1500] and 1200 that is index 3, minus 1, giving 2. A time before the start
    // clamps to 0.
    return std::max(0, int(after - m_offsets.begin()) - 1);
}
