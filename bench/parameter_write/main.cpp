// The station and the fake vehicle on 127.0.0.1 over TCP, the vehicle answering as
// ArduPlane does (the value stored, echoed by name). Prints, over several hundred writes
// of THR_MAX (INT8), the wall time from the call of the one parameter write to its end:
//   - confirmed: the aircraft echoes the write;
//   - confirmed on the re-read: the aircraft does not echo, the station reads back after
//     its answer wait;
//   - differs: the aircraft clamps the value to its type.
// The first is bounded by the aircraft's answer; the second by the station's answer wait,
// which it prints beside it.
#include "fake_vehicle.h"
#include "figures.h"
#include "mavlink_messages.h"
#include "parameter_write_result.h"
#include "station.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTest>
#include <cstdio>
#include <optional>

using nimbrel::bench::Figures;
using Status = ParameterWriteResult::Status;

namespace {

constexpr int kWaitMs = 10000;

// Wall milliseconds of each of `count` writes of `value`, or none when one did not end in
// `expected`.
std::optional<Figures> writes(TelemetryService &service, int count, double value, Status expected)
{
    Figures figures;
    for (int i = 0; i < count; ++i) {
        std::optional<ParameterWriteResult> result;
        QElapsedTimer timer;
        timer.start();
        service.writeParameter(QStringLiteral("THR_MAX"), value + (i % 2),
                               [&result](const ParameterWriteResult &r) { result = r; });
        if (!QTest::qWaitFor([&result] { return result.has_value(); }, kWaitMs) || result->status != expected) {
            std::fprintf(stderr, "write %d did not end as expected\n", i);
            return std::nullopt;
        }
        figures.add(double(timer.nsecsElapsed()) / 1e6);
    }
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("nimbrel.console=false"));
    FakeVehicle vehicle;
    vehicle.setParameters({{QStringLiteral("THR_MAX"), 75, nimbrel::mavlink::MAV_PARAM_TYPE_INT8}});
    vehicle.sendSysStatusEvery(5);
    TelemetryService::Timings timings{.detection = std::chrono::seconds(3)};
    timings.mavlink.parameters.answer = std::chrono::milliseconds(100);
    Station station(timings);
    if (!station.connectTo(vehicle)
        || !QTest::qWaitFor([&] { return station.service->telemetryData()->parameterListComplete(); }, kWaitMs)) {
        std::fprintf(stderr, "the station did not get the vehicle's list\n");
        return 1;
    }

    const auto echoed = writes(*station.service, 500, 80, Status::confirmed);
    const auto clamped = writes(*station.service, 200, 150, Status::differs);
    vehicle.setUnechoedWrites({QStringLiteral("THR_MAX")});
    const auto reread = writes(*station.service, 50, 80, Status::confirmed);
    if (!echoed || !clamped || !reread)
        return 1;
    std::printf("parameter_write: THR_MAX (INT8) on TCP loopback against the fake vehicle\n");
    echoed->print("confirmed by the echo:");
    clamped->print("differs (clamped to 127):");
    std::printf("  the station's answer wait here: %lld ms\n",
                static_cast<long long>(timings.mavlink.parameters.answer.count()));
    reread->print("confirmed on the re-read:");
    return 0;
}
