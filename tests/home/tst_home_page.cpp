#include "app_state.h"
#include "database_service.h"
#include "file_size_limit.h"
#include "flight_record_service.h"
#include "home_fixture.h"
#include "main_binding.h"
#include "main_menu_dialog.h"
#include "map_view_controller.h"
#include "message_log.h"
#include "test_suite.h"
#include "translator.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

using namespace fixtures;
using nimbrel::Router;

namespace {

// The home page's ATTITUDE request: COMMAND_LONG SET_MESSAGE_INTERVAL to system 1 (every
// component), ATTITUDE (30) every 100 000 us.
QList<CommandLong> intervalRequests(const FakeVehicle &vehicle)
{
    QList<CommandLong> requests;
    for (const CommandLong &command : vehicle.receivedOf<CommandLong>())
        if (command.command == 511)
            requests << command;
    return requests;
}

// The home page's request for the aircraft's home: MAV_CMD_REQUEST_MESSAGE (512) of
// HOME_POSITION (242).
QList<CommandLong> homeRequests(const FakeVehicle &vehicle)
{
    QList<CommandLong> requests;
    for (const CommandLong &command : vehicle.receivedOf<CommandLong>())
        if (command.command == 512 && command.param1 == 242.0f)
            requests << command;
    return requests;
}

bool isAttitudeEvery100ms(const CommandLong &command)
{
    return command.target_system == 1 && command.target_component == 0 && command.confirmation == 0
        && command.param1 == 30.0f && command.param2 == 100000.0f && command.param3 == 0 && command.param4 == 0
        && command.param5 == 0 && command.param6 == 0 && command.param7 == 0;
}

bool openMenu(HomePage &home)
{
    return click(home.item(QStringLiteral("statusBarSettings")))
        && QTest::qWaitFor([&] { return home.shows(QStringLiteral("mainMenuGrid")); }, nimbrel::test::kStateWaitMs);
}

bool tileEnabled(HomePage &home, const char *tile)
{
    return home.item(QStringLiteral("mainMenuTile_") + QLatin1String(tile))->property("tileEnabled").toBool();
}

// Replaces a field's text the way the operator does: click, select all, type.
void click(QQuickWindow *window, QQuickItem *target)
{
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}
void type(QQuickWindow *window, QQuickItem *field, const QString &text)
{
    click(window, field);
    QTest::keySequence(window, QKeySequence::SelectAll);
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}

} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT

