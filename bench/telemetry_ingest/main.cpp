// Feeds one minute of ArduPlane telemetry at its real rates (ATTITUDE at 50 Hz, the rest
// of the mix at 10 Hz, HEARTBEAT and status texts at 1 Hz) through the telemetry service,
// the MAVLink adapter and the record, in 20 ms chunks as a link delivers them, with a
// listener on every field of the record. The aircraft flies a wide circle, so the fields
// change and the track grows. Prints the CPU time and the heap allocations per second of
// telemetry, and the cost of one update of a full parameter cache.

#include "mavlink_messages.h"
#include "mavlink_test_frames.h"
#include "process_cpu.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QMetaProperty>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <numbers>
#include <vector>

using namespace nimbrel::mavlink;

namespace {

std::atomic<uint64_t> allocations{0};

constexpr int kSeconds = 60;
constexpr int kChunkMs = 20;

// The chunks of one minute, each the frames of 20 ms.
std::vector<QByteArray> recordedMinute()
{
    std::vector<QByteArray> chunks;
    uint8_t seq = 0;
    QByteArray chunk;
    const auto add = [&](const auto &record) {
        const auto frame = test::buildFrame(record, {seq++, 1, 1}, {.trimmed = true});
        chunk.append(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
    };
    for (int ms = 0; ms < kSeconds * 1000; ms += kChunkMs) {
        const double t = ms / 1000.0;
        const double bearing = t * 0.1; // a circle of 200 m radius at 20 m/s
        const float roll = 0.35f + 0.02f * float(std::sin(t * 3));
        add(Attitude{.time_boot_ms = uint32_t(ms), .roll = roll, .pitch = 0.05f * float(std::cos(t)),
                     .yaw = float(bearing), .rollspeed = 0.01f});
        if (ms % 100 == 0) {
            const auto lat = int32_t(473977418 + 18000 * std::cos(bearing));
            const auto lon = int32_t(85455939 + 26500 * std::sin(bearing));
            const auto heading = uint16_t(std::fmod(bearing * 180 / std::numbers::pi + 90, 360));
            add(GlobalPositionInt{.time_boot_ms = uint32_t(ms), .lat = lat, .lon = lon, .alt = 588000 + ms % 700,
                                  .relative_alt = 120000 + ms % 700, .vx = 1200, .vy = -35, .vz = 7,
                                  .hdg = uint16_t(heading * 100)});
            add(GpsRawInt{.time_usec = uint64_t(ms) * 1000, .fix_type = 3, .lat = lat, .lon = lon, .alt = 588000,
                          .eph = uint16_t(90 + ms / 1000 % 3), .epv = 140, .vel = 2000,
                          .cog = uint16_t(heading * 100), .satellites_visible = 14});
            add(VfrHud{.airspeed = 20.5f + float(std::sin(t)), .groundspeed = 20 + float(std::cos(t)),
                       .heading = int16_t(heading), .throttle = uint16_t(55 + ms / 100 % 3), .alt = 588,
                       .climb = 0.4f * float(std::sin(t))});
            add(SysStatus{.onboard_control_sensors_present = 0x0020FC2F, .onboard_control_sensors_enabled = 0x0020FC2F,
                          .onboard_control_sensors_health = 0x0020FC2F, .load = uint16_t(250 + ms / 100 % 20),
                          .voltage_battery = uint16_t(16400 - ms / 100), .current_battery = 1530,
                          .battery_remaining = int8_t(90 - ms / 4000)});
            add(BatteryStatus{.temperature = 3150, .current_battery = 1530, .current_consumed = 400 + ms / 1000,
                              .battery_remaining = int8_t(90 - ms / 4000)});
            add(RcChannels{.time_boot_ms = uint32_t(ms), .chancount = 16, .chan1_raw = uint16_t(1500 + ms / 100 % 5),
                           .chan2_raw = 1500, .chan3_raw = 1650, .chan4_raw = 1500, .chan5_raw = 1800,
                           .chan6_raw = 1000, .chan7_raw = 1000, .chan8_raw = 1000, .rssi = 200});
            add(Vibration{.time_usec = uint64_t(ms) * 1000, .vibration_x = 0.8f + 0.01f * float(ms % 7),
                          .vibration_y = 1.1f, .vibration_z = 2.3f});
            add(WindCov{.time_usec = uint64_t(ms) * 1000, .wind_x = 3.2f, .wind_y = -1.1f});
            add(ExtendedSysState{.vtol_state = 0, .landed_state = 2});
            add(RadioStatus{.rssi = 180, .remrssi = uint8_t(170 + ms / 100 % 4), .txbuf = 95, .noise = 40});
        }
        if (ms % 1000 == 0) {
            add(Heartbeat{.type = 1, .autopilot = 3, .base_mode = 0x91, .custom_mode = 10, .system_status = 4,
                          .mavlink_version = 3});
            Statustext text{.severity = 6};
            setText(text.text, "Mission: 3 WP");
            add(text);
        }
        chunks.push_back(chunk);
        chunk.clear();
    }
    return chunks;
}

// Stands in for the views: a connection on every NOTIFY signal of the record.
class Listener : public QObject
{
    Q_OBJECT

public:
    explicit Listener(TelemetryData *record)
    {
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("changed()"));
        for (int i = record->metaObject()->propertyOffset(); i < record->metaObject()->propertyCount(); ++i) {
            const QMetaProperty property = record->metaObject()->property(i);
            if (property.hasNotifySignal())
                connect(record, property.notifySignal(), this, slot);
        }
    }
    uint64_t notifications = 0;

public slots:
    void changed() { ++notifications; }
};

} // namespace

