// The whole ground station, headless, against a fake ArduPlane running in a child process
// (so that only the station's own work is measured): the real window on the home page,
// a TCP link to 127.0.0.1, ArduPlane's 1406 parameters and its telemetry (ATTITUDE at
// 10 Hz, the other streams at ArduPilot's default rates). Prints:
//   - time from start to the first frame of the window,
//   - time from the connect request to the complete parameter list,
//   - CPU per second of streaming (share of one core),
//   - peak resident memory.
//
//     bench_station [seconds of streaming, default 60]
//
// Map tiles are asked of 127.0.0.1 (refused at once), so the figures hold no network.

#include "circling_flight.h"
#include "connection_service.h"
#include "fake_vehicle.h"
#include "my_app.h"
#include "process_cpu.h"
#include "registry.h"
#include "router.h"
#include "station_sandbox.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>

using namespace nimbrel::mavlink;

namespace {

constexpr int kParameters = 1406;

// ArduPlane's list in size and kinds.
QList<FakeVehicle::Parameter> arduPlaneParameters()
{
    static const uint8_t types[] = {2, 4, 6, 9}; // INT8, INT16, INT32, REAL32
    QList<FakeVehicle::Parameter> parameters;
    for (int i = 0; i < kParameters; ++i)
        parameters.append({QStringLiteral("PRM%1_ABCDEFGHIJ").arg(i).left(16), float(i) / 4, types[i % 4]});
    return parameters;
}

// The child: listens, says its port, and flies until the station goes.
int runVehicle(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FakeVehicle vehicle;
    vehicle.setParameters(arduPlaneParameters());
    const quint16 port = vehicle.listenTcp();
    if (port == 0)
        return 1;
    std::printf("%u\n", unsigned(port));
    std::fflush(stdout);
    // 0.05 rad a step.
    nimbrel::bench::CirclingFlight{.centre = {39.9042, 116.4074}, .degreesPerStep = 0.05 * 180 / M_PI, .everyGroup = true}
        .fly(vehicle, &app);
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--vehicle") == 0)
        return runVehicle(argc, argv);

    QElapsedTimer sinceStart;
    sinceStart.start();
    const int seconds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 60;
    nimbrel::bench::StationSandbox sandbox;
    QGuiApplication app(argc, argv);
    QProcess vehicle;
    vehicle.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The vehicle starts beside the station and is asked for its port only at connect, so
    // its own start is not counted in the station's.
    vehicle.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--vehicle")});

    if (!sandbox.start())
        return 1;
    QQmlApplicationEngine engine;
    if (!MyApp(initialRoute()).build(engine))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    window->resize(1280, 800);

    qint64 firstFrameMs = -1;
    qint64 connectAtMs = -1;
    qint64 listAtMs = -1;
    double streamCpu = 0;
    qint64 streamBytes = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        if (firstFrameMs >= 0)
            return;
        firstFrameMs = sinceStart.elapsed();
        if (!vehicle.canReadLine() && !vehicle.waitForReadyRead(10000)) {
            std::fprintf(stderr, "the vehicle did not start\n");
            QCoreApplication::exit(1);
            return;
        }
        const QString port = QString::fromLatin1(vehicle.readLine()).trimmed();
        auto *connection = nimbrel::Registry::find<ConnectionService>();
        connection->updateTcpHost(QStringLiteral("127.0.0.1"));
        connection->updateTcpPort(port);
        connectAtMs = sinceStart.elapsed();
        connection->connectTcp(0);
    });

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        auto *telemetry = nimbrel::Registry::find<TelemetryService>();
        if (listAtMs >= 0 || !telemetry || !telemetry->telemetryData()->parameterListComplete())
            return;
        listAtMs = sinceStart.elapsed();
        poll.stop();
        const double cpuAtStart = nimbrel::bench::processCpuSeconds();
        const qint64 bytesAtStart = telemetry->receivedByteCount();
        QTimer::singleShot(seconds * 1000, &app, [&, cpuAtStart, bytesAtStart, telemetry] {
            streamCpu = nimbrel::bench::processCpuSeconds() - cpuAtStart;
            streamBytes = telemetry->receivedByteCount() - bytesAtStart;
            QCoreApplication::quit();
        });
    });
    poll.start(5);
    QTimer::singleShot((seconds + 60) * 1000, &app, [] {
        std::fprintf(stderr, "no complete parameter list in time\n");
        QCoreApplication::exit(1);
    });

    const int result = app.exec();
    vehicle.kill();
    vehicle.waitForFinished();
    if (result != 0 || listAtMs < 0)
        return 1;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto *record = nimbrel::Registry::find<TelemetryService>()->telemetryData();
    std::printf("start to first frame:           %6lld ms  (target < 500)\n", firstFrameMs);
    std::printf("connect to parameter list:      %6lld ms  (target < 1500; %lld parameters)\n",
                listAtMs - connectAtMs, (long long)record->parameters().size());
    std::printf("CPU while streaming (%3d s):   %6.2f %% of a core  (target < 5; %.1f KB/s received)\n", seconds,
                100 * streamCpu / seconds, streamBytes / 1024.0 / seconds);
    std::printf("peak resident memory:           %6.1f MB  (target < 150)\n", usage.ru_maxrss / 1024.0);
    return 0;
}