private slots:
    // The whole way: the menu leads to the connection page, the operator connects, the
    // buttons and markers follow the aircraft, the completed parameter list brings exactly
    // one ATTITUDE-interval request and one request for the aircraft's home, and frees the
    // flight-controller tiles; a drop clears it all.
    void theOperatorConnectsFromTheMenuAndTheHomePageFollows()
    {
        HomePage home;
        FakeVehicle vehicle;
        vehicle.setParameters(someParameters(300));
        QTRY_VERIFY(home.main->isReady());
        QVERIFY(home.shows(QStringLiteral("mapTypeButton")));
        QVERIFY(!home.shows(QStringLiteral("moreDataButton")));
        QVERIFY(!home.shows(QStringLiteral("followAircraftButton")));

        QVERIFY(openMenu(home));
        QCOMPARE(home.item(QStringLiteral("mainMenuTile_connection"))
                     ->findChild<QQuickItem *>(QStringLiteral("subtitle"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("Disconnected"));
        QVERIFY(!tileEnabled(home, "calibration"));
        QVERIFY(!tileEnabled(home, "fc_settings"));
        QVERIFY(tileEnabled(home, "parameters"));
        QVERIFY(click(home.item(QStringLiteral("mainMenuTile_connection"))));
        QTRY_COMPARE(Router::instance()->current(), QStringLiteral("/settings/connection"));
        QTRY_VERIFY(!home.shows(QStringLiteral("mainMenuGrid")));

        QVERIFY(home.pagesSettled());
        type(home.window(), home.item(QStringLiteral("tcpHostField")), QStringLiteral("127.0.0.1"));
        type(home.window(), home.item(QStringLiteral("tcpPortField")), QString::number(vehicle.listenTcp()));
        click(home.window(), home.item(QStringLiteral("tcpConnectButton")));
        QTRY_VERIFY_WITH_TIMEOUT(home.connection()->connectionState()->isConnected() && vehicle.hasStation(),
                                 nimbrel::test::kStateWaitMs);
        startTelemetry(vehicle);
        vehicle.sendEvery(20, gpsFix(10));
        vehicle.sendEvery(20, positionAt({39.91, 116.41}));

        // A link made from the page takes the operator back home.
        QTRY_COMPARE(Router::instance()->current(), QStringLiteral("/home"));
        QTRY_VERIFY(home.shows(QStringLiteral("moreDataButton")));
        QTRY_VERIFY(home.shows(QStringLiteral("followAircraftButton")));
        QTRY_VERIFY(home.shows(QStringLiteral("aircraftMarker")));
        QTRY_VERIFY(home.item(QStringLiteral("setHomeButton"))->isEnabled());

        QTRY_VERIFY_WITH_TIMEOUT(home.record()->parameterListComplete(), nimbrel::test::kStateWaitMs);
        QTRY_COMPARE(intervalRequests(vehicle).size(), 1);
        QVERIFY(isAttitudeEvery100ms(intervalRequests(vehicle).first()));
        QTRY_COMPARE(homeRequests(vehicle).size(), 1);
        QCOMPARE(homeRequests(vehicle).first().target_system, uint8_t(1));

        QVERIFY(openMenu(home));
        QVERIFY(tileEnabled(home, "calibration"));
        QVERIFY(tileEnabled(home, "fc_settings"));
        QVERIFY(click(home.item(QStringLiteral("mainMenuTile_calibration"))));
        QTRY_COMPARE(Router::instance()->current(), QStringLiteral("/fc_calibration"));
        QVERIFY(Router::instance()->back());

        home.connection()->disconnect();
        QTRY_VERIFY(!home.connection()->connectionState()->isConnected());
        // What was known stays on the pages until the next link clears it.
        QVERIFY(home.record()->parameterListComplete());
        QVERIFY(!home.service()->isPositionValid());
        QTRY_VERIFY(!home.shows(QStringLiteral("followAircraftButton")));
        QCOMPARE(intervalRequests(vehicle).size(), 1);
    }

    // The recorder is one of the home page's services: a connection of the link, with the
    // aircraft moving, leaves one record with its samples in the store in the data folder.
    void aConnectionLeavesAFlightRecord()
    {
        HomePage home;
        FakeVehicle vehicle;
        auto *store = nimbrel::Registry::find<DatabaseService>();
        QVERIFY(nimbrel::Registry::find<FlightRecordService>());
        QVERIFY(store);
        QVERIFY(DatabaseService::databasePath().startsWith(home.env.dataHome()));
        QVERIFY(home.connectTo(vehicle));
        startTelemetry(vehicle);
        vehicle.sendEvery(20, gpsFix(12));
        QTimer flight;
        int step = 0;
        connect(&flight, &QTimer::timeout, &vehicle,
                [&] { vehicle.send(positionAt({39.91 + 1e-4 * ++step, 116.41})); });
        flight.start(10);
        QTRY_VERIFY_WITH_TIMEOUT(home.service()->isPositionValid() && step > 30, nimbrel::test::kStateWaitMs);
        flight.stop();

        bool dropped = false;
        home.connection()->disconnect([&dropped] { dropped = true; });
        QTRY_VERIFY(dropped);
        const auto records = store->getAllFlightRecords();
        QVERIFY(records);
        QCOMPARE(records->size(), 1);
        const auto record = store->getFlightRecord(records->first().id);
        QVERIFY(record && *record);
        QVERIFY((*record)->points.size() >= 10);
        const FlightDataPoint &last = (*record)->points.last();
        QCOMPARE(last.satelliteCount, 12);
        QCOMPARE(last.relativeAltitude, 120.0);
        QCOMPARE(last.batteryVoltage, 12.6);
        QVERIFY((*record)->totalDistance > 0);
    }

    // A flight store that fails (here a full disk) is told on the home page at once, with
    // its reason, in the operator's language, until the operator closes it; the writes
    // that come once there is room succeed.
    void aFailingStoreIsToldOnTheHomePage()
    {
        HomePage home;
        auto *store = nimbrel::Registry::find<DatabaseService>();
        const QDateTime start = QDateTime::currentDateTime();
        QVERIFY(store->createFlightRecord(QStringLiteral("f"), start));
        QVERIFY(!home.shows(QStringLiteral("storeFailureNotice")));
        {
            const FileSizeLimit full(1);
            QVERIFY(full.isSet());
            store->updateFlightMetadata(QStringLiteral("f"), start.addSecs(5), 5, 10, 20, 30);
            QVERIFY(!store->flush());
        }
        const QString reason = store->storeFailure();
        QVERIFY(!reason.isEmpty());
        QTRY_VERIFY(home.shows(QStringLiteral("storeFailureNotice")));
        const auto text = [&home] { return home.item(QStringLiteral("storeFailureText"))->property("text").toString(); };
        QCOMPARE(text(), QStringLiteral("Flight records could not be written: %1. Recording continues in a new store.")
                             .arg(reason));
        home.env.useLocale(QStringLiteral("zh_CN"));
        QTRY_COMPARE(text(), QStringLiteral("飞行记录无法写入：%1。记录将在新的存储中继续。").arg(reason));
        home.env.useLocale(QStringLiteral("en_US"));

        QVERIFY(QMetaObject::invokeMethod(home.item(QStringLiteral("storeFailureClose")), "clicked"));
        QVERIFY(!home.shows(QStringLiteral("storeFailureNotice")));
        store->updateFlightMetadata(QStringLiteral("f"), start.addSecs(6), 6, 10, 20, 30);
        QVERIFY(store->flush());
        QCOMPARE(store->getFlightRecord(QStringLiteral("f")).value()->durationSeconds, 6);
    }

    // Before the list is complete the two tiles close the menu and ask the operator to wait.
    void gatedTilesWaitForTheParameterList_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::newRow("calibration") << QStringLiteral("calibration");
        QTest::newRow("fc settings") << QStringLiteral("fc_settings");
    }
    void gatedTilesWaitForTheParameterList()
    {
        QFETCH(QString, tile);
        HomePage home;
        QTRY_VERIFY(home.main->isReady());
        QVERIFY(openMenu(home));
        QVERIFY(click(home.item(QStringLiteral("mainMenuTile_") + tile)));
        QTRY_VERIFY(!home.shows(QStringLiteral("mainMenuGrid")));
        QCOMPARE(Router::instance()->current(), QStringLiteral("/home"));
        QCOMPARE(home.toastMessages().last(), QStringLiteral("Please wait for parameters to load"));
    }

    // The parameter list completing while the menu is open lifts the dim at once; the
    // connection tile keeps the link state of the moment the menu opened.
    void theMenuFollowsTheParameterListButNotTheLink()
    {
        HomePage home;
        QTRY_VERIFY(home.main->isReady());
        QVERIFY(openMenu(home));
        home.connection()->connectionState()->setIsConnected(true);
        home.record()->updateParameterListComplete(true);
        QVERIFY(tileEnabled(home, "calibration"));
        QCOMPARE(home.item(QStringLiteral("mainMenuTile_connection"))
                     ->findChild<QQuickItem *>(QStringLiteral("subtitle"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("Disconnected"));
    }

    // Switching the interface language redraws the home page's texts.
    void switchingLanguageRedrawsTheHomePage()
    {
        HomePage home;
        QTRY_VERIFY(home.main->isReady());
        const QStringList keys{QStringLiteral("status.voltage"), QStringLiteral("status.cell"),
                               QStringLiteral("status.used"), QStringLiteral("status.speed")};
        const auto texts = [&keys] {
            QStringList all;
            for (const QString &key : keys)
                all << nimbrel::tr(key);
            return all;
        };
        const auto shown = [&home](const QString &text) { return home.env.visibleTexts().contains(text); };
        const QStringList english = texts();
        QTRY_VERIFY(std::all_of(english.cbegin(), english.cend(), shown));

        AppState::instance()->updateLanguage(AppEnums::Language::chinese);
        const QStringList chinese = texts();
        QVERIFY(chinese != english);
        QTRY_VERIFY(std::all_of(chinese.cbegin(), chinese.cend(), shown));
        QVERIFY(std::none_of(english.cbegin(), english.cend(), shown));
    }

    // The menu opens over a home page whose controller is registered, and no longer once
    // that controller has gone.
    void theMenuNeedsTheHomePagesController()
    {
        TestEnvironment env;
        env.openStore();
        MainBinding::dependencies();
        env.useLocale(QStringLiteral("en_US"));
        QSignalSpy shown(MainMenuDialog::instance(), &MainMenuDialog::showRequested);
        MainMenuDialog::instance()->show(nullptr, std::function<void()>());
        QCOMPARE(shown.count(), 1);

        nimbrel::Registry::remove<MainController>();
        MessageLog console("nimbrel.console");
        MainMenuDialog::instance()->show(nullptr, std::function<void()>());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(console.messages(),
                 QStringList{QStringLiteral("Failed to show main menu: MainController is not registered")});
    }

    void theMenuShowsEveryTile_data()
    {
        QTest::addColumn<AppEnums::Language>("language");
        QTest::newRow("English") << AppEnums::Language::english;
        QTest::newRow("Chinese") << AppEnums::Language::chinese;
    }
    // The open menu lays out every tile at a size a finger can tap, grows to hold them, and
    // cuts no tile's title or subtitle.
    void theMenuShowsEveryTile()
    {
        QFETCH(AppEnums::Language, language);
        HomePage home;
        QTRY_VERIFY(home.main->isReady());
        AppState::instance()->updateLanguage(language);
        QVERIFY(openMenu(home));
        QTRY_VERIFY(home.item(QStringLiteral("mainMenuGrid"))->height() > 200);
        for (const QVariant &tile : MainMenuDialog::tiles(false)) {
            const QString id = tile.toMap().value(QStringLiteral("id")).toString();
            const QQuickItem *item = home.item(QStringLiteral("mainMenuTile_") + id);
            QVERIFY2(item && item->width() > 100 && item->height() > 40, qPrintable(id));
            for (const char *line : {"title", "subtitle"}) {
                const QQuickItem *text = item->findChild<QQuickItem *>(QLatin1String(line));
                QVERIFY2(text, qPrintable(id + u' ' + QLatin1String(line)));
                QTRY_VERIFY2(!text->property("truncated").toBool(), qPrintable(id + u' ' + QLatin1String(line)));
            }
        }
    }

    // A link on which the aircraft says nothing is not called a working one on the menu
    // either: the tile tells what the connection page tells, whole.
    void theMenuTellsASilentLinkAsTheConnectionPageDoes()
    {
        HomePage home;
        FakeVehicle vehicle;
        QTRY_VERIFY(home.main->isReady());
        QVERIFY(home.connectTo(vehicle));
        QTRY_COMPARE(home.service()->linkState(), TelemetryService::LinkState::silent);
        QVERIFY(openMenu(home));
        const QQuickItem *subtitle =
            home.item(QStringLiteral("mainMenuTile_connection"))->findChild<QQuickItem *>(QStringLiteral("subtitle"));
        QVERIFY(subtitle);
        QCOMPARE(subtitle->property("text").toString(), QStringLiteral("Connected, no data from the aircraft"));
        QTRY_VERIFY(!subtitle->property("truncated").toBool());
    }

    void theMenuHasAColumnAtAnyWidth_data()
    {
        QTest::addColumn<double>("screen");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("800") << 800.0 << 400.0 << 2;
        QTest::newRow("600") << 600.0 << 400.0 << 2;
        QTest::newRow("599") << 599.0 << 539.1 << 3;
        QTest::newRow("300") << 300.0 << 270.0 << 1;
        QTest::newRow("120, narrower than a tile") << 120.0 << 108.0 << 1;
    }
    void theMenuHasAColumnAtAnyWidth()
    {
        QFETCH(double, screen);
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(MainMenuDialog::dialogWidth(screen), width);
        QCOMPARE(MainMenuDialog::columnCount(MainMenuDialog::dialogWidth(screen)), columns);
    }

    // An aircraft whose parameter download never ends is never asked for ATTITUDE or its home.
    void anUnfinishedParameterListAsksForNothing()
    {
        HomePage home;
        FakeVehicle vehicle;
        QTRY_VERIFY(home.main->isReady());
        QVERIFY(home.connectTo(vehicle));
        startTelemetry(vehicle);
        QVERIFY(vehicle.waitFor<ParamRequestList>());
        QVERIFY(letTelemetryFlow(home));
        QVERIFY(!home.record()->parameterListComplete());
        QVERIFY(intervalRequests(vehicle).isEmpty());
        QVERIFY(homeRequests(vehicle).isEmpty());
    }

    // About, privacy and consent enter "/home" anew: the page before it stops listening, so
    // one completed list still sends one request and one drop still clears the record.
    void aSecondEntryOfHomeDoesNotDoubleTheListeners()
    {
        HomePage home;
        FakeVehicle vehicle;
        vehicle.setParameters(someParameters(200));
        QTRY_VERIFY(home.main->isReady());
        QPointer<MainController> first = home.main;
        QPointer<MapViewController> firstMap = first->mapController();

        QVERIFY(Router::instance()->replaceAll(QStringLiteral("/home")));
        auto *second = nimbrel::Registry::find<MainController>();
        QVERIFY(second && second != first);
        QVERIFY(second->mapController() != firstMap);
        QTRY_VERIFY(second->isReady());
        QTRY_VERIFY(!first); // released with its page
        QVERIFY(!firstMap);
        home.main = second;

        QVERIFY(home.connectTo(vehicle));
        startTelemetry(vehicle);
        vehicle.sendEvery(20, gpsFix(10));
        QTRY_VERIFY_WITH_TIMEOUT(home.record()->parameterListComplete(), nimbrel::test::kStateWaitMs);
        QTRY_COMPARE(intervalRequests(vehicle).size(), 1);
        QVERIFY(letTelemetryFlow(home));
        QCOMPARE(intervalRequests(vehicle).size(), 1);
        QCOMPARE(homeRequests(vehicle).size(), 1);
    }
};

NIMBREL_TEST_CLASS(TestHomePage)
#include "tst_home_page.moc"
