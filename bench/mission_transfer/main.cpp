// Uploads a plan of 700 items from the planner to a fake ArduPlane running in a child
// process (so that only the station's own work is measured) over TCP on 127.0.0.1, then
// downloads it back into the plan. The aircraft asks with MISSION_REQUEST and keeps what
// ArduPlane keeps. Prints, best of several runs, the wall time and the station's CPU of
// each direction, from the operator's press to the toast.
//
//     bench_mission_transfer [runs, default 5]

#include "child_vehicle.h"
#include "connection_service.h"
#include "connection_state.h"
#include "fake_vehicle.h"
#include "figures.h"
#include "mission_planning_controller.h"
#include "process_cpu.h"
#include "registry.h"
#include "run_until.h"
#include "station_sandbox.h"
#include "storage_util.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "ui_util.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace nimbrel::mavlink;

namespace {

constexpr int kItems = 700;
const QGeoCoordinate kHome(-35.3632621, 149.1652374);

// The child: an ArduPlane that knows its home, says its port, and answers until the
// station goes.
int runVehicle(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FakeVehicle vehicle;
    vehicle.setStorage(FakeVehicle::Storage::ArduPlane);
    vehicle.setHome(kHome, 584);
    const quint16 port = vehicle.listenTcp();
    if (port == 0)
        return 1;
    std::printf("%u\n", unsigned(port));
    std::fflush(stdout);
    vehicle.sendEvery(1000, Heartbeat{.type = 1, .autopilot = 3, .base_mode = 0x01, .system_status = 3,
                                      .mavlink_version = 3});
    vehicle.sendEvery(500, SysStatus{.voltage_battery = 12600, .battery_remaining = 80});
    QTimer home;
    QObject::connect(&home, &QTimer::timeout, &vehicle, [&vehicle] { vehicle.sendHome(); });
    home.start(1000);
    return app.exec();
}

// A survey of 700 items: rows of waypoints 30 m apart with a loiter at each row's end.
QList<Waypoint> survey()
{
    QList<Waypoint> plan;
    for (int i = 0; i < kItems; ++i) {
        const QGeoCoordinate at =
            kHome.atDistanceAndAzimuth(30.0 * (i % 35), 90).atDistanceAndAzimuth(40.0 * (i / 35), 0);
        const bool rowEnd = i % 35 == 34;
        plan << Waypoint(i, at, 100 + i % 7, rowEnd ? 19 : 16, rowEnd ? 10 : 0, 0, rowEnd ? 60 : 0, 0, false, false);
    }
    return plan;
}

struct Direction
{
    nimbrel::bench::Figures wallMs;
    nimbrel::bench::Figures cpuMs;

    void print(const char *label) const
    {
        std::printf("  %-9s %.1f ms wall (target < 1000 ms), %.1f ms station CPU (target < 100 ms)\n", label,
                    wallMs.at(0), cpuMs.at(0));
    }
};

// Runs `action` and waits for the toast it ends with; false when none came in 30 s or it
// was not a success.
bool measure(const std::function<void()> &action, Direction &direction)
{
    bool success = false;
    bool ended = false;
    const auto connection = QObject::connect(UiUtil::instance(), &UiUtil::toastRequested,
                                             [&](UiUtil::ToastKind kind) {
                                                 ended = true;
                                                 success = kind == UiUtil::ToastKind::success;
                                             });
    QElapsedTimer wall;
    wall.start();
    const double cpu = nimbrel::bench::processCpuSeconds();
    action();
    const bool came = nimbrel::bench::runUntil([&] { return ended; }, 30000);
    const double cpuMs = (nimbrel::bench::processCpuSeconds() - cpu) * 1000;
    const double wallMs = double(wall.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    if (came && success) {
        direction.wallMs.add(wallMs);
        direction.cpuMs.add(cpuMs);
    }
    return came && success;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--vehicle") == 0)
        return runVehicle(argc, argv);

    nimbrel::bench::StationSandbox sandbox;
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    if (!StorageUtil::init())
        return 1;

    nimbrel::bench::ChildVehicle vehicle;
    const QString port = vehicle.port();
    if (port.isEmpty()) {
        std::fprintf(stderr, "the vehicle did not start\n");
        return 1;
    }

    using nimbrel::Registry;
    auto *state = Registry::put(new ConnectionState, {.permanent = true});
    auto *telemetry = Registry::put(new TelemetryService, {.permanent = true});
    auto *connection = Registry::put(new ConnectionService(state, telemetry), {.permanent = true});
    connection->updateTcpHost(QStringLiteral("127.0.0.1"));
    connection->updateTcpPort(port);
    connection->connectTcp(0);
    if (!nimbrel::bench::runUntil([&] { return telemetry->telemetryData()->home().isValid(); }, 30000)) {
        std::fprintf(stderr, "no MAVLink link with a home in time\n");
        return 1;
    }

    MissionPlanningController planner(telemetry, nullptr);
    const QList<Waypoint> plan = survey();
    Direction up;
    Direction down;
    bool whole = true;
    for (int run = 0; run < runs; ++run) {
        planner.replaceWaypoints(plan);
        whole = measure([&] { planner.uploadMission(); }, up) && whole;
        planner.replaceWaypoints({});
        whole = measure([&] { planner.downloadMission(); }, down) && whole;
        whole = whole && planner.waypoints().size() == kItems;
    }

    std::printf("mission_transfer: %d items and a home item over loopback TCP, best of %d runs\n", kItems, runs);
    up.print("upload:");
    down.print("download:");
    std::printf("  every run whole: %s\n", whole ? "yes" : "no");
    return whole ? 0 : 1;
}
