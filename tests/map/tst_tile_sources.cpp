/*
 * Checks how each map source becomes tile layer options and then HTTP tile requests. MapUtil
 * builds TileLayerOptions for a source and reads hosts, key and locale when it builds them, so
 * tests set environment variables and the locale first. TileFixture points those variables at a
 * LoopbackTileServer and loads a 256 x 256 scene with two MapTileLayer items and a camera
 * controller. Tests then move the camera, hand options to the layers through show(), and inspect
 * the targets and headers the server recorded. Retry and rest timing is driven by advancing the
 * scene clock and calling grab() so the layers recompute the tiles they need.
 */
#include "loopback_tile_server.h"
#include "map_camera_controller.h"
#include "map_scene.h"
#include "test_suite.h"
#include "map_tile_layer.h"
#include "map_util.h"
#include "slippy_map.h"
#include "tile_provider.h"
#include "translator.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Sent as the Tianditu key and expected back unchanged in the `tk=` parameter of every Tianditu
// template and request.
constexpr char key[] = "5d1e0b7c3f9a2e6d4c8b0a1f7e3d9c2b";

// One tile's view (256 x 256), so that the tiles asked for are the centre and its ring.
const QByteArray tileScene = R"(
import QtQuick
import Nimbrel.Core
Item {
    SlippyMap {
        objectName: "map"
        anchors.fill: parent
        minZoom: 0
        maxZoom: 20
        MapTileLayer { objectName: "first" }
        MapTileLayer { objectName: "second" }
    }
}
)";

// The camera on the middle of tile (x, y) at zoom z.
QGeoCoordinate tileCentre(int z, int x, int y)
{
    // unproject takes map coordinates normalised to [0, 1), where tile x at zoom z spans x/2^z to
    // (x+1)/2^z, so the extra 0.5 lands in the middle: z 4, x 5, y 6 gives (5.5/16, 6.5/16) =
    // (0.34375, 0.40625).
    return nimbrel::map::unproject({(x + 0.5) / (1 << z), (y + 0.5) / (1 << z)});
}

// Members are built in declaration order, so the server exists before the scene. The constructor
// then points every source at the server and binds the camera controller to the map.
struct TileFixture
{
    // The host values are built after listen() so they carry the server's origin. Each source gets
    // its own path prefix so its requests can be told apart: Tianditu keeps `{s}` in the path, so
    // the subdomain shows up as "/t3/", Google uses "/google", and OpenTopoMap uses the bare
    // origin, giving targets such as "/4/5/6.png".
    TileFixture() : scene(tileScene, QSize(256, 256))
    {
        server.listen();
        qputenv("NIMBREL_TIANDITU_HOST", (server.origin() + QStringLiteral("/t{s}")).toUtf8());
        qputenv("NIMBREL_TIANDITU_KEY", key);
        qputenv("NIMBREL_GOOGLE_TILE_HOST", (server.origin() + QStringLiteral("/google")).toUtf8());
        qputenv("NIMBREL_GOOGLE_TILE_MIRROR", (server.origin() + QStringLiteral("/mirror")).toUtf8());
        qputenv("NIMBREL_OPENTOPOMAP_HOST", server.origin().toUtf8());
        qputenv("NIMBREL_MAKER_SITE", "https://maker.example/");
        scene.map()->setController(&controller);
    }
    // Clears all six overrides so later tests, such as the compiled-defaults check, see only the
    // built-in hosts.
    ~TileFixture()
    {
        for (const char *name : {"NIMBREL_TIANDITU_HOST", "NIMBREL_TIANDITU_KEY", "NIMBREL_GOOGLE_TILE_HOST",
                                 "NIMBREL_GOOGLE_TILE_MIRROR", "NIMBREL_OPENTOPOMAP_HOST", "NIMBREL_MAKER_SITE"})
            qunsetenv(name);
    }
    // Looks up a layer by the objectName given in tileScene, which is "first" or "second".
    MapTileLayer *layer(const char *name) { return scene.find<MapTileLayer>(QString::fromLatin1(name)); }
    // Gives each layer its options with a provider of `perHost` requests at once.
    void show(const QList<TileLayerOptions> &options, int perHost)
    {
        // Option i goes to the layer named names[i], so the first option fills the lower layer of
        // tileScene.
        const char *names[] = {"first", "second"};
        for (qsizetype i = 0; i < options.size(); ++i) {
            TileLayerOptions layerOptions = options.at(i);
            // Each layer gets a fresh provider, which replaces whatever MapUtil set (possibly
            // none), so the per-host limit counts only that layer's requests.
            layerOptions.provider = std::make_shared<TileProvider>();
            layerOptions.provider->setMaxRequestsPerHost(perHost);
            layer(names[i])->setOptions(layerOptions);
        }
    }
    // Keeps server order, so first() is the earliest matching request.
    QList<LoopbackTileServer::Request> requestsWith(const QByteArray &part) const
    {
        QList<LoopbackTileServer::Request> found;
        for (const auto &request : server.requests())
            if (request.target.contains(part))
                found.append(request);
        return found;
    }

