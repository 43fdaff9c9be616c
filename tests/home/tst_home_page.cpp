#include "app_state.h"
#include "home_fixture.h"
#include "main_menu_dialog.h"
#include "map_view_controller.h"
#include "test_suite.h"
#include "translator.h"

#include <QPointer>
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

bool isAttitudeEvery100ms(const CommandLong &command)
{
    return command.target_system == 1 && command.target_component == 0 && command.confirmation == 0
        && command.param1 == 30.0f && command.param2 == 100000.0f && command.param3 == 0 && command.param4 == 0
        && command.param5 == 0 && command.param6 == 0 && command.param7 == 0;
}

bool openMenu(HomePage &home)
{
    return click(home.item(QStringLiteral("statusBarSettings")))
        && QTest::qWaitFor([&] { return home.shows(QStringLiteral("mainMenuGrid")); }, 3000);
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
    // one ATTITUDE-interval request and frees the flight-controller tiles; a drop clears it all.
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
        QTRY_VERIFY_WITH_TIMEOUT(home.connection()->connectionState()->isConnected() && vehicle.hasStation(), 5000);
        startTelemetry(vehicle);
        vehicle.sendEvery(20, gpsFix(10));
        vehicle.sendEvery(20, positionAt({39.91, 116.41}));

        // A link made from the page takes the operator back home.
        QTRY_COMPARE(Router::instance()->current(), QStringLiteral("/home"));
        QTRY_VERIFY(home.shows(QStringLiteral("moreDataButton")));
        QTRY_VERIFY(home.shows(QStringLiteral("followAircraftButton")));
        QTRY_VERIFY(home.shows(QStringLiteral("aircraftMarker")));
        QTRY_VERIFY(home.item(QStringLiteral("setHomeButton"))->isEnabled());

        QTRY_VERIFY_WITH_TIMEOUT(home.record()->parameterListComplete(), 10000);
        QTRY_COMPARE(intervalRequests(vehicle).size(), 1);
        QVERIFY(isAttitudeEvery100ms(intervalRequests(vehicle).first()));

        QVERIFY(openMenu(home));
        QVERIFY(tileEnabled(home, "calibration"));
        QVERIFY(tileEnabled(home, "fc_settings"));
        QVERIFY(click(home.item(QStringLiteral("mainMenuTile_calibration"))));
        QTRY_COMPARE(Router::instance()->current(), QStringLiteral("/fc_calibration"));
        QVERIFY(Router::instance()->back());

        home.connection()->disconnect();
        QTRY_VERIFY(!home.connection()->connectionState()->isConnected());
        QTRY_VERIFY(!home.record()->parameterListComplete());
        QVERIFY(!home.service()->isPositionValid());
        QTRY_VERIFY(!home.shows(QStringLiteral("followAircraftButton")));
        QCOMPARE(intervalRequests(vehicle).size(), 1);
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

    // The open menu lays out every tile at a size a finger can tap, and grows to hold them.
    void theMenuShowsEveryTile()
    {
        HomePage home;
        QTRY_VERIFY(home.main->isReady());
        QVERIFY(openMenu(home));
        QTRY_VERIFY(home.item(QStringLiteral("mainMenuGrid"))->height() > 200);
        for (const QVariant &tile : MainMenuDialog::tiles(false)) {
            const QString id = tile.toMap().value(QStringLiteral("id")).toString();
            const QQuickItem *item = home.item(QStringLiteral("mainMenuTile_") + id);
            QVERIFY2(item && item->width() > 100 && item->height() > 40, qPrintable(id));
        }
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

    // An aircraft whose parameter download never ends is never asked for ATTITUDE.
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
        QTRY_VERIFY_WITH_TIMEOUT(home.record()->parameterListComplete(), 10000);
        QTRY_COMPARE(intervalRequests(vehicle).size(), 1);
        QVERIFY(letTelemetryFlow(home));
        QCOMPARE(intervalRequests(vehicle).size(), 1);
    }
};

NIMBREL_TEST_CLASS(TestHomePage)
#include "tst_home_page.moc"
