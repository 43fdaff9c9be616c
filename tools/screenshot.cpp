// Renders one route of the station to a PNG, for reviewing pages by eye.
//   nimbrel_screenshot --route /privacy --out shot.png [--theme light|dark]
//                      [--locale zh_CN|en_US] [--size 1280x800] [--wait 800]
//                      [--set key=json-value ...] [--link none|tcp|udp|serial]
//                      [--scene file.qml] [--manifest file.json] [--telemetry file.json]
//                      [--tiles] [--flight] [--menu] [--recorded N]
//                      [--act name[:method|:drag:dx|:type:text] ...] [--argument text|recorded:K|unsampled]
//                      [--parameters file.json] [--type objectName=text ...] [--connect tcp|udp:host:port]
//                      [--plan] [--focus N]
// The store and the data folder (the flight record store) are fresh temporary ones unless
// XDG_CONFIG_HOME and XDG_DATA_HOME are given. --link registers
// the link services (as the home page does) and shows the link of that kind as up.
// --telemetry registers them too and sets fields of the live record (or of the telemetry
// service) by property name: {"batteryVoltage": 11.4, "position": [22.54, 113.95],
// "trackPoints": [[22.54, 113.95], ...], "isPositionValid": true}; null for a real is a
// value not known (NaN).
// --scene loads a QML file over the page, for pieces that no route shows on its own yet;
// it sees the home page's controller as `mainController` and the registered telemetry
// service as `telemetryService`. --manifest hands that controller an update manifest as
// the update check would, which shows the update dialog. --tiles serves made-up
// topographic tiles from 127.0.0.1 to every map source. --flight puts the ground station
// and an aircraft in flight with its track on the home page; --menu opens the main menu.
// --recorded records N made-up flights into the flight record store before the route opens;
// --argument is the route's argument, "recorded:K" the id of the K-th newest of them (0 the newest),
// "unsampled" the id of a stored flight without samples.
// --connect links the home page to an aircraft (nimbrel_fake_vehicle, say) through its
// connection service, as the connection page would.
// --act calls `method` (a button's "clicked" when none is named) of the first visible item
// named `name` ("outer/inner": one inside another), one act every 300 ms once the route
// has opened and its maps have their tiles; the wait starts after the last one, and the
// grab follows it at once (a dialog an act opens is grabbed open). "name:drag:dx" drags the item from its
// centre by dx px sideways, quickly; "name:click" clicks its centre with the mouse;
// "name:type:text" types the text over what the field holds.
// --parameters fills the parameter cache, as a download would, from a JSON list of
// [name, value] pairs (tools/scenes/parameters/arduplane.json); a [name, value, min, max]
// entry has a known range, as a parameter a page made. --type types the text into
// the field of that object name after the wait, as the operator would, and grabs a moment
// later. --plan gives the planning page (route /mission_planning) a plan of every kind
// around the ground station; --focus N then puts item N in focus mode.
#include "connection_service.h"
#include "database_service.h"
#include "flight_record_service.h"
#include "demo_flight.h"
#include "demo_mission.h"
#include "live_link.h"
#include "location_util.h"
#include "loopback_tile_server.h"
#include "main_controller.h"
#include "main_menu_dialog.h"
#include "map_tile_layer.h"
#include "mission_planning_controller.h"
#include "my_app.h"
#include "parameter_metadata.h"
#include "qml_plugins.h"
#include "registry.h"
#include "router.h"
#include "scripted_position_source.h"
#include "startup.h"
#include "storage_util.h"
#include "telemetry_data.h"
#include "track_model.h"
#include "telemetry_service.h"
#include "topo_tiles.h"
#include "write_property.h"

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
#include <QTest>
#include <QTimer>
#include <limits>
#include <utility>

namespace {

constexpr qint64 kTileWaitMs = 10000; // for the tiles of every map, over the whole run

nimbrel::Result<bool> writeSetting(const QString &key, const QVariant &value, const QByteArray &json)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return StorageUtil::setBool(key, value.toBool());
    case QMetaType::Double:
        return StorageUtil::setDouble(key, value.toDouble());
    case QMetaType::LongLong:
        return StorageUtil::setInt(key, value.toLongLong());
    case QMetaType::QVariantList:
        return StorageUtil::setStringList(key, value.toStringList());
    default:
        return StorageUtil::setString(key, value.isValid() ? value.toString() : QString::fromUtf8(json));
    }
}

void storeSetting(const QString &assignment)
{
    const QString key = assignment.section(QLatin1Char('='), 0, 0);
    const QByteArray json = assignment.section(QLatin1Char('='), 1).toUtf8();
    const QVariant value = QJsonDocument::fromJson("[" + json + "]").toVariant().toList().value(0);
    if (!writeSetting(key, value, json).valueOr(false))
        qWarning("the setting %s could not be stored", qPrintable(key));
}

