// Renders one route of the station to a PNG, for reviewing pages by eye.
//   nimbrel_screenshot --route /privacy --out shot.png [--theme light|dark]
//                      [--locale zh_CN|en_US] [--size 1280x800] [--wait 800]
//                      [--set key=json-value ...] [--link none|tcp|udp|serial]
//                      [--scene file.qml] [--manifest file.json] [--telemetry file.json]
//                      [--tiles] [--flight] [--menu]
// The store is a fresh temporary one unless XDG_CONFIG_HOME is given. --link registers
// the link services (as the home page does) and shows the link of that kind as up.
// --telemetry registers them too and sets fields of the live record (or of the telemetry
// service) by property name: {"batteryVoltage": 11.4, "position": [22.54, 113.95],
// "trackPoints": [[22.54, 113.95], ...], "isPositionValid": true}.
// --scene loads a QML file over the page, for pieces that no route shows on its own yet;
// it sees the home page's controller as `mainController` and the registered telemetry
// service as `telemetryService`. --manifest hands that controller an update manifest as
// the update check would, which shows the update dialog. --tiles serves made-up
// topographic tiles from 127.0.0.1 to every map source. --flight puts the ground station
// and an aircraft in flight with its track on the home page; --menu opens the main menu.
#include "connection_service.h"
#include "demo_flight.h"
#include "location_util.h"
#include "loopback_tile_server.h"
#include "main_controller.h"
#include "main_menu_dialog.h"
#include "map_tile_layer.h"
#include "my_app.h"
#include "registry.h"
#include "router.h"
#include "scripted_position_source.h"
#include "startup.h"
#include "storage_util.h"
#include "telemetry_data.h"
#include "track_model.h"
#include "telemetry_service.h"
#include "topo_tiles.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaProperty>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Nimbrel_CorePlugin)
Q_IMPORT_QML_PLUGIN(NimbrelPlugin)

namespace {

void storeSetting(const QString &assignment)
{
    const QString key = assignment.section(QLatin1Char('='), 0, 0);
    const QByteArray json = assignment.section(QLatin1Char('='), 1).toUtf8();
    const QVariant value = QJsonDocument::fromJson("[" + json + "]").toVariant().toList().value(0);
    switch (value.typeId()) {
    case QMetaType::Bool:
        StorageUtil::setBool(key, value.toBool());
        break;
    case QMetaType::Double:
        StorageUtil::setDouble(key, value.toDouble());
        break;
    case QMetaType::LongLong:
        StorageUtil::setInt(key, value.toLongLong());
        break;
    case QMetaType::QVariantList:
        StorageUtil::setStringList(key, value.toStringList());
        break;
    default:
        StorageUtil::setString(key, value.isValid() ? value.toString() : QString::fromUtf8(json));
        break;
    }
}

// The link services, registered as the home page's binding does (once).
ConnectionState *registerLinkServices()
{
    using nimbrel::Registry;
    auto *state = Registry::put(new ConnectionState, {.permanent = true});
    Registry::put(new TelemetryService, {.permanent = true});
    Registry::put(new ConnectionService(state), {.permanent = true});
    return state;
}

void showLink(const QString &kind)
{
    ConnectionState *state = registerLinkServices();
    const QMap<QString, ConnectionType> kinds{
        {QStringLiteral("tcp"), ConnectionType::tcp},
        {QStringLiteral("udp"), ConnectionType::udp},
        {QStringLiteral("serial"), ConnectionType::serial},
    };
    if (!kinds.contains(kind))
        return;
    state->setConnectionType(kinds.value(kind));
    state->setIsConnected(true);
}

// Repeater delegates are not QObject children of the page, so the items are walked.
bool tilesPending(QQuickItem *item)
{
    if (auto *layer = qobject_cast<MapTileLayer *>(item); layer && layer->pendingTiles() > 0)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), tilesPending);
}

