// Renders a map scene (tiles from a loopback server, a track, the home and aircraft
// markers) to a PNG, for checking the map component by eye.
//   nimbrel_map_shot --out map.png [--size 1024x640]
#include "loopback_tile_server.h"
#include "map_marker.h"
#include "map_tile_layer.h"
#include "qml_plugins.h"
#include "track_model.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <cmath>

namespace {

// A flight out from the ground station: a climb-out leg, a wide turn and a loiter.
void fillTrack(TrackModel &track, const QGeoCoordinate &home)
{
    QGeoCoordinate at = home;
    double bearing = 62;
    for (int i = 0; i < 900; ++i) {
        if (i > 260 && i < 560)
            bearing += 0.55;
        else if (i >= 560)
            bearing -= 0.9;
        at = at.atDistanceAndAzimuth(2.5, bearing);
        track.append(at);
    }
}

// Repeater delegates are not QObject children of the scene, so the items are walked.
bool tilesPending(QQuickItem *item)
{
    if (auto *layer = qobject_cast<MapTileLayer *>(item); layer && layer->pendingTiles() > 0)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), tilesPending);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("PNG file"), QStringLiteral("file"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("window size"), QStringLiteral("WxH"),
                                        QStringLiteral("1024x640"));
    parser.addOptions({outOption, sizeOption});
    parser.addHelpOption();
    parser.process(app);
    if (!parser.isSet(outOption))
        parser.showHelp(2);

    LoopbackTileServer tiles;
    if (!tiles.listen())
        return 1;
    qputenv("NIMBREL_OPENTOPOMAP_HOST", tiles.origin().toUtf8());

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    const QStringList size = parser.value(sizeOption).split(QLatin1Char('x'));
    view.resize(size.value(0).toInt(), size.value(1).toInt());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/map_shot/MapScene.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.show();

    QQuickItem *root = view.rootObject();
    auto *track = root->findChild<TrackModel *>(QStringLiteral("track"));
    auto *aircraft = root->findChild<MapMarker *>(QStringLiteral("aircraft"));
    fillTrack(*track, root->property("home").value<QGeoCoordinate>());
    const QGeoCoordinate last = track->at(track->count() - 1);
    aircraft->setCoordinate(last);
    root->setProperty("heading", track->at(track->count() - 2).azimuthTo(last));

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (tilesPending(root))
            return;
        poll.stop();
        QTimer::singleShot(100, &app, [&] {
            const bool saved = view.grabWindow().save(parser.value(outOption));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    });
    poll.start(50);
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(3); });
    return app.exec();
}