// The link services, registered as the home page's binding does (once).
ConnectionState *registerLinkServices()
{
    using nimbrel::Registry;
    auto *state = Registry::put(new ConnectionState, {.permanent = true});
    auto *telemetry = Registry::put(new TelemetryService, {.permanent = true});
    Registry::put(new ConnectionService(state, telemetry), {.permanent = true});
    return state;
}

// Flights in the record store, taken before the home page is shown (which would follow
// every sample on its map): the recorder registered as the home page's binding does.
QStringList recordFlights(int count)
{
    using nimbrel::Registry;
    auto *link = registerLinkServices();
    auto *store = Registry::put(new DatabaseService, {.permanent = true});
    Registry::put(new FlightRecordService({link, Registry::find<TelemetryService>(), store}), {.permanent = true});
    return demo::recordFlights(count, QGeoCoordinate(39.9042, 116.4074),
                               QDateTime(QDate(2024, 6, 18), QTime(16, 42, 7)));
}

// A flight that closed before its first sample, as a store may hold from an older version.
QString storeUnsampledFlight()
{
    using nimbrel::Registry;
    if (!Registry::find<DatabaseService>())
        recordFlights(0);
    const QString id = QStringLiteral("unsampled");
    if (!Registry::find<DatabaseService>()->createFlightRecord(id, QDateTime::currentDateTime()))
        qWarning("cannot store a flight");
    return id;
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

QQuickItem *visibleItemNamed(QQuickItem *item, const QString &name)
{
    if (!item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = visibleItemNamed(child, name))
            return found;
    return nullptr;
}

// "outer/inner": the first visible `inner` inside the first visible `outer` (a row's button).
QQuickItem *visibleItemAt(QQuickItem *root, const QString &path)
{
    QQuickItem *item = root;
    for (const QString &name : path.split(QLatin1Char('/')))
        if (!item || !(item = visibleItemNamed(item, name)))
            return nullptr;
    return item;
}

// A press at the item's centre, ten steps of a tenth of `dx` 10 ms apart, a release.
void drag(QQuickWindow *window, QQuickItem *item, int dx)
{
    const QPoint start = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, start + QPoint(dx * step / 10, 0), 10);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 0), 10);
}

bool actOn(QQuickWindow *window, const QString &what)
{
    const QString name = what.section(QLatin1Char(':'), 0, 0);
    const QString method = what.section(QLatin1Char(':'), 1, 1);
    QQuickItem *item = visibleItemAt(window->contentItem(), name);
    if (!item)
        return false;
    if (method == QLatin1String("drag")) {
        drag(window, item, what.section(QLatin1Char(':'), 2).toInt());
        return true;
    }
    if (method == QLatin1String("type")) {
        // What the field holds is replaced, as the operator selects it and types over it.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const QChar character : what.section(QLatin1Char(':'), 2))
            QTest::keyClick(window, character.toLatin1());
        return true;
    }
    if (method == QLatin1String("click")) {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        return true;
    }
    return QMetaObject::invokeMethod(item, qPrintable(method.isEmpty() ? QStringLiteral("clicked") : method));
}

// The acts one after the other, then `done`.
void act(QQuickWindow *window, QStringList acts, std::function<void()> done)
{
    if (acts.isEmpty()) {
        done();
        return;
    }
    QTimer::singleShot(300, window, [window, acts, done]() mutable {
        if (!actOn(window, acts.first()))
            qWarning("cannot act on %s", qPrintable(acts.first()));
        acts.removeFirst();
        act(window, acts, done);
    });
}

// Repeater delegates are not QObject children of the page, so the items are walked.
bool tilesPending(QQuickItem *item)
{
    if (auto *layer = qobject_cast<MapTileLayer *>(item); layer && layer->pendingTiles() > 0)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), tilesPending);
}

// Calls `then` once no map under the window waits for tiles in view, or once `waited` has
// run for kTileWaitMs.
void whenTilesShown(QQuickWindow *window, const QElapsedTimer &waited, bool &told, std::function<void()> then)
{
    auto *poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window, poll, &waited, &told, then = std::move(then)] {
        if (tilesPending(window->contentItem()) && waited.elapsed() < kTileWaitMs) {
            if (!std::exchange(told, true))
                qInfo("waiting up to 10 s for map tiles from the tile hosts; --tiles serves made-up ones at once");
            return;
        }
        poll->stop();
        poll->deleteLater();
        then();
    });
    poll->start(50);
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
    if (auto *telemetry = nimbrel::Registry::find<TelemetryService>()) {
        makeLinkLive(*telemetry);
        demo::fly(*telemetry, station);
    }
}

