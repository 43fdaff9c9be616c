// The record list over a store of 1 000 flights (900 with statistics, 100 of no duration),
// headless in the real window. Prints:
//   - the recorder's start-up removal of the flights of no duration (and its first page),
//   - the route opened from the home page, and until its first frame,
//   - each "Load More" at the end of the list, and until the next frame.
// The offscreen platform renders in software, on the GUI thread.

#include "connection_state.h"
#include "database_service.h"
#include "flight_record_service.h"
#include "flight_records_controller.h"
#include "frame_timing.h"
#include "my_app.h"
#include "registry.h"
#include "router.h"
#include "station_sandbox.h"
#include "telemetry_service.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kStored = 1000;
constexpr int kEmpty = 100; // every tenth flight ended before its first sample

void fillStore()
{
    auto *database = nimbrel::Registry::put(new DatabaseService);
    const QDateTime first(QDate(2023, 1, 1), QTime(9, 0));
    for (int i = 0; i < kStored; ++i) {
        const QString id = QStringLiteral("flight-%1").arg(i, 4, 10, QLatin1Char('0'));
        const QDateTime start = first.addSecs(3600 * 7 * i);
        if (!database->createFlightRecord(id, start))
            qFatal("the store does not take a record");
        if (i % 10 != 0)
            database->updateFlightMetadata(id, start.addSecs(600 + i), 600 + i, 80 + i % 70, 60 + i % 20,
                                           2500 + 13 * i);
    }
    if (!database->flush())
        qFatal("the store does not write");
    nimbrel::Registry::reset();
}

double ms(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// CPU time of the calling thread, which here also renders the frames: unlike the wall
// clock, it does not count the time other processes of a busy machine take.

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Span
{
    double wallMs = 0;
    double cpuMs = 0;
};

Span measure(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = threadCpuMs();
    work();
    return {ms(timer.nsecsElapsed()), threadCpuMs() - cpu};
}

// From `act` until the window has shown the next frame.
Span untilNextFrame(QQuickWindow *window, const std::function<void()> &act)
{
    bool swapped = false;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, [&swapped] { swapped = true; });
    const Span span = measure([&] {
        act();
        window->update();
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    });
    QObject::disconnect(connection);
    return span;
}

// Medians of the wall and CPU times.
Span medianOf(const std::vector<Span> &spans)
{
    std::vector<double> wall, cpu;
    for (const Span &span : spans) {
        wall.push_back(span.wallMs);
        cpu.push_back(span.cpuMs);
    }
    return {median(wall), median(cpu)};
}

} // namespace

int main(int argc, char *argv[])
{
    nimbrel::bench::StationSandbox sandbox;
    QGuiApplication app(argc, argv);
    if (!sandbox.start())
        return 1;
    fillStore();

    // The home page registers the recorder; its start-up removes the empty flights.
    QQmlApplicationEngine engine;
    if (!MyApp(QStringLiteral("/home")).build(engine))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    window->resize(1280, 800);
    auto *database = nimbrel::Registry::find<DatabaseService>();
    const int left = int(database->getAllFlightRecords().value().size());
    QTest::qWait(500);

    // The removal on its own: the empty flights stored anew, the recorder started again.
    for (int i = 0; i < kEmpty; ++i)
        (void)database->createFlightRecord(QStringLiteral("empty-%1").arg(i),
                                           QDateTime(QDate(2022, 1, 1), QTime(8, 0)).addSecs(i));
    nimbrel::Registry::remove<FlightRecordService>();
    const FlightRecordService::Services recorded{nimbrel::Registry::find<ConnectionState>(),
                                                 nimbrel::Registry::find<TelemetryService>(), database};
    const Span removal =
        measure([recorded] { nimbrel::Registry::put(new FlightRecordService(recorded), {.permanent = true}); });
    auto *recorder = nimbrel::Registry::find<FlightRecordService>();
    std::vector<Span> firstPages;
    for (int i = 0; i < 9; ++i)
        firstPages.push_back(measure([recorder] { (void)recorder->loadFlightRecordsPage(0); }));

    auto *router = nimbrel::Router::instance();
    std::vector<Span> opens, pushes;
    for (int round = 0; round < 9; ++round) {
        opens.push_back(untilNextFrame(window, [&] {
            pushes.push_back(measure([router] { router->push(QStringLiteral("/flight_records")); }));
        }));
        QTest::qWait(400);
        router->back();
        QTest::qWait(400);
    }

    // The operator at the end of the list presses the button: the new cards come in below.
    router->push(QStringLiteral("/flight_records"));
    QTest::qWait(400);
    auto *controller = nimbrel::Registry::find<FlightRecordsController>();
    QObject *list = window->findChild<QObject *>(QStringLiteral("recordList"));
    std::vector<Span> pages, loads;
    while (controller->hasMoreRecords()) {
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTest::qWait(100);
        pages.push_back(untilNextFrame(window, [&] {
            loads.push_back(measure([controller] { controller->loadMoreRecords(); }));
        }));
    }

    const auto print = [](const char *what, const Span &span) {
        std::printf("  %s: %.1f ms, GUI-thread CPU %.1f ms\n", what, span.wallMs, span.cpuMs);
    };
    std::printf("flight_record_list: %d stored flights, %d of no duration (%d left after the start-up)\n", kStored,
                kEmpty, left);
    std::printf("  medians, wall clock and the GUI thread's CPU time (it renders the frames too)\n");
    print("start-up removal of the empty flights, with the first page", removal);
    print("first page from the store", medianOf(firstPages));
    print("route opened: push (controller, first page, page and its cards)", medianOf(pushes));
    print("route opened to its first frame", medianOf(opens));
    print("Load More: the load", medianOf(loads));
    print("Load More to the next frame", medianOf(pages));
    std::printf("  %d cards listed over %zu further pages\n", int(controller->records().size()), pages.size());
    return 0;
}
