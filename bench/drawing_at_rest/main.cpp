// What the whole station draws and what that costs, in the real 1280 x 800 window, against
// a fake ArduPlane in a child process (so that only the station's own work is measured):
//   - the home page at rest with no link (a grey map: tiles are asked of 127.0.0.1,
//     which refuses at once);
//   - the home page with a streaming link (ATTITUDE at 10 Hz, the other streams at 2 Hz);
//   - the planning page during a 600-item upload and download at ArduPlane's pace (one
//     item every 20 ms) up to the frame that shows its end, and at rest in the seconds
//     after that frame.
// For each: frames drawn (QQuickWindow::frameSwapped) and CPU seconds of the process,
// the GUI thread, the scene graph's render thread and Mesa's rasterisers.
//
//     bench_drawing_at_rest [seconds at rest, default 10] [moving]
//
// The aircraft streams as ArduPlane does but stands still on the ground (the same attitude
// and position each time), so that a frame drawn shows nothing new; with `moving` it
// circles and rolls, and the frames that follow it are its own.
//
// The scene graph's backend is the environment's: QT_QUICK_BACKEND=software for software
// rendering on the offscreen platform; for OpenGL (Mesa's llvmpipe) run it on a display,
// e.g. xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb bench_drawing_at_rest.

#include "child_vehicle.h"
#include "circling_flight.h"
#include "connection_service.h"
#include "demo_mission.h"
#include "fake_vehicle.h"
#include "mission_planning_controller.h"
#include "my_app.h"
#include "process_cpu.h"
#include "registry.h"
#include "router.h"
#include "run_until.h"
#include "station_sandbox.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "thread_cpu.h"
#include "ui_util.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <cstdio>

using namespace nimbrel::mavlink;
using nimbrel::bench::ThreadCpu;

namespace {

constexpr int kItems = 600;
constexpr int kItemPaceMs = 20; // ArduPlane serves a mission item about every 20 ms
const QGeoCoordinate kHome(39.9042, 116.4074);

// The child: an ArduPlane with a few parameters that keeps a mission as ArduPlane does and
// moves its items at ArduPlane's pace; says its port and flies until the station goes.
int runVehicle(int argc, char *argv[], bool moving)
{
    QCoreApplication app(argc, argv);
    FakeVehicle vehicle;
    vehicle.setStorage(FakeVehicle::Storage::ArduPlane);
    vehicle.setHome(kHome, 50);
    vehicle.setItemRequestDelay(kItemPaceMs);
    vehicle.setItemAnswerDelay(kItemPaceMs);
    QList<FakeVehicle::Parameter> parameters;
    for (int i = 0; i < 40; ++i)
        parameters.append({QStringLiteral("PRM%1").arg(i), float(i)});
    vehicle.setParameters(parameters);
    const quint16 port = vehicle.listenTcp();
    if (port == 0)
        return 1;
    std::printf("%u\n", unsigned(port));
    std::fflush(stdout);
    nimbrel::bench::CirclingFlight{.centre = kHome, .degreesPerStep = 3.0, .still = !moving}.fly(vehicle, &app);
    return app.exec();
}

// Frames drawn and CPU spent over a span.
class Span
{
public:
    explicit Span(QQuickWindow *window)
    {
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { ++m_frames; });
    }

    void start()
    {
        m_frames = 0;
        m_wall.start();
        m_process = nimbrel::bench::processCpuSeconds();
        m_threads = ThreadCpu::now();
    }

    void print(const char *label) const
    {
        const double wall = double(m_wall.nsecsElapsed()) / 1e9;
        const double process = nimbrel::bench::processCpuSeconds() - m_process;
        const QMap<QString, double> roles = ThreadCpu::spent(m_threads, ThreadCpu::now());
        std::printf("  %-34s %5.1f s: %5d frames (%5.1f a second); CPU %6.3f s = %6.2f %% of a core "
                    "(main %.3f, render %.3f, rasteriser %.3f, other %.3f)\n",
                    label, wall, m_frames, m_frames / wall, process, 100 * process / wall, roles["main"],
                    roles["render"], roles["rasteriser"], roles["other"]);
    }

private:
    int m_frames = 0;
    QElapsedTimer m_wall;
    double m_process = 0;
    QMap<int, ThreadCpu::Thread> m_threads;
};

void wait(int ms)
{
    nimbrel::bench::runUntil([] { return false; }, ms);
}