// Every tile host points at a loopback server of made-up topographic tiles.
void serveTiles(LoopbackTileServer &server)
{
    server.setHandler([](const LoopbackTileServer::Request &request) {
        const auto png = topo::tileForTarget(request.target);
        return png ? LoopbackTileServer::Answer{200, "image/png", *png}
                   : LoopbackTileServer::Answer{404, "text/plain", "no such tile"};
    });
    if (!server.listen())
        qFatal("the tile server does not listen");
    const QByteArray origin = server.origin().toUtf8();
    for (const char *host : {"NIMBREL_OPENTOPOMAP_HOST", "NIMBREL_GOOGLE_TILE_HOST", "NIMBREL_GOOGLE_TILE_MIRROR"})
        qputenv(host, origin);
}

// The ground station's fix once the map asks for it, and the aircraft around it.
void showFlight(QObject *context)
{
    const QGeoCoordinate station(39.9042, 116.4074);
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, station] {
        ScriptedPositionSource *source = ScriptedPositionSource::latest();
        if (!source || !source->isStarted())
            return;
        poll->deleteLater();
        source->deliver(station);
    });
    poll->start(20);
    if (auto *telemetry = nimbrel::Registry::find<TelemetryService>())
        demo::fly(*telemetry, station);
}

QGeoCoordinate coordinateOf(const QJsonValue &value)
{
    if (value.isArray())
        return {value[0].toDouble(), value[1].toDouble()};
    return {value[QLatin1String("latitude")].toDouble(), value[QLatin1String("longitude")].toDouble()};
}

// Writes one field of the record, or else of the service, from its JSON value.
bool setTelemetryField(TelemetryService *service, const QString &name, const QJsonValue &value)
{
    TelemetryData *record = service->telemetryData();
    QObject *target = record->metaObject()->indexOfProperty(qPrintable(name)) >= 0 ? static_cast<QObject *>(record)
                                                                                     : service;
    const QMetaProperty property = target->metaObject()->property(target->metaObject()->indexOfProperty(qPrintable(name)));
    if (!property.isValid()) {
        qCritical("no telemetry field %s", qPrintable(name));
        return false;
    }
    if (property.metaType() == QMetaType::fromType<TrackModel *>()) {
        for (const QJsonValue &point : value.toArray())
            record->trackPoints()->append(coordinateOf(point));
        return true;
    }
    const QVariant written = property.metaType() == QMetaType::fromType<QGeoCoordinate>()
                                 ? QVariant::fromValue(coordinateOf(value))
                                 : value.toVariant();
    if (!property.write(target, written)) {
        qCritical("telemetry field %s does not take %s", qPrintable(name),
                  qPrintable(QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))));
        return false;
    }
    return true;
}

bool applyTelemetry(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical("cannot read %s", qPrintable(path));
        return false;
    }
    registerLinkServices();
    auto *service = nimbrel::Registry::find<TelemetryService>();
    const QJsonObject fields = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (!setTelemetryField(service, it.key(), it.value()))
            return false;
    return true;
}

bool loadScene(QQmlApplicationEngine &engine, QQuickWindow *window, const QString &path, MainController *main)
{
    auto *context = new QQmlContext(engine.rootContext(), window);
    context->setContextProperty(QStringLiteral("mainController"), main);
    context->setContextProperty(QStringLiteral("telemetryService"), nimbrel::Registry::find<TelemetryService>());
    QQmlComponent component(&engine, QUrl::fromLocalFile(path));
    QObject *scene = component.beginCreate(context);
    if (!scene) {
        qCritical().noquote() << component.errorString();
        return false;
    }
    scene->setParent(window);
    if (auto *item = qobject_cast<QQuickItem *>(scene))
        item->setParentItem(window->contentItem());
    component.completeCreate();
    return true;
}