void *operator new(std::size_t size)
{
    ++allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The status texts' console lines are switched off: they would fill the output.
    QLoggingCategory::setFilterRules(QStringLiteral("nimbrel.console=false"));
    const std::vector<QByteArray> minute = recordedMinute();
    qint64 bytes = 0;
    for (const QByteArray &chunk : minute)
        bytes += chunk.size();

    constexpr int kRuns = 10;
    double best = 1e9;
    uint64_t fewestAllocations = ~0ull;
    uint64_t notifications = 0;
    int trackPoints = 0;
    for (int run = 0; run < kRuns; ++run) {
        TelemetryService service;
        service.protocolAdapter(); // MAVLink selected, as after a detection
        Listener listener(service.telemetryData());
        const uint64_t allocated = allocations;
        const double start = nimbrel::bench::processCpuSeconds();
        for (const QByteArray &chunk : minute)
            static_cast<void>(service.handleRawData(chunk)); // the service takes every chunk
        best = std::min(best, nimbrel::bench::processCpuSeconds() - start);
        fewestAllocations = std::min(fewestAllocations, allocations - allocated);
        notifications = listener.notifications;
        trackPoints = service.telemetryData()->trackPoints()->count();
    }

    std::printf("telemetry_ingest: %d s of telemetry, %zu chunks, %lld bytes, best of %d runs\n", kSeconds,
                minute.size(), static_cast<long long>(bytes), kRuns);
    std::printf("  CPU per second of telemetry: %.3f ms (target < 1 ms)\n", best * 1000 / kSeconds);
    std::printf("  field notifications per second: %.1f, track points after the minute: %d\n",
                double(notifications) / kSeconds, trackPoints);
    std::printf("  heap allocations per second: %.1f\n", double(fewestAllocations) / kSeconds);

    // ArduPlane's whole parameter list arriving, then every entry read back again: each
    // update finds its entry by name, whatever the list's length.
    constexpr int kParameters = 1406;
    QList<Parameter> parameters;
    for (int i = 0; i < kParameters; ++i)
        parameters.append({.name = QStringLiteral("PARAM_%1").arg(i), .value = double(i)});
    TelemetryData record;
    Listener listener(&record);
    const double start = nimbrel::bench::processCpuSeconds();
    for (int pass = 0; pass < 2; ++pass)
        for (const Parameter &parameter : parameters)
            record.updateParameter(parameter);
    const double perUpdate = (nimbrel::bench::processCpuSeconds() - start) / (2 * kParameters);
    std::printf("  parameter cache: %d entries, %.2f us per PARAM_VALUE update\n", int(record.parameters().size()),
                perUpdate * 1e6);
    return 0;
}

#include "main.moc"
