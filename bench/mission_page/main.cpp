// The planning page in the real window at 1920 x 1080 over generated tiles from 127.0.0.1,
// software rendering on the GUI thread. Prints:
//   - a plan of 5,000 items (the most the station takes) given to the open page: the time
//     until the map and the list stand, the GUI thread's longest frame meanwhile (its own
//     CPU between two frames) and how much the resident memory grew;
// and with a survey of 700 items, 100 of them loiters with their circles:
//   - a pan frame (camera move, polish, sync and render) at the page's zoom, where part of
//     the plan is in view, and one zoom level out, where all of it is;
//   - a marker-drag update (the controller's step, the bindings it moves and the frame
//     after it) and how many marker or row delegates were made anew meanwhile;
//   - a frame of the 700-row list scrolling.

#include "demo_mission.h"
#include "figures.h"
#include "frame_timing.h"
#include "item_tree.h"
#include "loopback_tile_server.h"
#include "map_camera_controller.h"
#include "map_settle.h"
#include "mission_planning_controller.h"
#include "my_app.h"
#include "registry.h"
#include "resident_memory.h"
#include "router.h"
#include "station_sandbox.h"
#include "storage_util.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using nimbrel::bench::Figures;

namespace {

constexpr int kItems = 700;
constexpr int kLoiterEvery = 7; // 100 loiters
constexpr double kSpacing = 120; // m
constexpr double kPanStep = 8;   // px per frame: 480 px/s at 60 frames a second
constexpr int kPanFrames = 240;
constexpr int kLargePlan = 5000;
constexpr int kFrameMs = 16;

void walk(QQuickItem *item, const std::function<void(QQuickItem *)> &visit)
{
    visit(item);
    for (QQuickItem *child : item->childItems())
        walk(child, visit);
}

// The marker and row delegates standing now.
QSet<QQuickItem *> delegates(QQuickItem *root)
{
    QSet<QQuickItem *> found;
    walk(root, [&found](QQuickItem *item) {
        const QString name = item->objectName();
        if (name.startsWith(QLatin1String("waypointMarker_")) || name.startsWith(QLatin1String("waypointRow_")))
            found.insert(item);
    });
    return found;
}

// Pans east then back at `zoom`, loading the tiles on the way first: the figures are for
// cached tiles.
Figures pan(QQuickWindow *window, MapCameraController *camera, const QGeoCoordinate &centre, double zoom)
{
    camera->moveTo(centre, zoom);
    for (int frame = 0; frame <= kPanFrames; frame += 16) {
        const QPointF east(camera->camera()->size.width() / 2 + frame * kPanStep,
                           camera->camera()->size.height() / 2);
        camera->moveTo(camera->camera()->screenToGeo(east), zoom);
        renderFrame(*window);
        settle(*window, 20000);
        camera->moveTo(centre, zoom);
    }
    settle(*window, 20000);
    Figures figures;
    for (int frame = 0; frame < 2 * kPanFrames; ++frame) {
        const QSizeF size = camera->camera()->size;
        const double dx = frame < kPanFrames ? kPanStep : -kPanStep;
        QElapsedTimer timer;
        timer.start();
        camera->moveTo(camera->camera()->screenToGeo(QPointF(size.width() / 2 + dx, size.height() / 2)), zoom);
        renderFrame(*window);
        figures.add(double(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    return figures;
}

// Gives the open page a plan of kLargePlan items and draws a frame every kFrameMs until
// the markers in view are all made, then a few more.
void loadLargePlan(QQuickWindow *window, MissionPlanningController *planner, const QGeoCoordinate &start)
{
    const QQuickItem *repeater = findItem(window->contentItem(), QStringLiteral("waypointMarkers"));
    const auto *markers = repeater ? repeater->property("model").value<QAbstractItemModel *>() : nullptr;
    if (!markers)
        qFatal("the map has no markers in view");
    const QList<Waypoint> plan = demo::survey(start, kLargePlan, kSpacing, kLoiterEvery);
    const double before = nimbrel::bench::residentMegabytes();
    Figures frames;
    QElapsedTimer wall;
    wall.start();
    double cpu = threadCpuMs();
    planner->replaceWaypoints(plan);
    QCoreApplication::processEvents();
    renderFrame(*window);
    frames.add(threadCpuMs() - cpu);
    int after = 0;
    double loadMs = 0;
    while (after < 10) {
        cpu = threadCpuMs();
        QTest::qWait(kFrameMs);
        renderFrame(*window);
        frames.add(threadCpuMs() - cpu);
        if (markers->property("building").toBool())
            continue;
        if (after++ == 0)
            loadMs = double(wall.nsecsElapsed()) / 1e6;
    }
    const double grown = nimbrel::bench::residentMegabytes() - before;
    std::printf("  %d items given to the open page: the map and the list stand after %.0f ms, %d markers in view\n",
                kLargePlan, loadMs, markers->rowCount());
    std::printf("  the GUI thread's longest frame meanwhile: %.1f ms (target < 100 ms), median %.1f ms over %zu;"
                " the first, which takes the plan: %.1f ms\n",
                frames.max(), frames.median(), frames.size(), frames.values().front());
    std::printf("  resident memory grew by %.1f MB (target < 50 MB)\n", grown);
}

} // namespace

int main(int argc, char *argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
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

    QQmlApplicationEngine engine;
    if (!MyApp(QStringLiteral("/home")).build(engine))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    window->resize(1920, 1080);
    QTest::qWait(500);
    nimbrel::Router::instance()->push(QStringLiteral("/mission_planning"));
    auto *planner = nimbrel::Registry::find<MissionPlanningController>();
    MapCameraController *camera = planner->mapController();
    if (!QTest::qWaitFor([camera] { return camera->camera().has_value(); }, 10000))
        qFatal("the planning map has no camera");
    QTest::qWait(500); // the page's transition

    const QGeoCoordinate start(39.9042, 116.4074);
    std::printf("mission_page: 1920 x 1080, software rendering\n");
    camera->moveTo(start, MissionPlanningController::locationZoom);
    settle(*window, 20000);
    loadLargePlan(window, planner, start);

    QElapsedTimer timer;
    timer.start();
    planner->replaceWaypoints(demo::survey(start, kItems, kSpacing, kLoiterEvery));
    QCoreApplication::processEvents();
    renderFrame(*window);
    const double shownMs = double(timer.nsecsElapsed()) / 1e6;
    const QGeoCoordinate middle = planner->waypoints().at(kItems / 2).position();

    std::printf("  %d items (%d loiters):\n", kItems, kItems / kLoiterEvery);
    std::printf("  the plan given to the open page and its first frame: %.1f ms\n", shownMs);
    pan(window, camera, middle, MissionPlanningController::locationZoom)
        .print("pan frame at zoom 16 (part of the plan in view)");
    pan(window, camera, middle, MissionPlanningController::locationZoom - 1)
        .print("pan frame at zoom 15 (the whole plan in view)");

    // Dragging the middle item about in small steps, as a pointer would.
    camera->moveTo(middle, MissionPlanningController::locationZoom);
    settle(*window, 20000);
    const QSet<QQuickItem *> before = delegates(window->contentItem());
    Figures updates;
    Figures drags;
    const int index = kItems / 2;
    planner->startDraggingWaypoint(index);
    for (int step = 0; step < 240; ++step) {
        const QPointF movement(step % 60 < 30 ? 3 : -3, step % 120 < 60 ? 2 : -2);
        timer.start();
        planner->updateDraggingWaypoint(movement, index);
        updates.add(double(timer.nsecsElapsed()) / 1e6);
        renderFrame(*window);
        drags.add(double(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    planner->endDraggingWaypoint();
    const QSet<QQuickItem *> after = delegates(window->contentItem());
    updates.print("marker-drag update (target < 4 ms)");
    drags.print("marker-drag update and its frame");
    std::printf("  delegates made anew while dragging: %lld of %lld\n", (long long)(after - before).size(),
                (long long)before.size());

    // The list from the top to the bottom and back, 12 px a frame.
    auto *list = findItem(window->contentItem(), QStringLiteral("waypointList"));
    Figures scrolls;
    const double end = list->property("contentHeight").toDouble() - list->height();
    for (const double step : {12.0, -12.0}) {
        for (double y = step > 0 ? 0 : end; step > 0 ? y <= end : y >= 0; y += step) {
            timer.start();
            list->setProperty("contentY", y);
            renderFrame(*window);
            scrolls.add(double(timer.nsecsElapsed()) / 1e6);
            QCoreApplication::processEvents();
        }
    }
    scrolls.print("list scroll frame (12 px a frame)");
    std::printf("(60 frames a second leave 16.7 ms a frame)\n");
    return 0;
}