bool offerManifest(MainController &main, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto info = VersionInfo::fromJson(QJsonDocument::fromJson(file.readAll()).object());
    if (!info) {
        qCritical().noquote() << info.error();
        return false;
    }
    main.setVersionInfo(QVariant::fromValue(*info));
    main._showUpdateDialog();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--theme")
            qputenv("NIMBREL_THEME", argv[i + 1]);
        else if (arg == "--locale")
            qputenv("NIMBREL_DEVICE_LOCALE", argv[i + 1]);
    }
    QTemporaryDir configDir;
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
        qputenv("XDG_CONFIG_HOME", configDir.path().toUtf8());
    qputenv("NIMBREL_WINDOWED", "1");

    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption routeOption(QStringLiteral("route"), QStringLiteral("route"), QStringLiteral("path"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("PNG file"), QStringLiteral("file"));
    const QCommandLineOption themeOption(QStringLiteral("theme"), QStringLiteral("theme"), QStringLiteral("mode"));
    const QCommandLineOption localeOption(QStringLiteral("locale"), QStringLiteral("device locale"),
                                          QStringLiteral("name"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("window size"), QStringLiteral("WxH"),
                                        QStringLiteral("1280x800"));
    const QCommandLineOption waitOption(QStringLiteral("wait"), QStringLiteral("ms before the grab"),
                                        QStringLiteral("ms"), QStringLiteral("800"));
    const QCommandLineOption setOption(QStringLiteral("set"), QStringLiteral("store key=json"), QStringLiteral("kv"));
    const QCommandLineOption linkOption(QStringLiteral("link"), QStringLiteral("link shown as up"),
                                        QStringLiteral("none|tcp|udp|serial"));
    const QCommandLineOption sceneOption(QStringLiteral("scene"), QStringLiteral("QML over the page"),
                                         QStringLiteral("file"));
    const QCommandLineOption manifestOption(QStringLiteral("manifest"), QStringLiteral("update manifest offered"),
                                            QStringLiteral("file"));
    const QCommandLineOption telemetryOption(QStringLiteral("telemetry"), QStringLiteral("telemetry fields set"),
                                             QStringLiteral("file"));
    const QCommandLineOption tilesOption(QStringLiteral("tiles"), QStringLiteral("made-up tiles from 127.0.0.1"));
    const QCommandLineOption flightOption(QStringLiteral("flight"), QStringLiteral("an aircraft in flight"));
    const QCommandLineOption menuOption(QStringLiteral("menu"), QStringLiteral("the main menu open"));
    parser.addOptions({routeOption, outOption, themeOption, localeOption, sizeOption, waitOption, setOption,
                       linkOption, sceneOption, manifestOption, telemetryOption, tilesOption, flightOption,
                       menuOption});
    parser.addHelpOption();
    parser.process(app);
    if (!parser.isSet(outOption))
        parser.showHelp(2);

    if (!initBasicServices())
        return 1;
    for (const QString &assignment : parser.values(setOption))
        storeSetting(assignment);
    LoopbackTileServer tiles;
    if (parser.isSet(tilesOption))
        serveTiles(tiles);
    LocationUtil::setSourceFactory(ScriptedPositionSource::factory());

    QQmlApplicationEngine engine;
    if (!MyApp(initialRoute()).build(engine))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    const QStringList size = parser.value(sizeOption).split(QLatin1Char('x'));
    window->resize(size.value(0).toInt(), size.value(1).toInt());

    if (parser.isSet(linkOption))
        showLink(parser.value(linkOption));
    if (parser.isSet(telemetryOption) && !applyTelemetry(parser.value(telemetryOption)))
        return 2;

    const QString target = parser.value(routeOption);
    auto *router = nimbrel::Router::instance();
    if (!target.isEmpty() && target != router->current()) {
        if (target != QLatin1String("/privacy") && router->current() != QLatin1String("/home"))
            router->replaceAll(QStringLiteral("/home"));
        if (target != router->current() && !router->push(target)) {
            qCritical("unknown route %s", qPrintable(target));
            return 2;
        }
    }
    auto *main = nimbrel::Registry::find<MainController>();
    if (parser.isSet(flightOption))
        showFlight(&app);
    if (parser.isSet(menuOption))
        MainMenuDialog::instance()->show(window, [] {});
    if (parser.isSet(sceneOption) && !loadScene(engine, window, parser.value(sceneOption), main))
        return 2;
    if (parser.isSet(manifestOption) && (!main || !offerManifest(*main, parser.value(manifestOption))))
        return 2;
    // After the wait, once every map has its visible tiles (10 s at most).
    QTimer grab;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&grab, &QTimer::timeout, &app, [&] {
        if (tilesPending(window->contentItem()) && waited.elapsed() < 10000)
            return;
        grab.stop();
        const bool saved = window->grabWindow().save(parser.value(outOption));
        QCoreApplication::exit(saved ? 0 : 1);
    });
    QTimer::singleShot(parser.value(waitOption).toInt(), &app, [&] { grab.start(50); });
    return app.exec();
}
