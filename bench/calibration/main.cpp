// The calibration pages as their routes open them, in the software scene graph at
// 1280 x 800, their drivers on a manual frame clock. Prints:
//   - a driver frame of the airspeed page while calibrating (its turning ring): the
//     clock's tick with the view's bindings, in microseconds, and the allocations made;
//   - a line added to the airspeed log once it holds 10 000 lines, the view's list on it;
//   - a frame of the accelerometer page waiting for the aircraft (tilting picture,
//     pulsing ring): the drivers' tick and the software rendering of the window;
//   - RC_CHANNELS on the radio page, two sticks moving: the GUI thread's time per message
//     (decoding, the record, the page's bindings and the rendering), the tiles whose
//     value changed, and the share of a core the page takes at 50 Hz;
//   - a frame of the compass page's run (both bars turning), likewise;
//   - a progress or report record of two compasses handled by the open compass page,
//     its view on it.
#include "accelerometer_calibration_binding.h"
#include "accelerometer_calibration_controller.h"
#include "airspeed_calibration_binding.h"
#include "airspeed_calibration_controller.h"
#include "calibration_timings.h"
#include "compass_calibration_binding.h"
#include "compass_calibration_controller.h"
#include "fake_vehicle.h"
#include "figures.h"
#include "frame_timing.h"
#include "headless_start.h"
#include "manual_animation_clock.h"
#include "mavlink_test_frames.h"
#include "rc_calibration_binding.h"
#include "rc_calibration_controller.h"
#include "registry.h"
#include "station.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

using nimbrel::bench::Figures;

namespace {

std::atomic<long> g_allocations{0};

} // namespace

void *operator new(std::size_t size)
{
    ++g_allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kPageOwner = 1;
const QSize kWindow(1280, 800);

// A page as its route opens it: the binding, then the view handed the controller.
template <typename Controller>
struct Page
{
    std::unique_ptr<QQmlEngine> engine = std::make_unique<QQmlEngine>();
    std::unique_ptr<QQuickView> view;
    Controller *controller = nullptr;

    Page(void (*binding)(), const char *file)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        nimbrel::Registry::setCurrentOwner(kPageOwner);
        binding();
        controller = nimbrel::Registry::find<Controller>();
        nimbrel::Registry::setCurrentOwner(0);
        view = std::make_unique<QQuickView>(engine.get(), nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(controller)}});
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/pages/calibration/views/") + QLatin1String(file)));
        view->resize(kWindow);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            std::printf("the page's window was not shown\n");
        renderFrame(*view);
    }
    ~Page()
    {
        view.reset();
        nimbrel::Registry::releaseOwner(kPageOwner);
    }
};

