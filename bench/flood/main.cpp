// The station flooded by a peer in a thread of its own over TCP on 127.0.0.1, as fast as
// the station reads: first status texts, then telemetry (ATTITUDE, VFR_HUD, SYS_STATUS,
// GLOBAL_POSITION_INT, BATTERY_STATUS in turn, every value moving), with the status bar,
// the status-messages dialog and the more-data dialog open. Prints for each:
//   - messages taken in a second (the peer's, all of which arrive over TCP),
//   - the worst gap of a 10 ms timer on the user-interface thread (wall time), and the
//     longest stretch of that thread's own work between two of its ticks,
//   - the user-interface thread's CPU per 1000 messages.
//
//     bench_flood [seconds per flood, default 5]
//
// Target: 10 000 messages a second on one core, the longest gap under 50 ms.

#include "flood_peer.h"
#include "flood_traffic.h"
#include "flooded_station.h"
#include "frame_timing.h"
#include "loop_watch.h"
#include "run_until.h"
#include "mavlink_messages.h"
#include "telemetry_service.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <cmath>
#include <cstdio>

using namespace nimbrel::mavlink;

namespace {

// An aircraft in a turn: every message differs from the one before it.
QByteArray telemetryFrame(qint64 index)
{
    using flood::frameOf;
    const double t = double(index) / 100;
    switch (index % 5) {
    case 0: return frameOf(Attitude{.roll = float(0.4 * std::sin(t)), .pitch = float(0.1 * std::cos(t))}, index);
    case 1:
        return frameOf(VfrHud{.airspeed = float(20 + std::sin(t)), .groundspeed = float(19 + std::cos(t)),
                              .heading = int16_t(index % 360), .throttle = uint16_t(index % 100),
                              .climb = float(std::sin(t))},
                       index);
    case 2:
        return frameOf(SysStatus{.load = uint16_t(index % 1000), .voltage_battery = uint16_t(15000 + index % 900),
                                 .current_battery = int16_t(index % 2000), .battery_remaining = int8_t(index % 100)},
                       index);
    case 3:
        return frameOf(GlobalPositionInt{.lat = int32_t(399042000 + index % 10000),
                                         .lon = int32_t(1164074000 + index % 10000), .alt = 212000,
                                         .relative_alt = int32_t(100000 + index % 5000)},
                       index);
    default: return frameOf(BatteryStatus{.current_consumed = int32_t(index / 10), .battery_remaining = 70}, index);
    }
}

bool runFlood(const char *label, const FloodPeer::Phase &phase)
{
    FloodedStation flooded;
    FloodPeer peer(FloodPeer::Transport::tcp, {flood::marker("Flood starts"), phase});
    if (!flooded.connectTo(peer, FloodPeer::Transport::tcp)) {
        std::fprintf(stderr, "no link to the peer\n");
        return false;
    }
    TelemetryService &service = *flooded.station.service;
    LoopWatch loop;
    const double cpuAtStart = threadCpuMs();
    QElapsedTimer elapsed;
    elapsed.start();
    peer.start();
    const bool done = nimbrel::bench::runUntil([&] { return peer.isFinished(); }, phase.durationMs + 30000)
                      && nimbrel::bench::runUntil([&] { return service.receivedByteCount() == peer.bytesSent(); },
                                                  30000);
    const double seconds = double(elapsed.elapsed()) / 1000;
    const double cpuMs = threadCpuMs() - cpuAtStart;
    if (!done) {
        std::fprintf(stderr, "%s: the station did not take in everything in time\n", label);
        return false;
    }
    const double messages = double(peer.messagesSent());
    std::printf("  %-32s %8.0f messages a second (%.0f in %.1f s); worst gap %3lld ms, longest work %.1f ms; "
                "%.2f ms CPU per 1000 messages\n",
                label, messages / seconds, messages, seconds, static_cast<long long>(loop.longestWallMs()),
                loop.longestWorkMs(), cpuMs / messages * 1000);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nnimbrel.console=false"));
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    std::printf("flood: TCP on 127.0.0.1, %d s each, the read-outs and both dialogs open\n", seconds);
    const bool ok = runFlood("status texts at full speed", flood::statusTexts(0, seconds * 1000))
                    && runFlood("telemetry at full speed", {.message = telemetryFrame, .durationMs = seconds * 1000})
                    && runFlood("bad telemetry at full speed", flood::hostileTelemetry(seconds * 1000));
    return ok ? 0 : 1;
}
