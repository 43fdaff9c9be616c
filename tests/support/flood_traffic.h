#pragma once

#include "flood_peer.h"
#include "mavlink_test_frames.h"

#include <QByteArray>

// The traffic of the flood tests and benchmark, as phases of a FloodPeer.
namespace flood {

// A frame of the autopilot (system 1, component 1), as ArduPilot writes it.
template <typename Record>
QByteArray frameOf(const Record &record, qint64 index)
{
    const auto bytes = nimbrel::mavlink::test::buildFrame(record, {uint8_t(index), 1, 1}, {.trimmed = true});
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// STATUSTEXT of every severity, each text different.
FloodPeer::Phase statusTexts(int perSecond, int durationMs);
// The station's telemetry streams with values MAVLink reserves for "not known", NaN,
// infinities and integers at their extremes, in turn; at full speed unless a rate is given.
FloodPeer::Phase hostileTelemetry(int durationMs, int perSecond = 0);
// Bytes of no protocol (with a fixed seed, so that a failure can be run again).
FloodPeer::Phase randomBytes(int durationMs);
// The same SYS_STATUS and STATUSTEXT twenty times over 0.4 s: a mark between phases (a copy
// may be lost in the garbage before it) that shows the station has taken in everything
// before it; the first mark makes the link MAVLink's from the start.
FloodPeer::Phase marker(const QByteArray &text);

} // namespace flood
