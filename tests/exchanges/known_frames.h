#pragma once

#include <QByteArray>
#include <functional>
#include <vector>

class TelemetryService;

// Every command the station sends, and the frame it must leave as, written from the
// message definitions (field offsets, CRC extra, X.25 checksum): the station's MAVLink 2
// header (sequence 0, system 255, component 0), target system 1, target component 0, the
// whole payload and the checksum. The sends expect a MAVLink adapter selected and the
// aircraft's autopilot to be system 1.
struct KnownFrame
{
    const char *name;
    std::function<void(TelemetryService &)> send;
    const char *hex;
    // What must stand before the send (a run under way), its own frames not counted.
    std::function<void(TelemetryService &)> prepare = {};

    QByteArray bytes() const { return QByteArray::fromHex(hex); }
};

const std::vector<KnownFrame> &knownFrames();