    LoopbackTileServer server;
    MapScene scene;
    MapCameraController controller;
};

} // namespace

// Test functions share process-wide environment variables and the translator locale. Each one
// restores what it changes, and cleanup resets the locale.
class TestTileSources : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, so a locale set by one test, which decides whether Google
    // uses the mirror, can't leak into the next.
    void cleanup() { nimbrel::Translator::instance().clearLocale(); }

    // In each row the vector flag picks the Tianditu vec/cva pair over img/cia, and Google's
    // lyrs=m over lyrs=y. OpenTopoMap has a single layer either way. Tianditu yields a base layer
    // and a label layer, in that order.
    void layersOfEachSource_data()
    {
        QTest::addColumn<MapSource>("source");
        QTest::addColumn<bool>("vector");
        QTest::addColumn<QStringList>("templates");
        QTest::addColumn<int>("minZoom");
        QTest::addColumn<int>("maxZoom");
        // The host here ends in a slash while TileFixture's does not, yet both give a single slash
        // before "img_w", so the builder joins host and path either way.
        const QString tianditu = QStringLiteral(
            "https://t{s}.example/%1_w/wmts?SERVICE=WMTS&REQUEST=GetTile&VERSION=1.0.0&LAYER=%1&STYLE=default"
            "&TILEMATRIXSET=w&FORMAT=tiles&TILEMATRIX={z}&TILEROW={y}&TILECOL={x}&tk=") + QLatin1String(key);
        QTest::newRow("tianditu imagery") << MapSource::tianditu << false
                                          << QStringList{tianditu.arg("img"), tianditu.arg("cia")} << 1 << 18;
        QTest::newRow("tianditu vector") << MapSource::tianditu << true
                                         << QStringList{tianditu.arg("vec"), tianditu.arg("cva")} << 1 << 18;
        QTest::newRow("google satellite") << MapSource::google << false
                                          << QStringList{"https://google.example/vt/lyrs=y&x={x}&y={y}&z={z}"} << 3 << 20;
        QTest::newRow("google road") << MapSource::google << true
                                     << QStringList{"https://google.example/vt/lyrs=m&x={x}&y={y}&z={z}"} << 3 << 20;
        QTest::newRow("opentopomap") << MapSource::opentopomap << false
                                     << QStringList{"https://otm.example/{z}/{x}/{y}.png"} << 1 << 15;
        QTest::newRow("opentopomap ignores the flag") << MapSource::opentopomap << true
                                                      << QStringList{"https://otm.example/{z}/{x}/{y}.png"} << 1 << 15;
    }
    // Besides the templates, every layer must share the source's zoom range with
    // minZoomForSource/maxZoomForSource, so map limits and layers agree. Every layer also has a
    // native zoom of 19, and only Tianditu carries its eight subdomains.
    void layersOfEachSource()
    {
        QFETCH(MapSource, source);
        QFETCH(bool, vector);
        QFETCH(QStringList, templates);
        QFETCH(int, minZoom);
        QFETCH(int, maxZoom);
        qputenv("NIMBREL_TIANDITU_HOST", "https://t{s}.example/");
        qputenv("NIMBREL_TIANDITU_KEY", key);
        qputenv("NIMBREL_GOOGLE_TILE_HOST", "https://google.example");
        qputenv("NIMBREL_OPENTOPOMAP_HOST", "https://otm.example");
        // en_US keeps Google on its main host rather than the mirror.
        nimbrel::Translator::instance().setLocale(QLocale(QStringLiteral("en_US")));
        const QList<TileLayerOptions> layers = MapUtil::buildMapLayersForSource(source, vector);
        QCOMPARE(layers.size(), templates.size());
        for (qsizetype i = 0; i < layers.size(); ++i) {
            QCOMPARE(layers.at(i).urlTemplate, templates.at(i));
            QCOMPARE(layers.at(i).minZoom, minZoom);
            QCOMPARE(layers.at(i).maxZoom, maxZoom);
            QCOMPARE(layers.at(i).maxNativeZoom, 19);
            QCOMPARE(layers.at(i).subdomains.size(), source == MapSource::tianditu ? 8 : 0);
        }
        QCOMPARE(MapUtil::minZoomForSource(source), minZoom);
        QCOMPARE(MapUtil::maxZoomForSource(source), maxZoom);
        for (const char *name : {"NIMBREL_TIANDITU_HOST", "NIMBREL_TIANDITU_KEY", "NIMBREL_GOOGLE_TILE_HOST",
                                 "NIMBREL_OPENTOPOMAP_HOST"})
            qunsetenv(name);
    }

    // Relies on no NIMBREL_* override being set; earlier tests unset theirs. Without a key, the
    // Tianditu template ends in the placeholder rather than an empty `tk=`.
    void compiledDefaultsNameThePublicHosts()
    {
        const TileLayerOptions imagery = MapUtil::createImageTileLayer();
        QVERIFY(imagery.urlTemplate.startsWith(QLatin1String("https://t{s}.tianditu.gov.cn/img_w/wmts?")));
        QVERIFY(imagery.urlTemplate.endsWith(QLatin1String("&tk=TIANDITU_KEY_NOT_CONFIGURED")));
        QVERIFY(MapUtil::createOpenTopoMapTileLayer().urlTemplate.startsWith(
            QLatin1String("https://tile.opentopomap.org/")));
        QVERIFY(MapUtil::createGoogleSatelliteTileLayer().urlTemplate.startsWith(QLatin1String("https://")));
    }

    // The same environment gives a different host depending only on the locale at creation time:
    // zh_CN picks the mirror, en_US the main host.
    void chineseInterfaceUsesTheGoogleMirror()
    {
        qputenv("NIMBREL_GOOGLE_TILE_HOST", "https://google.example");
        qputenv("NIMBREL_GOOGLE_TILE_MIRROR", "https://mirror.example");
        nimbrel::Translator::instance().setLocale(QLocale(QStringLiteral("zh_CN")));
        QVERIFY(MapUtil::createGoogleVectorTileLayer().urlTemplate.startsWith(QLatin1String("https://mirror.example/")));
        nimbrel::Translator::instance().setLocale(QLocale(QStringLiteral("en_US")));
        QVERIFY(MapUtil::createGoogleVectorTileLayer().urlTemplate.startsWith(QLatin1String("https://google.example/")));
        qunsetenv("NIMBREL_GOOGLE_TILE_HOST");
        qunsetenv("NIMBREL_GOOGLE_TILE_MIRROR");
    }

    void withoutTheCacheLayersFetchPlainly()
    {
        // QTest fails the function if this info message is not emitted, so the test checks both
        // that a null cache store is logged and that the options then carry no provider.
        QTest::ignoreMessage(QtInfoMsg, "_cacheStore == null=true");
        QVERIFY(!MapUtil::createOpenTopoMapTileLayer().provider);
    }

    // Builds the layers from QML exactly as the app would. The map's zoom limits come from the
    // same MapUtil functions, so for Tianditu they are 1 and 18.
    void qmlStacksTheLayersOfASource()
    {
        qputenv("NIMBREL_TIANDITU_HOST", "https://t{s}.example");
        MapScene scene(R"(
import QtQuick
import Nimbrel.Core
Item {
    SlippyMap {
        objectName: "map"
        anchors.fill: parent
        minZoom: MapUtil.minZoomForSource(AppEnums.MapSource.tianditu)
        maxZoom: MapUtil.maxZoomForSource(AppEnums.MapSource.tianditu)
        Repeater {
            model: MapUtil.tileLayers(AppEnums.MapSource.tianditu, false)
            MapTileLayer { required property var modelData; options: modelData }
        }
    }
}
)");
        QCOMPARE(scene.map()->minZoom(), 1.0);
        QCOMPARE(scene.map()->maxZoom(), 18.0);
        QList<MapTileLayer *> layers;
        // childItems() also holds the Repeater, so only MapTileLayer children are kept, in
        // stacking order.
        for (QQuickItem *child : scene.map()->childItems())
            if (auto *layer = qobject_cast<MapTileLayer *>(child))
                layers.append(layer);
        QCOMPARE(layers.size(), 2);
        // Imagery below labels: the child order is the drawing order.
        QVERIFY(layers.at(0)->options().urlTemplate.contains(QLatin1String("LAYER=img")));
        QVERIFY(layers.at(1)->options().urlTemplate.contains(QLatin1String("LAYER=cia")));
        qunsetenv("NIMBREL_TIANDITU_HOST");
    }

    // At zoom 4 in a 256 x 256 view, each layer asks for the centre tile and its eight neighbours,
    // 9 per layer and 18 in all.
    void tiandituAsksTheSubdomainOfEachTile()
    {
        TileFixture f;
        f.controller.moveTo(tileCentre(4, 5, 6), 4);
        f.show(MapUtil::buildMapLayersForSource(MapSource::tianditu, false), 1);
        QTRY_COMPARE(f.server.requestCount(), 18); // the tile and its ring, for each layer
        const auto imagery = f.requestsWith("LAYER=img");
        const auto labels = f.requestsWith("LAYER=cia");
        QCOMPARE(imagery.size(), 9);
        QCOMPARE(labels.size(), 9);
        // Centre first; column 5, row 6 from subdomain (5 + 6) mod 8 = 3; the key verbatim.
        QCOMPARE(imagery.first().target,
                 QByteArray("/t3/img_w/wmts?SERVICE=WMTS&REQUEST=GetTile&VERSION=1.0.0&LAYER=img&STYLE=default"
                            "&TILEMATRIXSET=w&FORMAT=tiles&TILEMATRIX=4&TILEROW=6&TILECOL=5&tk=") + key);
        QCOMPARE(labels.first().target,
                 QByteArray("/t3/cia_w/wmts?SERVICE=WMTS&REQUEST=GetTile&VERSION=1.0.0&LAYER=cia&STYLE=default"
                            "&TILEMATRIXSET=w&FORMAT=tiles&TILEMATRIX=4&TILEROW=6&TILECOL=5&tk=") + key);
        // The second request is an edge neighbour, which differs by one in a single coordinate, so
        // (x + y) mod 8 is 2 or 4: (4,6) and (5,5) give 2, while (6,6) and (5,7) give 12 and 12,
        // both 4 mod 8.
        QVERIFY(imagery.at(1).target.startsWith("/t2/") || imagery.at(1).target.startsWith("/t4/"));
        // Tianditu requests carry the app's own user agent and no referer.
        QCOMPARE(imagery.first().headers.value("user-agent"), QByteArray("NimbrelSlippyMap/1.0 (com.tarvek.nimbrel)"));
        QVERIFY(!imagery.first().headers.contains("referer"));
    }

    // The whole Google template is path, so the target is the "/google" prefix plus
    // "/vt/lyrs=y&x=5&y=6&z=4", with no query string split off.
    void googleAsksWithoutAQuestionMark()
    {
        TileFixture f;
        f.controller.moveTo(tileCentre(4, 5, 6), 4);
        f.show(MapUtil::buildMapLayersForSource(MapSource::google, false), 1);
        QTRY_COMPARE(f.server.requestCount(), 9);
        QCOMPARE(f.server.requests().first().target, QByteArray("/google/vt/lyrs=y&x=5&y=6&z=4"));
        QCOMPARE(f.server.requests().first().headers.value("user-agent"),
                 QByteArray("NimbrelSlippyMap/1.0 (com.tarvek.nimbrel)"));
    }

    // OpenTopoMap gets a user agent of its own and a referer taken from NIMBREL_MAKER_SITE.
    void openTopoMapSendsItsOwnHeaders()
    {
        TileFixture f;
        f.controller.moveTo(tileCentre(4, 5, 6), 4);
        f.show(MapUtil::buildMapLayersForSource(MapSource::opentopomap, false), 1);
        QTRY_COMPARE(f.server.requestCount(), 9);
        const auto &requests = f.server.requests();
        QCOMPARE(requests.first().target, QByteArray("/4/5/6.png"));
        QCOMPARE(requests.first().headers.value("user-agent"), QByteArray("Orvalith/1.0"));
        QCOMPARE(requests.first().headers.value("referer"), QByteArray("https://maker.example/"));
        // The corners of the ring come last.
        for (qsizetype i = 5; i < 9; ++i) {
            // "/4/5/6.png" splits into "", "4", "5", "6.png", so parts 2 and 3 are column and row.
            // A corner differs from the centre in both, while edge tiles share one of them.
            const QList<QByteArray> parts = requests.at(i).target.split('/');
            QVERIFY(parts.at(2) != "5" && parts.at(3) != "6.png");
        }
    }

    // A holding server keeps every request open, so the count stops at the per-host limit. The
    // extra 50 ms shows no request slips past it, and after release all 9 tiles arrive.
    void requestsPerHostAreBounded()
    {
        TileFixture f;
        f.server.setHolding(true);
        f.controller.moveTo(tileCentre(4, 5, 6), 4);
        f.show({MapUtil::createOpenTopoMapTileLayer()}, TileProvider::defaultMaxRequestsPerHost);
        QTRY_COMPARE(f.server.requestCount(), TileProvider::defaultMaxRequestsPerHost);
        QTest::qWait(50);
        QCOMPARE(f.server.requestCount(), TileProvider::defaultMaxRequestsPerHost);
        f.server.setHolding(false);
        QVERIFY(f.scene.waitForTiles());
        QTRY_COMPARE(f.server.requestCount(), 9);
    }

    // Two requests are held open at zoom 4. The jump to zoom 10 makes both obsolete, so both are
    // aborted and their two slots go to the new view, centre tile first. grab() forces the frame
    // in which the layer works out its new tiles.
    void tilesNoLongerNeededAreAborted()
    {
        TileFixture f;
        f.server.setHolding(true);
        f.controller.moveTo(tileCentre(4, 5, 6), 4);
        f.show({MapUtil::createOpenTopoMapTileLayer()}, 2);
        QTRY_COMPARE(f.server.requestCount(), 2);
        f.controller.moveTo(tileCentre(10, 300, 400), 10); // somewhere else entirely
        f.scene.grab();
        QTRY_COMPARE(f.server.abandonedCount(), 2);
        QTRY_COMPARE(f.server.requestCount(), 4);
        QVERIFY(f.server.requests().at(2).target.startsWith("/10/300/400"));
        f.server.setHolding(false);
        QVERIFY(f.scene.waitForTiles());
        for (const auto &request : f.server.requests().mid(2))
            QVERIFY(request.target.startsWith("/10/"));
    }

    // With no tile server to reach, requests fail at once; zooming drops the tiles no longer
    // needed, whose requests have already ended, without ending them a second time (Qt
    // reports that as an internal error).
    void failedRequestsAreNotAbortedAgain()
    {
        TileFixture f;
        // Must come after the fixture sets its host and before the layer is created, since the
        // host is read at creation.
        qputenv("NIMBREL_OPENTOPOMAP_HOST", "http://127.0.0.1:1"); // refused at once
        QTest::failOnWarning(QRegularExpression(QStringLiteral("must only be called once")));
        f.controller.moveTo(tileCentre(4, 5, 6), 4);
        f.show({MapUtil::createOpenTopoMapTileLayer()}, 6);
        // step % 12 sweeps the zoom from 4 to 9.5 in half steps, five times over, and waits of 0,
        // 1 or 2 ms interleave failure replies with redraws.
        for (int step = 0; step < 60; ++step) {
            f.controller.moveTo(tileCentre(4, 5, 6), 4 + (step % 12) * 0.5);
            f.scene.grab();
            QTest::qWait(step % 3);
        }
        // Lets late failure replies arrive while the layer still exists, so a second abort would
        // surface as the watched warning.
        QTest::qWait(50);
    }

    // While the server answers nothing but failures, one tile (the nearest the centre) is
    // asked for at each wait, each wait twice the last, and every other tile waits with it,
    // those a move brings into view too; a view that comes to rest asks again at once, and
    // once a tile comes the others are asked for at once.
    void aFailingServerIsAskedOneTileAWait()
    {
        // The handler answers 404 until `serving` is set, then generated tiles, so one server
        // covers both failure and recovery.
        TileFixture f;
        bool serving = false;
        f.server.setHandler([&serving](const LoopbackTileServer::Request &request) {
            return serving ? LoopbackTileServer::generatedTile(request)
                           : LoopbackTileServer::Answer{404, "text/plain", "gone"};
        });
        MapTileLayer *layer = nullptr;
        // QTRY/QVERIFY inside the lambda only return from the lambda, so each call is followed by
        // a currentTestFailed() check.
        const auto askedOnce = [&](int count, const QByteArray &tile) {
            QTRY_COMPARE(f.server.requestCount(), count);
            QVERIFY(f.server.requests().last().target.startsWith(tile));
            QCOMPARE(layer->pendingTiles(), 0); // a tile from a failing server is not waited for
            QTRY_COMPARE(layer->loadingTiles(), 0);
        };
        f.controller.moveTo(tileCentre(4, 5, 6), 4);
        f.show({MapUtil::createOpenTopoMapTileLayer()}, 6);
        layer = f.layer("first");
        QTRY_COMPARE(f.server.requestCount(), 9);
        QTRY_COMPARE(layer->loadingTiles(), 0);
        // The count goes 9 at start, then 10 once the view rests, then 11 and 12 after waits of
        // firstRetryMs and twice that. A move keeps it at 12 until rest gives 13, and after
        // recovery one success plus the eight others reach 22.
        f.controller.moveTo(tileCentre(4, 5, 6), 4.1); // the same tiles, still in view
        f.scene.grab();
        f.scene.clock().advance(MapTileLayer::restMs);
        f.scene.grab();
        askedOnce(10, "/4/5/6");
        if (QTest::currentTestFailed())
            return;
        for (const int waitMs : {MapTileLayer::firstRetryMs, 2 * MapTileLayer::firstRetryMs}) {
            const int before = f.server.requestCount();
            // Stopping 100 ms short of the wait must bring no request; the last 100 ms must bring
            // exactly one.
            f.scene.clock().advance(waitMs - 100);
            f.scene.grab();
            QTest::qWait(50);
            QCOMPARE(f.server.requestCount(), before);
            f.scene.clock().advance(100);
            f.scene.grab();
            askedOnce(before + 1, "/4/5/6");
            if (QTest::currentTestFailed())
                return;
        }

        f.controller.moveTo(tileCentre(4, 12, 12), 4); // nine new tiles, one asked for
        f.scene.grab();
        QTest::qWait(50);
        QCOMPARE(f.server.requestCount(), 12);
        f.scene.clock().advance(MapTileLayer::restMs);
        f.scene.grab();
        askedOnce(13, "/4/12/12");
        if (QTest::currentTestFailed())
            return;

        serving = true;
        f.scene.clock().advance(MapTileLayer::firstRetryMs);
        f.scene.grab();
        QVERIFY(f.scene.waitForTiles());
        QTRY_COMPARE(layer->cachedTiles(), 9);
        QCOMPARE(f.server.requestCount(), 22);
    }

    // A tile the server lacks, among tiles it has, is asked for again only after its wait,
    // however many others come meanwhile.
    void aMissingTileWaitsWhileTheOthersCome()
    {
        // Only the centre tile fails, so eight of nine tiles are cached and one stays missing.
        TileFixture f;
        f.server.setHandler([](const LoopbackTileServer::Request &request) {
            return request.target.startsWith("/4/5/6") ? LoopbackTileServer::Answer{404, "text/plain", "gone"}
                                                       : LoopbackTileServer::generatedTile(request);
        });
        f.controller.moveTo(tileCentre(4, 5, 6), 4);
        f.show({MapUtil::createOpenTopoMapTileLayer()}, 6);
        MapTileLayer *layer = f.layer("first");
        QTRY_COMPARE(layer->cachedTiles(), 8);
        QTRY_COMPARE(layer->loadingTiles(), 0);
        // A redraw before the wait has passed sends nothing; after firstRetryMs, the next redraw
        // sends the missing tile once more.
        f.controller.moveTo(tileCentre(4, 5, 6), 4.05); // the same tiles, the view redrawn
        f.scene.grab();
        QTest::qWait(50);
        QCOMPARE(f.server.requestCount(), 9);
        f.scene.clock().advance(MapTileLayer::firstRetryMs);
        f.controller.moveTo(tileCentre(4, 5, 6), 4.1);
        f.scene.grab();
        QTRY_COMPARE(f.server.requestCount(), 10);
        QVERIFY(f.server.requests().last().target.startsWith("/4/5/6"));
    }

    // The camera sits at zoom 16, beyond OpenTopoMap's maximum of 15, so the layer neither
    // requests nor queues tiles.
    void layersStayInsideTheirZoomRange()
    {
        TileFixture f;
        f.controller.moveTo(tileCentre(16, 100, 100), 16);
        f.show({MapUtil::createOpenTopoMapTileLayer()}, 6);
        f.scene.grab();
        QTest::qWait(50);
        QCOMPARE(f.server.requestCount(), 0);
        QCOMPARE(f.layer("first")->pendingTiles(), 0);
    }

    // Google allows zoom 20 but its native zoom is 19, so every request must be for z=19. Tile
    // (1000, 2000) at zoom 19 is the one under the camera.
    void beyondNativeZoomTilesAreScaledUp()
    {
        TileFixture f;
        f.controller.moveTo(tileCentre(19, 1000, 2000), 20);
        f.show({MapUtil::createGoogleSatelliteTileLayer()}, 6);
        QVERIFY(f.scene.waitForTiles());
        for (const auto &request : f.server.requests())
            QVERIFY2(request.target.endsWith("&z=19"), request.target.constData());
    }
};

NIMBREL_TEST_CLASS(TestTileSources)
#include "tst_tile_sources.moc"
