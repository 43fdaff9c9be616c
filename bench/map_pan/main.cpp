// Panning over cached tiles in the software scene graph at 1920 x 1080: the time of each
// frame (camera move, polish, sync and render), over tiles alone and with a 100 000-point
// track and two markers on top, at a whole and at a fractional zoom. Prints figures.
#include "figures.h"
#include "frame_timing.h"
#include "headless_start.h"
#include "loopback_tile_server.h"
#include "map_camera_controller.h"
#include "map_marker.h"
#include "map_polyline.h"
#include "map_tile_layer.h"
#include "slippy_map.h"
#include "tile_provider.h"
#include "track_model.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cstdio>

using nimbrel::bench::Figures;

namespace {

const QByteArray scene = R"(
import QtQuick
import Nimbrel.Core
SlippyMap {
    width: 1920; height: 1080
    minZoom: 1; maxZoom: 19
    MapTileLayer { objectName: "tiles" }
    MapLayer {
        MapPolyline { objectName: "track"; strokeWidth: 3; color: "#cc2196f3" }
    }
    MapLayer {
        MapMarker { objectName: "home"; width: 40; height: 40; Rectangle { anchors.fill: parent; radius: 20; color: "white"; border.color: "#2196f3"; border.width: 2 } }
        MapMarker { objectName: "aircraft"; width: 40; height: 40; Rectangle { anchors.centerIn: parent; width: 32; height: 32; rotation: 30; color: "#1e88e5" } }
    }
}
)";

// Over the 240 frames of one direction this moves the centre 240 × 8 = 1920 px, one full view
// width.
constexpr double panStep = 8; // px per frame: 480 px/s at 60 frames a second
// Each measured run pans this many frames east and then as many back west, so it ends where it
// began, 480 frames in all.
constexpr int panFrames = 240;

bool tilesPending(MapTileLayer *layer)
{
    return layer->pendingTiles() > 0;
}

} // namespace

int main(int argc, char *argv[])
{
    nimbrel::bench::startHeadless();
    QGuiApplication app(argc, argv);
    LoopbackTileServer server;
    if (!server.listen())
        return 1;

    QQuickView view;
    // Lets the scene's `import Nimbrel.Core` resolve from the module compiled into resources.
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.resize(1920, 1080);
    QQmlComponent component(view.engine());
    component.setData(scene, QUrl());
    // Null when the scene fails to build or its root is not a SlippyMap; the component's error
    // string is then printed.
    auto *map = qobject_cast<SlippyMap *>(component.create());
    if (!map) {
        std::printf("%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // Without a parent item in the view's tree the map would not be drawn into the frames rendered
    // below.
    map->setParentItem(view.contentItem());
    MapCameraController controller;
    map->setController(&controller);
    auto *tiles = map->findChild<MapTileLayer *>(QStringLiteral("tiles"));
    TileLayerOptions options;
    // Tiles come from the local server, so fetching them takes no outside network.
    options.urlTemplate = server.origin() + QStringLiteral("/{z}/{x}/{y}.png");
    options.provider = std::make_shared<TileProvider>();
    tiles->setOptions(options);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;

    const QGeoCoordinate start(39.9, 116.4);
    TrackModel track;
    // A fixed seed gives the same track on every run.
    QRandomGenerator random(5);
    QGeoCoordinate at = start;
    double bearing = 0;
    // A random walk of 2 m steps whose bearing drifts by up to 6 degrees each step, about 200 km
    // of track in all.
    for (int i = 0; i < 100000; ++i) {
        bearing += random.bounded(12.0) - 6.0;
        at = at.atDistanceAndAzimuth(2, bearing);
        track.append(at);
    }

    for (const double zoom : {15.0, 15.5}) {
        // Load every tile along the way first: the figures are for cached tiles.
        controller.moveTo(start, zoom);
        // Visits offsets of 0, 16, ..., 240 frames; at frame 240 the centre becomes screen x 960 +
        // 1920 = 2880, the furthest point the measured pan reaches.
        for (int frame = 0; frame <= panFrames; frame += 16) {
            const QPointF east(960 + frame * panStep, 540);
            controller.moveTo(controller.camera()->screenToGeo(east), zoom);
            renderFrame(view);
            if (!QTest::qWaitFor([&] { return !tilesPending(tiles); }, 10000))
                return 1;
            // Centres on the mirror point, 960 − frame × 8, which undoes the shift just made and
            // brings the camera back to the start.
            controller.moveTo(controller.camera()->screenToGeo(QPointF(960, 540) * 2 - east), zoom);
        }
        std::printf("zoom %.1f, %zu tiles cached:\n", zoom, tiles->cachedTiles());
        for (const bool withTrack : {false, true}) {
            auto *line = map->findChild<MapPolyline *>(QStringLiteral("track"));
            line->setTrack(withTrack ? &track : nullptr);
            for (const char *name : {"home", "aircraft"})
                map->findChild<MapMarker *>(QString::fromLatin1(name))
                    ->setCoordinate(withTrack ? (name[0] == 'h' ? start : track.at(track.count() - 1))
                                              : QGeoCoordinate());
            // Each run starts from the same place, so both runs pan over the tiles cached above.
            controller.moveTo(start, zoom);
            for (int i = 0; i < 60; ++i) { // let the track's tiles be painted
                QCoreApplication::processEvents();
                renderFrame(view);
            }
            Figures figures;
            for (int frame = 0; frame < 2 * panFrames; ++frame) {
                const double dx = frame < panFrames ? panStep : -panStep;
                QElapsedTimer timer;
                timer.start();
                // Centring on a point 8 px to one side of the view's centre moves the camera by
                // one step relative to where it is.
                controller.moveTo(controller.camera()->screenToGeo(QPointF(960 + dx, 540)), zoom);
                renderFrame(view);
                figures.add(timer.nsecsElapsed() / 1e6);
                // Left out of the timing, so only the camera move and the rendered frame are
                // counted.
                QCoreApplication::processEvents();
            }
            figures.print(withTrack ? "tiles, a 100 000-point track and two markers:" : "tiles alone:");
        }
    }
    // 1000 ms / 60 = 16.7 ms, the budget each printed frame time is set against.
    std::printf("(60 frames a second leave 16.7 ms a frame)\n");
    return 0;
}
