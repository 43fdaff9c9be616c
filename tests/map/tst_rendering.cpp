#include "colour_match.h"
#include "loopback_tile_server.h"
#include "map_camera_controller.h"
#include "map_circle.h"
#include "map_marker.h"
#include "map_polyline.h"
#include "map_scene.h"
#include "test_suite.h"
#include "map_tile_layer.h"
#include "slippy_map.h"
#include "tile_provider.h"
#include "track_model.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

namespace {

// A 512 x 512 map with one tile layer, a line, a circle and a marker holding a 10 x 10
// red square. At zoom 3 and the world's centre, four tiles meet at the view's centre.
const QByteArray renderScene = R"(
import QtQuick
import Nimbrel.Core
Item {
    SlippyMap {
        objectName: "map"
        anchors.fill: parent
        minZoom: 0
        maxZoom: 19
        initialZoom: 3
        MapTileLayer { objectName: "tiles" }
        MapLayer {
            MapPolyline { objectName: "line"; strokeWidth: 4; color: "#00c000" }
            MapCircle { objectName: "circle"; color: "#ff0000"; borderColor: "#0000ff"; borderWidth: 2 }
        }
        MapLayer {
            MapMarker {
                objectName: "marker"
                width: 10; height: 10
                Rectangle { anchors.fill: parent; color: "#ff0000" }
            }
        }
    }
}
)";

// The two marker components of the system at the view's centre and just east of it.
const QByteArray markerScene = R"(
import QtQuick
import QtPositioning
import Nimbrel
import Nimbrel.Core
Item {
    SlippyMap {
        objectName: "map"
        anchors.fill: parent
        initialCenter: QtPositioning.coordinate(0, 0)
        initialZoom: 5
        MapLayer {
            AircraftMarker { objectName: "aircraft"; coordinate: QtPositioning.coordinate(0, 0) }
            CurrentPositionMarker { objectName: "home"; coordinate: QtPositioning.coordinate(-1.5, 3); color: "#2196f3" }
        }
    }
}
)";

using nimbrel::test::coloursMatch;

const QRgb background = 0xFFE0E0E0;

QString describe(QRgb colour)
{
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

#define QVERIFY_PIXEL(image, x, y, expected)                                                                   \
    QVERIFY2(coloursMatch((image).pixel(x, y), (expected)),                                                   \
             qPrintable(QStringLiteral("(%1, %2) is %3, not %4")                                              \
                            .arg(x).arg(y).arg(describe((image).pixel(x, y)), describe(expected))))

struct RenderFixture
{
    RenderFixture() : scene(renderScene, QSize(512, 512))
    {
        server.listen();
        // Plain tiles: one colour each, nothing drawn on them.
        server.setHandler([](const LoopbackTileServer::Request &request) {
            LoopbackTileServer::Answer answer = LoopbackTileServer::generatedTile(request);
            if (answer.status == 200) {
                const QList<QByteArray> parts = request.target.split('/');
                answer.body = LoopbackTileServer::tileImage(LoopbackTileServer::tileColor(
                    parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3).split('.').first().toInt()));
            }
            return answer;
        });
        scene.map()->setController(&controller);
        controller.moveTo(QGeoCoordinate(0, 0), 3);
    }
    void showTiles()
    {
        TileLayerOptions options;
        options.urlTemplate = server.origin() + QStringLiteral("/{z}/{x}/{y}.png");
        options.provider = std::make_shared<TileProvider>();
        tiles()->setOptions(options);
    }
    MapTileLayer *tiles() const { return scene.find<MapTileLayer>(QStringLiteral("tiles")); }
    // Draws what is pending: the second frame asked for comes after any already on its way.
    bool drawPending()
    {
        QSignalSpy drawn(&scene.view(), &QQuickWindow::frameSwapped);
        for (int frame = 0; frame < 2; ++frame) {
            scene.view().update();
            if (!drawn.wait(nimbrel::test::kStateWaitMs))
                return false;
        }
        return true;
    }
    QRgb tile(int z, int x, int y) const { return LoopbackTileServer::tileColor(z, x, y).rgb(); }
    QGeoCoordinate at(double x, double y) { return scene.map()->camera()->screenToGeo(QPointF(x, y)); }

    LoopbackTileServer server;
    MapScene scene;
    MapCameraController controller;
};

} // namespace