// Links the home page to an aircraft at "tcp:host:port" or "udp:host:port" through its
// connection service, as the connection page does.
bool connectTo(const QString &target)
{
    const QStringList parts = target.split(QLatin1Char(':'));
    auto *connection = nimbrel::Registry::find<ConnectionService>();
    if (parts.size() != 3 || !connection)
        return false;
    if (parts[0] == QLatin1String("tcp")) {
        connection->updateTcpHost(parts[1]);
        connection->updateTcpPort(parts[2]);
        connection->connectTcp();
    } else if (parts[0] == QLatin1String("udp")) {
        connection->updateUdpHost(parts[1]);
        connection->updateUdpPort(parts[2]);
        connection->connectUdp();
    } else {
        return false;
    }
    return true;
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
    // JSON has no NaN: null is a real the aircraft did not know.
    const bool unknownReal = value.isNull() && property.metaType() == QMetaType::fromType<double>();
    const QVariant written = property.metaType() == QMetaType::fromType<QGeoCoordinate>()
                                 ? QVariant::fromValue(coordinateOf(value))
                             : unknownReal ? QVariant(std::numeric_limits<double>::quiet_NaN())
                                           : value.toVariant();
    if (!nimbrel::writeProperty(target, qPrintable(name), written)) {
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
    makeLinkLive(*service);
    const QJsonObject fields = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (!setTelemetryField(service, it.key(), it.value()))
            return false;
    return true;
}

// Each value travels as a 32-bit real and is described from the built-in documentation,
// as the MAVLink adapter stores an arriving PARAM_VALUE.
bool fillParameters(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical("cannot read %s", qPrintable(path));
        return false;
    }
    registerLinkServices();
    TelemetryData *record = nimbrel::Registry::find<TelemetryService>()->telemetryData();
    for (const QJsonValue &pair : QJsonDocument::fromJson(file.readAll()).array()) {
        const QString name = pair[0].toString();
        const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(name);
        record->updateParameter({.name = name, .value = double(float(pair[1].toDouble())),
                                 .description = entry ? entry->description() : QString(),
                                 .min = pair[2].toDouble(), .max = pair[3].toDouble()});
    }
    return true;
}