// Starts `action`, measures until the toast that ends it, then `restMs` after it.
// The transfer ends with the frame that shows its end: the first frame the window takes in
// after the station reports the end (its toast, with the plan in a download), once drawn.
// Ending at the report itself would leave it to chance whether the event loop rests before
// that frame, and so which span the frame falls in.
bool transfer(Span &span, QQuickWindow *window, const char *during, const char *after, int restMs,
              const std::function<void()> &action)
{
    std::atomic_bool ended = false;
    std::atomic_bool endTaken = false;
    std::atomic_bool endDrawn = false;
    bool success = false;
    const QList<QMetaObject::Connection> connections{
        QObject::connect(UiUtil::instance(), &UiUtil::toastRequested,
                         [&](UiUtil::ToastKind kind) {
                             ended = true;
                             success = kind == UiUtil::ToastKind::success;
                         }),
        QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [&] { endTaken = ended.load(); },
                         Qt::DirectConnection),
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { endDrawn = endTaken.load(); },
                         Qt::DirectConnection),
    };
    span.start();
    action();
    const bool came = nimbrel::bench::runUntil([&] { return endDrawn.load(); }, 120000);
    for (const auto &connection : connections)
        QObject::disconnect(connection);
    span.print(during);
    span.start();
    wait(restMs);
    span.print(after);
    return came && success;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--vehicle") == 0)
        return runVehicle(argc, argv, argc > 2 && qstrcmp(argv[2], "moving") == 0);

    const int restMs = (argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10) * 1000;
    const bool moving = argc > 2 && qstrcmp(argv[2], "moving") == 0;
    nimbrel::bench::StationSandbox sandbox;
    QGuiApplication app(argc, argv);
    nimbrel::bench::ChildVehicle vehicle(moving ? QStringList{QStringLiteral("moving")} : QStringList{});
    if (!sandbox.start())
        return 1;
    QQmlApplicationEngine engine;
    if (!MyApp(QStringLiteral("/home")).build(engine))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    window->resize(1280, 800);
    Span span(window);
    const auto api = window->rendererInterface()->graphicsApi();
    std::printf("drawing_at_rest: 1280 x 800, %s scene graph, %s platform, the aircraft %s\n",
                api == QSGRendererInterface::Software ? "software" : api == QSGRendererInterface::OpenGL ? "OpenGL" : "other",
                qPrintable(QGuiApplication::platformName()), moving ? "circling" : "still on the ground");

    wait(3000); // the first frames, the map's start and its refused tiles
    span.start();
    wait(restMs);
    span.print("home, no link, at rest");

    const QString port = vehicle.port();
    if (port.isEmpty()) {
        std::fprintf(stderr, "the vehicle did not start\n");
        return 1;
    }
    auto *connection = nimbrel::Registry::find<ConnectionService>();
    connection->updateTcpHost(QStringLiteral("127.0.0.1"));
    connection->updateTcpPort(port);
    connection->connectTcp(0);
    auto *telemetry = nimbrel::Registry::find<TelemetryService>();
    if (!nimbrel::bench::runUntil([&] { return telemetry->telemetryData()->parameterListComplete(); }, 30000)) {
        std::fprintf(stderr, "no parameter list in time\n");
        return 1;
    }
    wait(3000); // the download's card goes
    span.start();
    wait(restMs);
    span.print("home, streaming link");

    nimbrel::Router::instance()->push(QStringLiteral("/mission_planning"));
    wait(3000); // the page's transition and its map
    auto *planner = nimbrel::Registry::find<MissionPlanningController>();
    planner->replaceWaypoints(demo::survey(kHome, kItems, 60, 7));
    wait(3000);
    span.start();
    wait(restMs);
    span.print("planning page, streaming, at rest");
    bool whole = transfer(span, window, "upload of 600 items", "after the upload", restMs, [&] { planner->uploadMission(); });
    planner->replaceWaypoints({});
    wait(1000);
    whole = transfer(span, window, "download of 600 items and home", "after the download", restMs,
                     [&] { planner->downloadMission(); })
            && whole && planner->waypoints().size() == kItems;
    std::printf("  targets: home at rest <= 0.2 %%, streaming <= 2 %%; transfer < 20 %%, at rest after < 2 %%\n");
    std::printf("  both transfers whole: %s\n", whole ? "yes" : "no");
    return whole ? 0 : 1;
}