class TestRendering : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { MapRasterLayer::setPaintBudget(MapRasterLayer::defaultPaintBudget); }

    void tilesLandOnTheirPixels()
    {
        RenderFixture f;
        f.showTiles();
        QVERIFY(f.scene.waitForTiles());
        const QImage image = f.scene.grab();
        // Tiles 3 and 4 of zoom 3 meet at the view's centre, both ways.
        QVERIFY_PIXEL(image, 255, 255, f.tile(3, 3, 3));
        QVERIFY_PIXEL(image, 256, 255, f.tile(3, 4, 3));
        QVERIFY_PIXEL(image, 255, 256, f.tile(3, 3, 4));
        QVERIFY_PIXEL(image, 256, 256, f.tile(3, 4, 4));
        QVERIFY_PIXEL(image, 0, 0, f.tile(3, 3, 3));
        QVERIFY_PIXEL(image, 511, 511, f.tile(3, 4, 4));

        // Half a pixel off the grid is drawn to the nearest whole pixel.
        f.controller.moveTo(f.at(256.4, 256.4), 3);
        const QImage shifted = f.scene.grab();
        QVERIFY_PIXEL(shifted, 255, 255, f.tile(3, 3, 3));
        QVERIFY_PIXEL(shifted, 256, 256, f.tile(3, 4, 4));
    }

    void fractionalZoomLeavesNoSeams()
    {
        RenderFixture f;
        f.controller.moveTo(QGeoCoordinate(20, 30), 5.3);
        f.showTiles();
        QVERIFY(f.scene.waitForTiles());
        const QImage image = f.scene.grab();
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(!coloursMatch(image.pixel(x, y), background, 0),
                         qPrintable(QStringLiteral("gap at %1, %2").arg(x).arg(y)));
    }

    void theBackgroundShowsWhereNoTileIs()
    {
        RenderFixture f;
        f.server.setHandler([](const LoopbackTileServer::Request &) {
            return LoopbackTileServer::Answer{404, "text/plain", "none"};
        });
        f.showTiles();
        QVERIFY(f.scene.waitForTiles());
        const QImage image = f.scene.grab();
        QVERIFY_PIXEL(image, 10, 10, background);
        QVERIFY_PIXEL(image, 400, 300, background);
    }

    void theWorldEndsAtItsNorthEdge()
    {
        RenderFixture f;
        f.controller.moveTo(QGeoCoordinate(85, 0), 1); // the world is 512 px: its top edge is in view
        f.showTiles();
        QVERIFY(f.scene.waitForTiles());
        const QImage image = f.scene.grab();
        const double edge = f.scene.map()->camera()->worldToScreen({0.5, 0}).y();
        QVERIFY(edge > 10);
        QVERIFY_PIXEL(image, 256, int(edge) - 3, background);
        QVERIFY(!coloursMatch(image.pixel(256, int(edge) + 3), background, 0));
    }

    void parentsStandInUntilTheNewLevelArrives()
    {
        RenderFixture f;
        f.showTiles();
        QVERIFY(f.scene.waitForTiles());
        f.server.setHolding(true);
        f.controller.moveTo(QGeoCoordinate(0, 0), 4);
        const QImage waiting = f.scene.grab();
        // Zoom 4 tile (7, 7) is a quarter of zoom 3 tile (3, 3), drawn twice as large.
        QVERIFY_PIXEL(waiting, 100, 100, f.tile(3, 3, 3));
        QVERIFY_PIXEL(waiting, 400, 400, f.tile(3, 4, 4));
        f.server.setHolding(false);
        QVERIFY(f.scene.waitForTiles());
        const QImage arrived = f.scene.grab();
        QVERIFY_PIXEL(arrived, 100, 100, f.tile(4, 7, 7));
        QVERIFY_PIXEL(arrived, 400, 400, f.tile(4, 8, 8));
    }

    // Tiles drawn at another size are filtered once the view rests: a frame for that, and
    // none for a view whose tiles all stand at their own size, since a frame redraws the
    // whole window to show nothing new.
    void aRestingViewRedrawsOnlyForScaledTiles_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("redrawn");
        QTest::newRow("tiles at their own size") << 3.0 << false;
        QTest::newRow("tiles scaled") << 3.5 << true;
    }

    void aRestingViewRedrawsOnlyForScaledTiles()
    {
        QFETCH(double, zoom);
        QFETCH(bool, redrawn);
        RenderFixture f;
        f.showTiles();
        QVERIFY(f.scene.waitForTiles());
        f.controller.moveTo(QGeoCoordinate(1, 1), zoom);
        f.scene.grab();
        QTRY_COMPARE(f.tiles()->loadingTiles(), 0);
        // Everything the move changed is drawn before the view rests.
        QVERIFY(f.drawPending());

        QSignalSpy frames(&f.scene.view(), &QQuickWindow::frameSwapped);
        f.scene.clock().advance(MapTileLayer::restMs);
        if (redrawn)
            QVERIFY(frames.wait(nimbrel::test::kStateWaitMs));
        else
            QVERIFY(!frames.wait(200) && frames.isEmpty());
    }

    // The ring of tiles around the view is fetched ahead, and its tiles arrive without a
    // frame: nothing they bring shows.
    void tilesBeyondTheViewArriveWithoutAFrame()
    {
        RenderFixture f;
        f.showTiles();
        MapTileLayer *tiles = f.tiles();
        QVERIFY(f.scene.waitForTiles());
        QTRY_COMPARE(tiles->loadingTiles(), 0);
        f.server.setHolding(true);
        // One tile east: the column now in view came with the ring, a new column is asked for.
        f.controller.moveTo(f.at(512, 256), 3);
        f.scene.grab();
        f.scene.clock().advance(MapTileLayer::restMs);
        QVERIFY(f.drawPending());
        QCOMPARE(tiles->loadingTiles(), 4u);

        QSignalSpy frames(&f.scene.view(), &QQuickWindow::frameSwapped);
        const std::size_t cached = tiles->cachedTiles();
        f.server.setHolding(false);
        QTRY_COMPARE(tiles->loadingTiles(), 0u);
        QCOMPARE(tiles->cachedTiles(), cached + 4);
        frames.wait(200);
        QCOMPARE(frames.count(), 0);
    }

    void childrenStandInWhenZoomingOut()
    {
        RenderFixture f;
        f.controller.moveTo(QGeoCoordinate(0, 0), 4);
        f.showTiles();
        QVERIFY(f.scene.waitForTiles());
        f.server.setHolding(true);
        f.controller.moveTo(QGeoCoordinate(0, 0), 3);
        const QImage waiting = f.scene.grab();
        // Tile (3, 3) of zoom 3 ends at the centre; its child (7, 7) fills its lower right quarter.
        QVERIFY_PIXEL(waiting, 200, 200, f.tile(4, 7, 7));
        QVERIFY_PIXEL(waiting, 300, 300, f.tile(4, 8, 8));
        f.server.setHolding(false);
    }

    void markersSitCentredOnTheirPoint()
    {
        RenderFixture f;
        auto *marker = f.scene.find<MapMarker>(QStringLiteral("marker"));
        marker->setCoordinate(f.at(137, 211));
        const QImage image = f.scene.grab();
        const QRgb red = qRgb(255, 0, 0);
        QVERIFY_PIXEL(image, 132, 206, red);
        QVERIFY_PIXEL(image, 141, 215, red);
        QVERIFY_PIXEL(image, 131, 211, background);
        QVERIFY_PIXEL(image, 142, 211, background);
        QVERIFY_PIXEL(image, 137, 205, background);
        QVERIFY_PIXEL(image, 137, 216, background);
        f.controller.moveTo(f.at(256 + 50, 256 - 20), 3); // the camera moves; the marker follows
        const QImage moved = f.scene.grab();
        QVERIFY_PIXEL(moved, 82, 226, red);
        QVERIFY_PIXEL(moved, 91, 235, red);
        QVERIFY_PIXEL(moved, 92, 231, background);
    }

    void linesLieOnTheirPixels()
    {
        RenderFixture f;
        auto *line = f.scene.find<MapPolyline>(QStringLiteral("line"));
        line->setCoordinates({f.at(50, 100), f.at(450, 100)});
        const QImage image = f.scene.grab();
        const QRgb green = qRgb(0, 0xc0, 0);
        for (int x : {60, 200, 440}) {
            for (int y = 98; y <= 101; ++y)
                QVERIFY_PIXEL(image, x, y, green); // 4 px wide, centred on y = 100
            QVERIFY_PIXEL(image, x, 96, background);
            QVERIFY_PIXEL(image, x, 103, background);
        }
        QVERIFY_PIXEL(image, 49, 100, green); // a round cap
        QVERIFY_PIXEL(image, 46, 100, background);
        QVERIFY_PIXEL(image, 455, 100, background);
    }

    void translucentLinesDoNotDarkenWhereTheyCross()
    {
        RenderFixture f;
        auto *line = f.scene.find<MapPolyline>(QStringLiteral("line"));
        line->setColor(QColor(0, 0, 255, 128));
        // An X drawn in one go, and a sharp turn back over itself.
        line->setCoordinates({f.at(100, 100), f.at(300, 300), f.at(300, 100), f.at(100, 300), f.at(200, 320)});
        const QImage image = f.scene.grab();
        const QRgb along = image.pixel(150, 150);
        QVERIFY(!coloursMatch(along, background, 10));
        QVERIFY_PIXEL(image, 200, 200, along); // where the two strokes cross
        QVERIFY_PIXEL(image, 300, 300, along); // a corner
    }

    void growingTracksExtendInPlace()
    {
        RenderFixture f;
        TrackModel track;
        auto *line = f.scene.find<MapPolyline>(QStringLiteral("line"));
        line->setTrack(&track);
        track.append(f.at(100, 400));
        track.append(f.at(200, 400));
        const QImage first = f.scene.grab();
        const QRgb green = qRgb(0, 0xc0, 0);
        QVERIFY_PIXEL(first, 150, 400, green);
        QVERIFY_PIXEL(first, 200, 350, background);
        track.append(f.at(200, 300));
        const QImage grown = f.scene.grab();
        QVERIFY_PIXEL(grown, 150, 400, green);
        QVERIFY_PIXEL(grown, 200, 350, green);
        track.append(f.at(500, 20)); // far beyond the painted part: painted again
        const QImage far = f.scene.grab();
        QVERIFY_PIXEL(far, 350, 160, green);
        track.clear();
        QVERIFY_PIXEL(f.scene.grab(), 150, 400, background);
    }

    // A part that comes in one piece across a tile's edge is painted on every tile it
    // crosses, not only on the tile of its last point.
    void aGrowingTrackCrossesTileEdges()
    {
        RenderFixture f;
        TrackModel track;
        auto *line = f.scene.find<MapPolyline>(QStringLiteral("line"));
        line->setTrack(&track);
        track.append(f.at(100, 300));
        track.append(f.at(200, 300));
        f.scene.grab();
        track.append(f.at(450, 300)); // across the tiles' edge at x = 256
        const QImage image = f.scene.grab();
        const QRgb green = qRgb(0, 0xc0, 0);
        for (int x : {150, 230, 250, 262, 300, 440})
            QVERIFY_PIXEL(image, x, 300, green);
    }

    void linesFollowPansAndZooms()
    {
        RenderFixture f;
        auto *line = f.scene.find<MapPolyline>(QStringLiteral("line"));
        const QGeoCoordinate from = f.at(100, 256), to = f.at(400, 256);
        line->setCoordinates({from, to});
        f.scene.grab();
        const QRgb green = qRgb(0, 0xc0, 0);
        f.controller.moveTo(f.at(256, 256 + 100), 3); // the line goes 100 px up
        QVERIFY_PIXEL(f.scene.grab(), 250, 156, green);
        f.controller.moveTo(f.at(256, 256 + 600), 3); // past the painted margin
        QVERIFY_PIXEL(f.scene.grab(), 250, 256, background);
        f.controller.moveTo(QGeoCoordinate(0, 0), 4); // twice the size about the centre
        const QImage zoomed = f.scene.grab();
        const QPointF start = f.scene.map()->camera()->geoToScreen(from);
        QVERIFY(std::abs(start.x() - (256 - 2 * 156)) < 1e-6);
        QVERIFY_PIXEL(zoomed, 10, int(std::round(start.y())), green);
        QVERIFY_PIXEL(zoomed, 10, int(std::round(start.y())) + 4, background);
    }

    // A move draws one frame, and the ring of tiles around the view, painted in the turns
    // after it (a tile a turn here), none: nothing of it shows until the view reaches it.
    void aMoveDrawsOneFrame_data()
    {
        QTest::addColumn<int>("budget");
        QTest::newRow("the ring painted with the view") << MapRasterLayer::defaultPaintBudget;
        QTest::newRow("the ring painted a tile a turn") << 1;
    }

    void aMoveDrawsOneFrame()
    {
        QFETCH(int, budget);
        RenderFixture f;
        auto *line = f.scene.find<MapPolyline>(QStringLiteral("line"));
        // A box over the view, the ring around it and the columns east of it: every tile of
        // them has content.
        line->setCoordinates({f.at(-300, -300), f.at(1400, 812)});
        f.scene.grab();
        QVERIFY(f.drawPending());

        MapRasterLayer::setPaintBudget(budget);
        QSignalSpy frames(&f.scene.view(), &QQuickWindow::frameSwapped);
        f.controller.moveTo(f.at(512, 256), 3); // one tile east: a new column of the ring
        QVERIFY(frames.wait(nimbrel::test::kStateWaitMs));
        QTest::qWait(300);
        QCOMPARE(frames.count(), 1);

        // The ring was painted meanwhile: the column that comes into view is there at once.
        MapRasterLayer::setPaintBudget(1);
        f.controller.moveTo(f.at(512, 256), 3);
        f.scene.grab();
        QVERIFY(line->isComplete());
    }

    void theLastLevelStandsInWhileTheNextIsPainted()
    {
        RenderFixture f;
        MapRasterLayer::setPaintBudget(1); // one tile a frame
        auto *line = f.scene.find<MapPolyline>(QStringLiteral("line"));
        line->setCoordinates({f.at(10, 256), f.at(500, 256)});
        f.scene.grab();
        QVERIFY(!line->isComplete());
        QTRY_VERIFY(f.scene.grab().isNull() || line->isComplete());
        const QRgb green = qRgb(0, 0xc0, 0);
        QVERIFY_PIXEL(f.scene.grab(), 300, 257, green);
        QVERIFY_PIXEL(f.scene.grab(), 300, 259, background);

        f.controller.moveTo(QGeoCoordinate(0, 0), 4);
        const QImage standIn = f.scene.grab();
        QVERIFY(!line->isComplete());
        const QRgb widened = standIn.pixel(300, 259); // the old tiles, twice as large
        QVERIFY2(qGreen(widened) - qRed(widened) > 100, qPrintable(describe(widened)));
        QTRY_VERIFY(f.scene.grab().isNull() || line->isComplete());
        const QImage painted = f.scene.grab();
        QVERIFY_PIXEL(painted, 300, 257, green);
        QVERIFY_PIXEL(painted, 300, 259, background); // 4 px again
    }

    void theAircraftTurnsClockwiseByItsHeading()
    {
        MapScene scene(markerScene, QSize(200, 200));
        auto *aircraft = scene.find<MapMarker>(QStringLiteral("aircraft"));
        QCOMPARE(aircraft->size(), QSizeF(40, 40));
        QCOMPARE(aircraft->position(), QPointF(80, 80));
        const QImage upright = scene.grab().copy(80, 80, 40, 40);
        aircraft->setProperty("heading", 90);
        const QImage turned = scene.grab().copy(80, 80, 40, 40);
        // The upright picture turned a quarter clockwise is the turned one, up to smoothing.
        const QImage expected = upright.transformed(QTransform().rotate(90));
        QCOMPARE(expected.size(), turned.size());
        double difference = 0;
        int differing = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const QRgb a = expected.pixel(x, y), b = turned.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                differing += upright.pixel(x, y) != turned.pixel(x, y) ? 1 : 0;
            }
        }
        QVERIFY(differing > 100); // it did turn
        QVERIFY2(difference / (40 * 40 * 3) < 6, qPrintable(QString::number(difference / (40 * 40 * 3))));

        // The ground station: white inside a border of its colour.
        auto *home = scene.find<MapMarker>(QStringLiteral("home"));
        const QImage image = scene.grab();
        const QPoint corner = home->position().toPoint();
        QVERIFY_PIXEL(image, corner.x() + 6, corner.y() + 20, qRgb(255, 255, 255));
        QVERIFY(coloursMatch(image.pixel(corner.x() + 1, corner.y() + 20), qRgb(0x21, 0x96, 0xf3), 40));
    }

    void circlesMeasureTheirRadiusOnTheGround_data()
    {
        QTest::addColumn<double>("sign");
        QTest::newRow("clockwise") << 1.0;
        QTest::newRow("counter-clockwise (negative radius)") << -1.0;
    }
    void circlesMeasureTheirRadiusOnTheGround()
    {
        QFETCH(double, sign);
        RenderFixture f;
        f.controller.moveTo(QGeoCoordinate(40, 116), 15);
        auto *circle = f.scene.find<MapCircle>(QStringLiteral("circle"));
        circle->setCenter(QGeoCoordinate(40, 116));
        // 60 px of radius at zoom 15 and latitude 40.
        circle->setRadius(sign * 60 * nimbrel::map::metresPerPixel(40, 15));
        QVERIFY(std::abs(circle->pixelRadius(15) - 60) < 1e-9);
        const QImage image = f.scene.grab();
        const QRgb red = qRgb(255, 0, 0);
        const auto border = [](QRgb pixel) { return qBlue(pixel) > 200 && qRed(pixel) < 60 && qGreen(pixel) < 60; };
        QVERIFY_PIXEL(image, 256, 256, red);
        QVERIFY_PIXEL(image, 256 + 55, 256, red);
        QVERIFY(border(image.pixel(256 + 60, 256))); // the 2 px border on the edge
        QVERIFY(border(image.pixel(256, 256 - 61)));
        QVERIFY_PIXEL(image, 256 + 64, 256, background);
        f.controller.moveTo(QGeoCoordinate(40, 116), 16); // twice the pixels at the next zoom
        QVERIFY_PIXEL(f.scene.grab(), 256 + 115, 256, red);
    }

    void aCircleOfNoRadiusDrawsNothing()
    {
        RenderFixture f;
        auto *circle = f.scene.find<MapCircle>(QStringLiteral("circle"));
        circle->setCenter(f.at(256, 256));
        circle->setRadius(0);
        const QImage image = f.scene.grab();
        QVERIFY_PIXEL(image, 256, 256, background);
    }
};

NIMBREL_TEST_CLASS(TestRendering)
#include "tst_rendering.moc"
