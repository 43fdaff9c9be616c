#pragma once

#include "flight_data_point.h"

#include <QList>
#include <QtGlobal>
#include <vector>

// The time axis of a recorded flight: each sample's time since the origin (the start of
// the recording, so that the axis ends at the record's duration; the first sample when
// none is given), in milliseconds. A clock set back during the flight holds the time still
// rather than running it backwards, so the axis never decreases.
class PlaybackTimeline
{
public:
    PlaybackTimeline() = default;
    explicit PlaybackTimeline(const QList<FlightDataPoint> &points, const QDateTime &origin = {});

    int sampleCount() const { return int(m_offsets.size()); }
    // The time of the last sample; 0 without samples.
    qint64 durationMs() const { return m_offsets.empty() ? 0 : m_offsets.back(); }
    qint64 timeOf(int index) const { return m_offsets.at(std::size_t(index)); }
    // The last sample at or before `ms` (the first one before the start, the last one
    // after the end); -1 without samples.
    int sampleAt(double ms) const;

private:
    std::vector<qint64> m_offsets;
};