// Channels 1 and 2 sweep, the others hold still, as when the operator moves one stick.
QByteArray rcChannelsFrame(int index)
{
    using nimbrel::mavlink::RcChannels;
    const auto sweep = [index](int period) {
        return uint16_t(1000 + std::abs(index % (2 * period) - period) * 1000 / period);
    };
    const auto bytes = nimbrel::mavlink::test::buildFrame(
        RcChannels{.chancount = 8, .chan1_raw = sweep(50), .chan2_raw = sweep(70), .chan3_raw = 1500,
                   .chan4_raw = 1500, .chan5_raw = 1000, .chan6_raw = 1500, .chan7_raw = 2000, .chan8_raw = 1165},
        {.seq = uint8_t(index), .sysid = 1, .compid = 1});
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

void benchRcChannels(TelemetryService &service)
{
    // Bytes handed over while the link's protocol is being detected reach no page.
    if (!QTest::qWaitFor([&service] { return !service.isDetecting(); }, 20000))
        std::printf("the protocol detection did not end\n");
    Page<RcCalibrationController> page(RcCalibrationBinding::dependencies, "RCCalibrationView.qml");
    page.controller->startCalibration();
    std::vector<std::unique_ptr<QSignalSpy>> valueChanges;
    const std::function<void(QQuickItem *)> watchValues = [&](QQuickItem *item) {
        if (item->objectName() == QLatin1String("rcChannelValue"))
            valueChanges.push_back(std::make_unique<QSignalSpy>(item, SIGNAL(textChanged(QString))));
        for (QQuickItem *child : item->childItems())
            watchValues(child);
    };
    watchValues(page.view->rootObject());
    constexpr int kMessages = 3000;
    std::vector<QByteArray> frames;
    for (int i = 0; i < kMessages; ++i)
        frames.push_back(rcChannelsFrame(i));
    Figures handled;
    Figures rendered;
    for (const QByteArray &frame : frames) {
        const double start = threadCpuMs();
        if (!service.handleRawData(frame).ok())
            std::printf("a frame was refused\n");
        handled.add((threadCpuMs() - start) * 1e3);
        renderFrame(*page.view);
        rendered.add(threadCpuMs() - start);
    }
    qsizetype changedTiles = 0;
    for (const auto &spy : valueChanges)
        changedTiles += spy->count();

    // 50 Hz for 5 s on the event loop, the window drawing when it has something to draw.
    constexpr int kRateMessages = 250;
    int sent = 0;
    QTimer feed;
    feed.setTimerType(Qt::PreciseTimer);
    QObject::connect(&feed, &QTimer::timeout, [&] {
        if (!service.handleRawData(frames[std::size_t(sent++)]).ok())
            std::printf("a frame was refused\n");
    });
    int framesDrawn = 0;
    QObject::connect(page.view.get(), &QQuickWindow::frameSwapped, [&framesDrawn] { ++framesDrawn; });
    const double cpuStart = threadCpuMs();
    QElapsedTimer wall;
    wall.start();
    feed.start(20);
    while (sent < kRateMessages)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double cpuMs = threadCpuMs() - cpuStart;
    // Per message, so that a loaded machine's late timer does not thin the share out.
    const double share = cpuMs / kRateMessages * 50 / 1000 * 100;

    std::printf("RC_CHANNELS on the radio page, 2 of 16 channels moving (targets: <= 0.3 ms a message, only\n"
                "changed tiles, < 3 %% of a core at 50 Hz; %zu tiles):\n", valueChanges.size());
    handled.print("the message with the page's bindings:", "us");
    rendered.print("message and software rendering:", "ms");
    std::printf("  %-44s %8.2f per message\n", "tile values changed:", double(changedTiles) / kMessages);
    std::printf("  %-44s %8.3f ms a message, %.2f frames drawn a message\n", "GUI thread on the event loop:",
                cpuMs / kRateMessages, double(framesDrawn) / kRateMessages);
    std::printf("  %-44s %8.2f %% (%d messages in %lld ms)\n", "share of a core at 50 Hz:", share, kRateMessages,
                wall.elapsed());
}

void benchDriverFrames(ManualAnimationClock &frames)
{
    Page<AirspeedCalibrationController> page(AirspeedCalibrationBinding::dependencies, "AirspeedCalibrationView.qml");
    page.controller->startCalibration();
    if (!page.controller->isCalibrating())
        std::printf("the run did not start\n");
    for (int warm = 0; warm < 60; ++warm)
        frames.advance(AnimationClock::frameIntervalMs);
    Figures micros;
    long allocations = 0;
    constexpr int kFrames = 3000;
    for (int frame = 0; frame < kFrames; ++frame) {
        const long before = g_allocations.load();
        QElapsedTimer timer;
        timer.start();
        frames.advance(AnimationClock::frameIntervalMs);
        micros.add(double(timer.nsecsElapsed()) / 1e3);
        allocations += g_allocations.load() - before;
    }
    std::printf("a driver frame of the airspeed page while calibrating (target <= 1 ms, no allocations):\n");
    micros.print("the tick with the view's bindings:", "us");
    std::printf("  %-44s %8.2f per frame\n", "allocations:", double(allocations) / kFrames);
}

void benchLongLog()
{
    Page<AirspeedCalibrationController> page(AirspeedCalibrationBinding::dependencies, "AirspeedCalibrationView.qml");
    while (page.controller->statusLogs()->rowCount() < 10000)
        page.controller->addStatusLog(QStringLiteral("Airspeed 1 calibration in progress"));
    renderFrame(*page.view);
    Figures micros;
    for (int line = 0; line < 500; ++line) {
        QElapsedTimer timer;
        timer.start();
        page.controller->addStatusLog(QStringLiteral("Airspeed 1 calibrated"));
        QCoreApplication::processEvents();
        micros.add(double(timer.nsecsElapsed()) / 1e3);
    }
    std::printf("a line added to an airspeed log of 10 000 lines, the view's list on it (target <= 1 ms):\n");
    micros.print("the line, and the turn that follows:", "us");
}

// The ticks and the rendering of `frames` frames of a page's run.
template <typename Controller>
void benchRunFrames(ManualAnimationClock &frames, Page<Controller> &page, const char *title)
{
    page.controller->startCalibration();
    if (!page.controller->isCalibrating())
        std::printf("the run did not start\n");
    Figures ticks;
    Figures whole;
    for (int frame = 0; frame < 600; ++frame) {
        QElapsedTimer timer;
        timer.start();
        frames.advance(AnimationClock::frameIntervalMs);
        ticks.add(double(timer.nsecsElapsed()) / 1e3);
        renderFrame(*page.view);
        whole.add(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("%s (target: 60 fps, ticks <= 1 ms):\n", title);
    ticks.print("the drivers' tick with the view's bindings:", "us");
    whole.print("tick and software rendering:", "ms");
    std::printf("  %-44s %8.1f fps at the median\n", "frame rate:", 1000.0 / whole.at(0.5));
}

void benchAccelerometerFrames(ManualAnimationClock &frames)
{
    Page<AccelerometerCalibrationController> page(AccelerometerCalibrationBinding::dependencies,
                                                  "AccelerometerCalibrationView.qml");
    benchRunFrames(frames, page, "a frame of the accelerometer page waiting for the aircraft");
}

void benchCompassFrames(ManualAnimationClock &frames)
{
    Page<CompassCalibrationController> page(CompassCalibrationBinding::dependencies, "CompassCalibrationView.qml");
    benchRunFrames(frames, page, "a frame of the compass page's run, both bars turning");
}

// Two compasses, their records alternating as the aircraft streams them, each a new value.
void benchCompassRecords(TelemetryData &record)
{
    Page<CompassCalibrationController> page(CompassCalibrationBinding::dependencies, "CompassCalibrationView.qml");
    page.controller->startCalibration();
    Figures progress;
    Figures reports;
    for (int i = 0; i < 2000; ++i) {
        const QVariantMap progressRecord{{QStringLiteral("compassId"), i % 2}, {QStringLiteral("calStatus"), 2},
                                         {QStringLiteral("attempt"), 1}, {QStringLiteral("completionPct"), i % 100}};
        const QVariantMap reportRecord{{QStringLiteral("compassId"), i % 2}, {QStringLiteral("calStatus"), 4 + i % 2},
                                       {QStringLiteral("autosaved"), 0}, {QStringLiteral("fitness"), 8.5 + i}};
        QElapsedTimer timer;
        timer.start();
        record.updateMagCalProgress(progressRecord);
        progress.add(double(timer.nsecsElapsed()) / 1e3);
        timer.restart();
        record.updateMagCalReport(reportRecord);
        reports.add(double(timer.nsecsElapsed()) / 1e3);
        renderFrame(*page.view);
    }
    std::printf("a record handled by the compass page's run, its view on it (target <= 0.1 ms):\n");
    progress.print("MAG_CAL_PROGRESS:", "us");
    reports.print("MAG_CAL_REPORT:", "us");
}

} // namespace

int main(int argc, char *argv[])
{
    nimbrel::bench::startHeadless();
    QGuiApplication app(argc, argv);
    Station station;
    station.env.useLocale(QStringLiteral("en_US"));
    // A link and a protocol, so that a start goes out and the run goes on.
    FakeVehicle vehicle;
    if (!station.connectTo(vehicle) || !station.service->setAdapter(QStringLiteral("mavlink")).ok())
        return 1;
    ManualAnimationClock frames;
    CalibrationTimings::current().animationClock = &frames;
    benchRcChannels(*station.service);
    benchDriverFrames(frames);
    benchLongLog();
    // The aircraft takes the start and asks for nothing: the page keeps waiting.
    vehicle.setHandler([](const nimbrel::mavlink::StoredFrame &) { return true; });
    benchAccelerometerFrames(frames);
    benchCompassFrames(frames);
    benchCompassRecords(*station.service->telemetryData());
    return 0;
}
