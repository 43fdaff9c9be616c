// A home track of 100 000 points: the cost of appending a point (to the track model alone,
// and with a line drawing it), and of drawing the line again after a pan and after a
// zoom, at 1920 x 1080. Prints figures; judges nothing.
#include "figures.h"
#include "map_camera_controller.h"
#include "map_layer.h"
#include "map_polyline.h"
#include "qml_plugins.h"
#include "slippy_map.h"
#include "track_model.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

using nimbrel::bench::Figures;

namespace {

constexpr int pointCount = 100000;

// A survey flight: 500 m legs 40 m apart joined by half turns, a point every 2 m with
// half a metre of GPS noise, and a loiter now and then.
std::vector<QGeoCoordinate> surveyTrack()
{
    std::vector<QGeoCoordinate> points;
    points.reserve(pointCount);
    QRandomGenerator random(11);
    QGeoCoordinate at(39.90, 116.40);
    double bearing = 0;
    int leg = 0;
    while (int(points.size()) < pointCount) {
        const bool loiter = leg % 25 == 24;
        const int steps = loiter ? 1200 : 250;
        for (int i = 0; i < steps && int(points.size()) < pointCount; ++i) {
            at = at.atDistanceAndAzimuth(2, bearing);
            points.push_back(at.atDistanceAndAzimuth(random.bounded(0.5), random.bounded(360.0)));
            if (loiter)
                bearing += 360.0 / 120; // a 76 m circle, ten times round
        }
        // The half turn onto the next leg, 40 m over.
        const double turn = leg % 2 == 0 ? 1 : -1;
        for (int i = 0; i < 31 && int(points.size()) < pointCount; ++i) {
            bearing += turn * 180.0 / 31;
            at = at.atDistanceAndAzimuth(2, bearing);
            points.push_back(at);
        }
        ++leg;
    }
    return points;
}

// The line with its polish step in reach, to time one drawing pass on its own.
class TimedPolyline : public MapPolyline
{
public:
    using MapPolyline::MapPolyline;
    double drawMs()
    {
        QElapsedTimer timer;
        timer.start();
        updatePolish();
        return timer.nsecsElapsed() / 1e6;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const std::vector<QGeoCoordinate> points = surveyTrack();

    {
        TrackModel track;
        QElapsedTimer timer;
        timer.start();
        for (const QGeoCoordinate &point : points)
            track.append(point);
        std::printf("track model alone: %d points appended in %.1f ms, %.0f ns per point, length %.1f km\n",
                    track.count(), timer.nsecsElapsed() / 1e6, double(timer.nsecsElapsed()) / track.count(),
                    track.lengthMetres() / 1000);
    }

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.resize(1920, 1080);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nimport Nimbrel.Core\n"
                      "SlippyMap { width: 1920; height: 1080; minZoom: 1; maxZoom: 20; MapLayer { objectName: \"lines\" } }",
                      QUrl());
    auto *map = qobject_cast<SlippyMap *>(component.create());
    if (!map)
        return 1;
    map->setParentItem(view.contentItem());
    MapCameraController controller;
    map->setController(&controller);
    auto *layer = map->findChild<MapLayer *>(QStringLiteral("lines"));
    auto *line = new TimedPolyline(layer);
    line->setColor(QColor(0xCC2196F3));
    line->setStrokeWidth(3);
    TrackModel track;
    line->setTrack(&track);
    view.show();
    QCoreApplication::processEvents();
    controller.moveTo(points.front(), 16);

    // Appending with the line following: the camera stays on the start, as the home page
    // leaves it until the aircraft leaves the view.
    Figures firstTenThousand, lastTenThousand;
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < pointCount; ++i) {
        QElapsedTimer timer;
        timer.start();
        track.append(points[std::size_t(i)]);
        const double ns = double(timer.nsecsElapsed());
        if (i < 10000)
            firstTenThousand.add(ns);
        else if (i >= pointCount - 10000)
            lastTenThousand.add(ns);
        if (i % 1000 == 999) // a frame now and then, as the display would draw
            line->drawMs();
    }
    std::printf("append with the line drawing it: %.0f ns per point overall; median %.0f ns over the first "
                "10 000, %.0f ns over the last 10 000\n",
                double(total.nsecsElapsed()) / pointCount, firstTenThousand.median(), lastTenThousand.median());

    std::printf("drawing the 100 000-point line again at 1920 x 1080, %d segments per frame at most:\n",
                MapRasterLayer::paintBudget());
    for (double zoom : {11.0, 13.0, 14.5, 16.0, 18.0, 19.0}) {
        // The middle of the track in view, coming from another zoom.
        Figures frames, pans;
        int framesToComplete = 0;
        double totalMs = 0;
        for (int repeat = 0; repeat < 5; ++repeat) {
            controller.moveTo(points[pointCount / 2], zoom + (repeat % 2 ? 0.25 : 0));
            int count = 0;
            do {
                const double ms = line->drawMs();
                frames.add(ms);
                totalMs += ms;
                ++count;
            } while (!line->isComplete() && count < 1000);
            framesToComplete = std::max(framesToComplete, count);
            const MapCamera camera = *controller.camera();
            controller.moveTo(camera.screenToGeo(QPointF(960 + 7, 540 + 4)), camera.zoom);
            pans.add(line->drawMs());
        }
        std::printf("  zoom %4.1f: %6zu points kept; a frame %.2f ms (median), %.2f ms (max); the whole view in "
                    "%d frames, %.1f ms; a pan frame %.3f ms\n",
                    zoom, line->drawnPoints(), frames.median(), frames.max(), framesToComplete, totalMs / 5,
                    pans.median());
    }
    return 0;
}