// Clicks the item named in `assignment` ("objectName=text") and types the text in place
// of the field's; a backslash and "n" in it are the Return key
// ("fcFieldInput_THR_MAX=150\n" submits 150).
bool typeText(QQuickWindow *window, const QString &assignment)
{
    const QString name = assignment.section(QLatin1Char('='), 0, 0);
    QQuickItem *field = visibleItemNamed(window->contentItem(), name);
    if (!field) {
        qCritical("no item named %s", qPrintable(name));
        return false;
    }
    const QPointF centre = field->mapToScene(QPointF(field->width() / 2, field->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QTest::keySequence(window, QKeySequence::SelectAll); // the text typed replaces the field's
    const QStringList lines = assignment.section(QLatin1Char('='), 1).split(QStringLiteral("\\n"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(window, Qt::Key_Return);
        for (const QChar character : lines.at(i))
            QTest::keyClick(window, character.toLatin1());
    }
    return true;
}

// The demo plan on the open planning page once its map has a camera (focus mode needs
// one), and item `focus` in focus mode unless it is negative.
bool showPlan(QObject *context, int focus)
{
    auto *planner = nimbrel::Registry::find<MissionPlanningController>();
    if (!planner)
        return false;
    planner->replaceWaypoints(demo::missionOfEveryKind(planner->mapCenter()));
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, planner, focus] {
        if (!planner->mapController()->camera())
            return;
        poll->deleteLater();
        if (focus >= 0)
            planner->focusWaypoint(focus);
    });
    poll->start(20);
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

// The manifest's four keys, as the update server gives them: tools/scenes/update/manifest.json.
bool offerManifest(MainController *main, const QString &path)
{
    if (!main) {
        qCritical("--manifest needs the home page below the route; %s was not offered", qPrintable(path));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical("cannot read the manifest %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parsed);
    if (!document.isObject()) {
        qCritical("the manifest %s is not a JSON object: %s", qPrintable(path), qPrintable(parsed.errorString()));
        return false;
    }
    const auto info = VersionInfo::fromJson(document.object());
    if (!info) {
        qCritical("the manifest %s does not hold a manifest: %s", qPrintable(path), qPrintable(info.error()));
        return false;
    }
    main->setVersionInfo(QVariant::fromValue(*info));
    main->_showUpdateDialog();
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
    QTemporaryDir configDir, dataDir;
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
        qputenv("XDG_CONFIG_HOME", configDir.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_DATA_HOME"))
        qputenv("XDG_DATA_HOME", dataDir.path().toUtf8());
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
    const QCommandLineOption connectOption(QStringLiteral("connect"), QStringLiteral("link to an aircraft"),
                                           QStringLiteral("tcp|udp:host:port"));
    const QCommandLineOption recordedOption(QStringLiteral("recorded"), QStringLiteral("flights recorded first"),
                                            QStringLiteral("N"));
    const QCommandLineOption actOption(QStringLiteral("act"), QStringLiteral("an item's method called"),
                                       QStringLiteral("name[:method]"));
    const QCommandLineOption parametersOption(QStringLiteral("parameters"), QStringLiteral("parameter cache filled"),
                                              QStringLiteral("file"));
    const QCommandLineOption typeOption(QStringLiteral("type"), QStringLiteral("text typed into a field"),
                                        QStringLiteral("objectName=text"));
    const QCommandLineOption argumentOption(QStringLiteral("argument"), QStringLiteral("the route's argument"),
                                            QStringLiteral("text|recorded:K|unsampled"));
    const QCommandLineOption planOption(QStringLiteral("plan"), QStringLiteral("a plan of every kind"));
    const QCommandLineOption focusOption(QStringLiteral("focus"), QStringLiteral("plan item in focus mode"),
                                         QStringLiteral("N"));
    parser.addOptions({routeOption, outOption, themeOption, localeOption, sizeOption, waitOption, setOption,
                       linkOption, sceneOption, manifestOption, telemetryOption, tilesOption, flightOption,
                       menuOption, connectOption, recordedOption, actOption, parametersOption, typeOption,
                       argumentOption, planOption, focusOption});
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
    if (parser.isSet(parametersOption) && !fillParameters(parser.value(parametersOption)))
        return 2;

    const QString target = parser.value(routeOption);
    auto *router = nimbrel::Router::instance();
    if (!target.isEmpty() && target != router->current()) {
        const QStringList recorded =
            parser.isSet(recordedOption) ? recordFlights(parser.value(recordedOption).toInt()) : QStringList();
        QString argument = parser.value(argumentOption);
        if (argument.startsWith(QLatin1String("recorded:")))
            argument = recorded.value(argument.section(QLatin1Char(':'), 1).toInt());
        else if (argument == QLatin1String("unsampled"))
            argument = storeUnsampledFlight();
        if (target != QLatin1String("/privacy") && router->current() != QLatin1String("/home"))
            router->replaceAll(QStringLiteral("/home"));
        if (target != router->current() && !router->push(target, argument.isNull() ? QVariant() : QVariant(argument))) {
            qCritical("unknown route %s", qPrintable(target));
            return 2;
        }
    }
    auto *main = nimbrel::Registry::find<MainController>();
    if (parser.isSet(flightOption))
        showFlight(&app);
    if (parser.isSet(connectOption) && !connectTo(parser.value(connectOption))) {
        qCritical("cannot connect to %s", qPrintable(parser.value(connectOption)));
        return 2;
    }
    if ((parser.isSet(planOption) || parser.isSet(focusOption)) &&
        !showPlan(&app, parser.isSet(focusOption) ? parser.value(focusOption).toInt() : -1)) {
        qCritical("--plan needs the route /mission_planning");
        return 2;
    }
    if (parser.isSet(menuOption))
        MainMenuDialog::instance()->show(window, [] {});
    if (parser.isSet(sceneOption) && !loadScene(engine, window, parser.value(sceneOption), main))
        return 2;
    if (parser.isSet(manifestOption) && !offerManifest(main, parser.value(manifestOption)))
        return 2;
    // The maps' tiles first (one budget of 10 s for the whole run), then the acts and the
    // wait, so that the grab comes when the wait says: a dialog or a toast that an act
    // brings up is still there, however long the tile hosts take.
    QElapsedTimer waited;
    waited.start();
    bool toldOfTiles = parser.isSet(tilesOption);
    const auto grab = [&] {
        const bool saved = window->grabWindow().save(parser.value(outOption));
        QCoreApplication::exit(saved ? 0 : 1);
    };
    whenTilesShown(window, waited, toldOfTiles, [&] {
        act(window, parser.values(actOption), [&] {
            QTimer::singleShot(parser.value(waitOption).toInt(), &app, [&] {
                const QStringList typed = parser.values(typeOption);
                for (const QString &assignment : typed)
                    if (!typeText(window, assignment))
                        QCoreApplication::exit(2);
                // What was typed has time to take effect (a search waits for a pause in typing).
                QTimer::singleShot(typed.isEmpty() ? 0 : 800, &app,
                                   [&] { whenTilesShown(window, waited, toldOfTiles, grab); });
            });
        });
    });
    return app.exec();
}
