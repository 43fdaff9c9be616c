// The playback page over one hour of 10 Hz samples (36 000), headless in the real window at
// 1920 x 1080 over generated tiles from 127.0.0.1, software rendering on the GUI thread.
// Prints:
//   - opening the record from the list's route until it shows, the GUI thread's work in it
//     and its longest stall (the record is read on a worker),
//   - playing at x8 across the whole track: a step (the controller, the bindings it moves
//     and the panel's texts) and the frame after it, with and without following the aircraft,
//   - a seek to a random time (the panel's texts follow once per turn, not per seek).

#include "database_service.h"
#include "figures.h"
#include "flight_playback_controller.h"
#include "frame_timing.h"
#include "item_tree.h"
#include "loopback_tile_server.h"
#include "manual_animation_clock.h"
#include "map_settle.h"
#include "my_app.h"
#include "registry.h"
#include "router.h"
#include "station_sandbox.h"
#include "storage_util.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using nimbrel::bench::Figures;

namespace {

constexpr int kRateHz = 10;
constexpr int kSamples = 3600 * kRateHz;
const QString kId = QStringLiteral("an hour");

double ms(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// An hour around a field: legs out and back, the track turning slowly.
void storeHour()
{
    auto *database = nimbrel::Registry::put(new DatabaseService);
    const QDateTime start(QDate(2024, 5, 1), QTime(10, 0));
    if (!database->createFlightRecord(kId, start))
        qFatal("the store does not take a record");
    const QGeoCoordinate field(39.9042, 116.4074);
    for (int i = 0; i < kSamples; ++i) {
        const double t = double(i) / kRateHz;
        FlightDataPoint point;
        point.timestamp = start.addMSecs(qint64(i) * 1000 / kRateHz);
        point.position = field.atDistanceAndAzimuth(1500 * std::abs(std::sin(t / 90)), std::fmod(t * 0.7, 360));
        point.satelliteCount = 14;
        point.absoluteAltitude = 560 + 20 * std::sin(t / 60);
        point.relativeAltitude = 120 + 20 * std::sin(t / 60);
        point.groundSpeed = 65 + 5 * std::sin(t);
        point.airSpeed = 68;
        point.heading = std::fmod(t * 3, 360);
        point.batteryVoltage = 16.6 - t / 3600;
        point.batteryLevel = 100 - int(t / 45);
        point.rssi = 90;
        point.linkQuality = 95;
        point.armed = true;
        point.flightMode = QStringLiteral("AUTO");
        database->insertDataPoint(kId, point);
    }
    database->updateFlightMetadata(kId, start.addSecs(3600), 3600, 140, 70, 96000);
    if (!database->flush())
        qFatal("the store does not write");
    nimbrel::Registry::reset();
}

} // namespace

int main(int argc, char *argv[])
{
    nimbrel::bench::StationSandbox sandbox;
    QGuiApplication app(argc, argv);
    LoopbackTileServer tiles;
    if (!tiles.listen())
        return 1;
    sandbox.serveTilesFrom(tiles.origin());
    if (!sandbox.start())
        return 1;
    if (!StorageUtil::setInt(QStringLiteral("mapSource"), 2).valueOr(false)) // OpenTopoMap: "/{z}/{x}/{y}.png"
        return 1;
    storeHour();

    QQmlApplicationEngine engine;
    if (!MyApp(QStringLiteral("/home")).build(engine))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    window->resize(1920, 1080);
    QTest::qWait(500);
    auto *router = nimbrel::Router::instance();

    // The longest gap between two turns of the event loop (a 1 ms timer): the longest frame
    // the GUI thread could not draw, while `run` runs the loop.
    const auto longestStall = [](const std::function<void()> &run) {
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed());
            sinceTick.start();
        });
        ticks.start(1);
        sinceTick.start();
        run();
        return ms(longest);
    };
    const auto loopFor = [](int millis) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < millis)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    };

    // For reference: a page with nothing to load pushed over the home page (the transition's
    // frames, rendered in software).
    Figures emptyStalls;
    for (int round = 0; round < 7; ++round) {
        emptyStalls.add(longestStall([&] {
            router->push(QStringLiteral("/settings/about"));
            loopFor(400);
        }));
        router->back();
        QTest::qWait(400);
    }

    // Opening: from the push until the record shows.
    Figures opens, openCpu, stalls;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        double cpu = 0;
        stalls.add(longestStall([&] {
            timer.start();
            cpu = threadCpuMs();
            router->push(QStringLiteral("/flight_playback"), kId);
            auto *playback = nimbrel::Registry::find<FlightPlaybackController>();
            const auto shown = [&] {
                return !playback->isLoading() && findItem(window->contentItem(), QStringLiteral("playbackMap"));
            };
            while (!shown() && timer.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
            if (!shown())
                qFatal("the record did not show");
            renderFrame(*window);
            opens.add(ms(timer.nsecsElapsed()));
            openCpu.add(threadCpuMs() - cpu);
            loopFor(100);
        }));
        if (round < 6) {
            QTest::qWait(300);
            router->back();
            QTest::qWait(400);
        }
    }

    auto *playback = nimbrel::Registry::find<FlightPlaybackController>();
    ManualAnimationClock clock;
    playback->setClock(&clock);
    playback->setPlaybackSpeed(8.0);
    settle(*window, 10000);

    std::printf("flight_playback: one hour at %d Hz (%d samples), 1920 x 1080, software rendering\n", kRateHz,
                kSamples);
    opens.print("open until shown (read on a worker)");
    openCpu.print("  the GUI thread's CPU in it");
    stalls.print("  the GUI thread's longest stall (with 100 ms after)");
    emptyStalls.print("  the same for a page with nothing to load");

    // Across the whole track: 30 places, 20 frames of x8 at each.
    for (const bool following : {false, true}) {
        if (following != playback->isFollowingAircraft())
            playback->toggleFollowAircraft();
        Figures steps, frames;
        for (int place = 0; place < 30; ++place) {
            playback->seekTo(place / 30.0);
            settle(*window, 10000);
            playback->togglePlayback();
            for (int frame = 0; frame < 20; ++frame) {
                QElapsedTimer timer;
                timer.start();
                clock.advance(AnimationClock::frameIntervalMs);
                QCoreApplication::sendPostedEvents(playback, QEvent::MetaCall); // the panel's texts
                steps.add(ms(timer.nsecsElapsed()));
                timer.start();
                renderFrame(*window);
                frames.add(ms(timer.nsecsElapsed()));
                QCoreApplication::processEvents();
            }
            playback->togglePlayback();
        }
        steps.print(following ? "x8 step, following the aircraft" : "x8 step");
        frames.print(following ? "x8 frame, following (the map pans every frame)" : "x8 frame");
    }
    playback->toggleFollowAircraft();

    Figures seeks;
    QRandomGenerator random(7);
    for (int i = 0; i < 1000; ++i) {
        const double fraction = random.generateDouble();
        QElapsedTimer timer;
        timer.start();
        playback->seekTo(fraction);
        seeks.add(ms(timer.nsecsElapsed()));
        // The panel's texts follow once per turn, after any number of seeks (a slider drag).
        QCoreApplication::sendPostedEvents(playback, QEvent::MetaCall);
    }
    seeks.print("seek to a random time");
    return 0;
}
