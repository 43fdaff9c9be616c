// Arms and disarms a fake ArduPlane running in a child process (so that only the station's
// own work is measured) over TCP on 127.0.0.1, each command ending in the aircraft's
// COMMAND_ACK: the round trip through the telemetry service and the command exchange.
// Then a second aircraft that refuses to arm ("PreArm: Compass not calibrated"): from the
// tap on the status bar's STATE tile and the dialog's ARM to the refusal's toast. Prints
// the wall time of each, and the station's CPU per command. No pause of the station's is
// in the path: the figures are bounded by the aircraft's answer.
//
//     bench_command_round_trip [commands, default 200]

#include "app_state.h"
#include "app_translations.h"
#include "child_vehicle.h"
#include "connection_service.h"
#include "connection_state.h"
#include "fake_vehicle.h"
#include "figures.h"
#include "flight_dialogs.h"
#include "mavlink_adapter.h"
#include "registry.h"
#include "run_until.h"
#include "station_sandbox.h"
#include "status_bar_controller.h"
#include "storage_util.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "translator.h"
#include "ui_util.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>

using namespace nimbrel::mavlink;

namespace {

const QString kRefusal = QStringLiteral("PreArm: Compass not calibrated");

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The child: an ArduPlane that says its port and answers until the station goes; with
// `--refuse` its arming check fails.
int runVehicle(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FakeVehicle vehicle;
    if (app.arguments().contains(QStringLiteral("--refuse")))
        vehicle.setArmingCheckFailure(kRefusal);
    const quint16 port = vehicle.listenTcp();
    if (port == 0)
        return 1;
    std::printf("%u\n", unsigned(port));
    std::fflush(stdout);
    vehicle.sendHeartbeatEvery(1000);
    vehicle.sendSysStatusEvery(100);
    return app.exec();
}

// A child vehicle, and the station linked to it once MAVLink is chosen.
struct Link
{
    nimbrel::bench::ChildVehicle vehicle;
    bool up = false;

    explicit Link(bool refuse)
        : vehicle(refuse ? QStringList{QStringLiteral("--refuse")} : QStringList{})
    {
        const QString port = vehicle.port();
        if (port.isEmpty())
            return;
        auto *connection = nimbrel::Registry::find<ConnectionService>();
        auto *telemetry = nimbrel::Registry::find<TelemetryService>();
        connection->updateTcpHost(QStringLiteral("127.0.0.1"));
        connection->updateTcpPort(port);
        connection->connectTcp(0);
        up = nimbrel::bench::runUntil(
            [&] {
                return nimbrel::Registry::find<ConnectionState>()->isConnected() && !telemetry->isDetecting()
                    && qobject_cast<MavlinkAdapter *>(telemetry->selectedAdapter()) && telemetry->hasVehicleLink();
            },
            30000);
    }
    ~Link()
    {
        bool closed = false;
        nimbrel::Registry::find<ConnectionService>()->disconnect([&closed] { closed = true; });
        static_cast<void>(nimbrel::bench::runUntil([&] { return closed; }, 5000));
    }
};

struct Measured
{
    nimbrel::bench::Figures wallMs;
    nimbrel::bench::Figures cpuUs;
    int unexpected = 0;
};

// Runs `start` and waits for `ended`; keeps the figures of a command that ended as expected.
void measure(const std::function<void()> &start, const std::function<bool()> &ended,
             const std::function<bool()> &expected, Measured &measured)
{
    QElapsedTimer wall;
    wall.start();
    const double cpu = cpuSeconds();
    start();
    const bool came = nimbrel::bench::runUntil(ended, 10000);
    const double cpuUs = (cpuSeconds() - cpu) * 1e6;
    const double wallMs = double(wall.nsecsElapsed()) / 1e6;
    if (!came || !expected()) {
        ++measured.unexpected;
        return;
    }
    measured.wallMs.add(wallMs);
    measured.cpuUs.add(cpuUs);
}

void accepted(TelemetryService &telemetry, int commands, Measured &measured)
{
    for (int i = 0; i < commands; ++i) {
        std::optional<CommandResult> result;
        measure([&] { telemetry.setArmed(i % 2 == 0, [&result](const CommandResult &end) { result = end; }); },
                [&] { return result.has_value(); }, [&] { return result->accepted(); }, measured);
    }
}

void refusedFromTheTile(TelemetryService &telemetry, int commands, Measured &measured)
{
    AppState settings;
    StatusBarController bar;
    bar.setTelemetryService(&telemetry);
    bar.setAppState(&settings);
    for (int i = 0; i < commands; ++i) {
        QSignalSpy opened(FlightDialogs::instance(), &FlightDialogs::dialogRequested);
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);
        measure(
            [&] {
                bar.tap(QStringLiteral("arm"));
                if (!opened.isEmpty())
                    FlightDialogs::instance()->choose(opened.constFirst().at(0).toInt(), true);
            },
            [&] { return !toasts.isEmpty(); },
            [&] { return toasts.constFirst().at(2).toString() == QStringLiteral("Arming refused: Compass not calibrated"); },
            measured);
    }
}

void print(const char *what, const Measured &measured)
{
    std::printf("  %s: %zu commands, %d not as expected\n", what, measured.wallMs.size(), measured.unexpected);
    measured.wallMs.print("    tap to result, wall", "ms");
    measured.cpuUs.print("    station CPU per command", "us");
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--vehicle") == 0)
        return runVehicle(argc, argv);

    nimbrel::bench::StationSandbox sandbox;
    QGuiApplication app(argc, argv);
    const int commands = argc > 1 ? std::max(2, QByteArray(argv[1]).toInt()) : 200;
    if (!StorageUtil::init())
        return 1;
    auto &translator = nimbrel::Translator::instance();
    translator.setTables(AppTranslations::keys());
    translator.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    using nimbrel::Registry;
    auto *state = Registry::put(new ConnectionState, {.permanent = true});
    auto *telemetry = Registry::put(new TelemetryService, {.permanent = true});
    Registry::put(new ConnectionService(state, telemetry), {.permanent = true});

    Measured arms;
    Measured refusals;
    {
        Link link(false);
        if (!link.up) {
            std::fprintf(stderr, "no MAVLink link to the accepting vehicle\n");
            return 1;
        }
        accepted(*telemetry, commands, arms);
    }
    {
        Link link(true);
        if (!link.up) {
            std::fprintf(stderr, "no MAVLink link to the refusing vehicle\n");
            return 1;
        }
        refusedFromTheTile(*telemetry, commands / 4, refusals);
    }

    std::printf("command_round_trip: over loopback TCP, each command ended by the aircraft's COMMAND_ACK\n");
    print("arm and disarm, accepted", arms);
    print("arm refused, STATE tile to toast", refusals);
    return arms.unexpected == 0 && refusals.unexpected == 0 ? 0 : 1;
}
