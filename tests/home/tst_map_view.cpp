#include "geodesy.h"
#include "home_fixture.h"
#include "live_link.h"
#include "manual_animation_clock.h"
#include "map_camera_controller.h"
#include "map_view_controller.h"
#include "number_text.h"
#include "test_suite.h"
#include "translator.h"

#include <cmath>

using namespace fixtures;

namespace {

const QGeoCoordinate kStation(39.9100, 116.4000);

// The home page with its map laid out and a hand-driven clock for the camera's moves.
struct HomeMap : HomePage
{
    ManualAnimationClock clock;
    MapViewController *view = nullptr;
    MapState *state = nullptr;

    explicit HomeMap(LocationUtil::SourceFactory location = ScriptedPositionSource::factory())
        : HomePage(std::move(location))
    {
        view = main->mapController();
        state = view->mapState();
        view->setAnimationClock(&clock);
    }
    ~HomeMap() { view->setAnimationClock(nullptr); }

    bool mapReady() const
    {
        return QTest::qWaitFor([this] { return state->mapController() && state->mapController()->camera(); },
                               nimbrel::test::kStateWaitMs);
    }
    ScriptedPositionSource *location() const
    {
        // The caller looks at what comes back: null when no source started in time.
        static_cast<void>(QTest::qWaitFor(
            [] { return ScriptedPositionSource::latest() && ScriptedPositionSource::latest()->isStarted(); },
                nimbrel::test::kStateWaitMs));
        return ScriptedPositionSource::latest();
    }
    MapCamera camera() const { return *state->mapController()->camera(); }
    // Runs the camera's moves to their end.
    void settle() { clock.advance(1000); }
    // The first fix centres the map on the ground station.
    bool atStation()
    {
        if (!mapReady() || !location())
            return false;
        location()->deliver(kStation);
        settle();
        return state->hasInitialPosition();
    }
};

bool near(const QGeoCoordinate &a, const QGeoCoordinate &b)
{
    return a.distanceTo(b) < 1;
}

// The value a status-bar tile shows.
QString tileText(const HomePage &home, const char *key)
{
    QQuickItem *tile = home.item(QStringLiteral("statusTile_") + QLatin1String(key));
    QQuickItem *value = tile ? tile->findChild<QQuickItem *>(QStringLiteral("statusItemValue")) : nullptr;
    return value ? value->property("text").toString() : QStringLiteral("(no tile)");
}

} // namespace

class TestMapView : public QObject
{
    Q_OBJECT

private slots:
    // The first fix moves the home marker and the camera (zoom 15); later fixes only the
    // marker. Before it there is no home marker: the map's starting centre is no home.
    void theFirstFixCentresTheMap()
    {
        HomeMap home;
        QVERIFY(home.mapReady());
        QVERIFY(!home.state->hasInitialPosition());
        QVERIFY(!home.state->homePosition().isValid());
        QVERIFY(!home.shows(QStringLiteral("homeMarker")));
        QVERIFY(home.location());

        home.location()->deliver(kStation);
        QCOMPARE(home.state->homePosition(), kStation);
        QCOMPARE(home.state->center(), kStation);
        QCOMPARE(home.state->zoom(), 15.0);
        home.settle();
        QVERIFY(near(home.camera().center(), kStation));
        QCOMPARE(home.camera().zoom, 15.0);

        const QGeoCoordinate moved = kStation.atDistanceAndAzimuth(500, 90);
        home.location()->deliver(moved);
        home.settle();
        QCOMPARE(home.state->homePosition(), moved);
        QCOMPARE(home.state->center(), kStation);
        QVERIFY(near(home.camera().center(), kStation));
        QTRY_VERIFY(near(home.item(QStringLiteral("homeMarker"))->property("coordinate").value<QGeoCoordinate>(),
                         moved));
        QVERIFY(home.shows(QStringLiteral("homeMarker")));
    }

    // Without a fix there is no home marker, and the operator hears once why (a slow fix
    // is no failure).
    void withoutAFixThereIsNoHomeMarker_data()
    {
        QTest::addColumn<LocationUtil::SourceFactory>("location");
        QTest::addColumn<QString>("notice");
        QTest::newRow("permission refused") << ScriptedPositionSource::factory(QGeoPositionInfoSource::AccessError)
                                            << nimbrel::tr(QStringLiteral("location.permission_denied"));
        QTest::newRow("source closed") << ScriptedPositionSource::factory(QGeoPositionInfoSource::ClosedError)
                                       << nimbrel::tr(QStringLiteral("location.get_failed"));
        QTest::newRow("no source at all") << LocationUtil::SourceFactory([](QObject *) { return nullptr; })
                                          << nimbrel::tr(QStringLiteral("location.get_failed"));
        QTest::newRow("no fix yet") << ScriptedPositionSource::factory(QGeoPositionInfoSource::UpdateTimeoutError)
                                    << QString();
    }
    void withoutAFixThereIsNoHomeMarker()
    {
        QFETCH(LocationUtil::SourceFactory, location);
        QFETCH(QString, notice);
        HomeMap home(location);
        QVERIFY(home.mapReady());
        QTRY_VERIFY(notice.isEmpty() || home.toastMessages().contains(notice));
        if (notice.isEmpty())
            QVERIFY(home.toastMessages().isEmpty());
        else
            QCOMPARE(home.toastMessages().count(notice), 1);
        QVERIFY(!home.state->homePosition().isValid());
        QVERIFY(!home.shows(QStringLiteral("homeMarker")));
        QVERIFY(!home.state->hasInitialPosition());
    }

    // The first valid aircraft position centres the map on it; follow mode then keeps the
    // aircraft and the home marker in view, moving only when one of them leaves the inner
    // 80 %; the locate button ends it.
    void followModeKeepsAircraftAndHomeInView()
    {
        HomeMap home;
        QVERIFY(home.atStation());
        TelemetryData *record = home.record();
        makeLinkLive(*home.service());

        home.view->toggleFollowAircraft(kStation, false);
        QVERIFY(!home.state->isFollowingAircraft());
        QCOMPARE(home.toastMessages().last(), nimbrel::tr(QStringLiteral("map.wait_for_aircraft")));

        const QGeoCoordinate close = kStation.atDistanceAndAzimuth(300, 45);
        home.service()->setIsPositionValid(true);
        home.settle();
        QVERIFY(near(home.camera().center(), kStation)); // no position yet: nothing to centre on
        record->setPosition(close);
        home.settle();
        QVERIFY(near(home.camera().center(), close));
        QCOMPARE(home.camera().zoom, 15.0);
        home.view->toggleFollowAircraft(close, true);
        QVERIFY(home.state->isFollowingAircraft());
        home.settle();
        QVERIFY(near(home.camera().center(), close));

        // Both inside the inner part: nothing moves.
        record->setPosition(close.atDistanceAndAzimuth(100, 0));
        home.settle();
        QVERIFY(near(home.camera().center(), close));
        QCOMPARE(home.state->zoom(), 15.0);

        // The aircraft far out: the camera goes to the midpoint, zoomed out to fit both.
        const QGeoCoordinate far = kStation.atDistanceAndAzimuth(20000, 90);
        record->setPosition(far);
        const QGeoCoordinate middle((far.latitude() + kStation.latitude()) / 2,
                                    (far.longitude() + kStation.longitude()) / 2);
        QVERIFY(near(home.state->center(), middle));
        QVERIFY(home.state->zoom() < 15);
        home.settle();
        QVERIFY(near(home.camera().center(), middle));
        QCOMPARE(home.camera().zoom, home.state->zoom());

        // An invalid position moves nothing, even far away.
        home.service()->setIsPositionValid(false);
        record->setPosition(kStation.atDistanceAndAzimuth(80000, 180));
        home.settle();
        QVERIFY(near(home.camera().center(), middle));

        QVERIFY(click(home.item(QStringLiteral("locateButton"))));
        QVERIFY(!home.state->isFollowingAircraft());
        home.settle();
        QVERIFY(near(home.camera().center(), kStation));
        QCOMPARE(home.camera().zoom, 15.0);
    }

    // Without a fix of the ground station and without the aircraft's home, the map still
    // shows the aircraft: its first position centres the map, and follow mode brings it
    // back into view, never the map's starting centre.
    void withoutAHomeTheMapShowsTheAircraft()
    {
        HomeMap home(ScriptedPositionSource::factory(QGeoPositionInfoSource::AccessError));
        QVERIFY(home.mapReady());
        makeLinkLive(*home.service());
        TelemetryData *record = home.record();
        const QGeoCoordinate aircraft(-35.3632621, 149.1652374);
        record->setPosition(aircraft);
        home.service()->setIsPositionValid(true);
        home.settle();
        QVERIFY(near(home.camera().center(), aircraft));
        QVERIFY(!home.state->homePosition().isValid());
        QVERIFY(std::isnan(record->distance()));

        home.view->toggleFollowAircraft(aircraft, true);
        home.settle();
        const QGeoCoordinate away = aircraft.atDistanceAndAzimuth(30000, 270);
        record->setPosition(away);
        home.settle();
        QVERIFY(near(home.camera().center(), away));
        record->setPosition(away.atDistanceAndAzimuth(50, 0)); // in view: nothing moves
        home.settle();
        QVERIFY(near(home.camera().center(), away));
    }

    // A long press sends the aircraft to the point only while it is armed with 6 or more satellites.
    void aLongPressSendsAnArmedAircraftThere_data()
    {
        QTest::addColumn<bool>("armed");
        QTest::addColumn<int>("satellites");
        QTest::addColumn<bool>("sent");
        QTest::newRow("armed, 6") << true << 6 << true;
        QTest::newRow("armed, 5") << true << 5 << false;
        QTest::newRow("disarmed, 12") << false << 12 << false;
    }
    void aLongPressSendsAnArmedAircraftThere()
    {
        QFETCH(bool, armed);
        QFETCH(int, satellites);
        QFETCH(bool, sent);
        HomeMap home;
        FakeVehicle vehicle;
        QVERIFY(home.mapReady());
        QVERIFY(home.connectTo(vehicle));
        startTelemetry(vehicle, armed ? 0x81 : 0x01);
        vehicle.sendEvery(20, gpsFix(uint8_t(satellites)));
        vehicle.sendEvery(20, positionAt(kStation));
        QTRY_COMPARE(home.record()->satelliteCount(), satellites);
        QTRY_COMPARE(home.record()->armed(), armed);

        const QGeoCoordinate target(39.95, 116.45);
        home.view->onMapLongPress({}, target);
        if (!sent) {
            QCOMPARE(home.toastMessages().last(), nimbrel::tr(QStringLiteral("mission.waypoint.nofix")));
            QVERIFY(letTelemetryFlow(home));
            QVERIFY(vehicle.receivedOf<CommandInt>().isEmpty());
            return;
        }
        QVERIFY(vehicle.waitFor<CommandInt>());
        const CommandInt command = vehicle.receivedOf<CommandInt>().first();
        QCOMPARE(command.command, uint16_t(192)); // DO_REPOSITION
        QCOMPARE(command.x, 399500000);
        QCOMPARE(command.y, 1164500000);
        // Said once the aircraft has accepted it, not when it left.
        QTRY_VERIFY(!home.toastMessages().isEmpty()
                    && home.toastMessages().last() == nimbrel::tr(QStringLiteral("map.goto_sent")));
    }

    // The aircraft's home is the home: asked for once the parameter list is complete, or
    // sent by the aircraft when it sets one. The marker stands on it and the distance is
    // measured from it. Before, the station's fix places the marker, but no distance is
    // shown: the station is no home.
    void theAircraftsHomeIsTheHome_data()
    {
        QTest::addColumn<bool>("knownAtConnect");
        QTest::newRow("asked for") << true;
        QTest::newRow("set while linked") << false;
    }
    void theAircraftsHomeIsTheHome()
    {
        QFETCH(bool, knownAtConnect);
        HomeMap home;
        FakeVehicle vehicle;
        const QGeoCoordinate aircraftHome = kStation.atDistanceAndAzimuth(2500, 135);
        if (knownAtConnect)
            vehicle.setHome(aircraftHome, 60);
        vehicle.setParameters(someParameters(100));
        QVERIFY(home.atStation());
        QVERIFY(home.connectTo(vehicle));
        startTelemetry(vehicle);
        const QGeoCoordinate aircraft = aircraftHome.atDistanceAndAzimuth(1800, 300);
        vehicle.sendEvery(20, gpsFix(12));
        vehicle.sendEvery(20, positionAt(aircraft));
        QTRY_VERIFY_WITH_TIMEOUT(home.record()->parameterListComplete(), nimbrel::test::kStateWaitMs);
        if (!knownAtConnect) {
            QTRY_VERIFY(std::ranges::any_of(vehicle.receivedOf<CommandLong>(),
                                            [](const CommandLong &command) { return command.command == 512; }));
            QVERIFY(letTelemetryFlow(home));
            QVERIFY(!home.record()->home().isValid());
            QVERIFY(near(home.state->homePosition(), kStation));
            QCOMPARE(tileText(home, "distance"), "--");
            vehicle.setHome(aircraftHome, 60);
            vehicle.sendHome();
        }
        // Home and position are looked at together, once both are in: on a loaded machine the
        // link can lapse and clear the record between two looks, and the next complete list
        // asks for home again.
        const auto homeAndPosition = [&] {
            const TelemetryData &record = *home.record();
            return record.home().isValid() && near(record.home(), aircraftHome) && record.homeAltitude() == 60.0
                && record.hasPosition() && near(record.position(), aircraft);
        };
        QTRY_VERIFY_WITH_TIMEOUT(homeAndPosition(), 20000);
        QVERIFY(near(home.state->homePosition(), aircraftHome));
        const double distance = nimbrel::geo::distanceMetres(home.record()->home(), home.record()->position());
        QVERIFY2(std::abs(distance - 1800) < 10, qPrintable(QString::number(distance)));
        QTRY_VERIFY(near(home.item(QStringLiteral("homeMarker"))->property("coordinate").value<QGeoCoordinate>(),
                         aircraftHome));
        QTRY_COMPARE(tileText(home, "distance"), nimbrel::NumberText::fixed(distance, 0));
        home.location()->deliver(kStation.atDistanceAndAzimuth(40, 0)); // the station moves: home stays
        QVERIFY(near(home.state->homePosition(), aircraftHome));
    }

    // A link lost in flight: the status bar keeps the last values in grey and says how long
    // the link has been lost, the aircraft stays where it was last seen, drawn as stale;
    // when the aircraft is back on its port the station takes the link back by itself.
    void aLinkLostInFlight()
    {
        HomeMap home;
        FakeVehicle vehicle;
        QVERIFY(home.atStation());
        QVERIFY(home.connectTo(vehicle));
        const quint16 port = vehicle.listenTcp();
        startTelemetry(vehicle, 0x81); // armed
        const QGeoCoordinate aircraft = kStation.atDistanceAndAzimuth(900, 30);
        vehicle.sendEvery(20, gpsFix(12));
        vehicle.sendEvery(20, positionAt(aircraft));
        QTRY_VERIFY(home.shows(QStringLiteral("aircraftMarker")));
        QTRY_COMPARE(tileText(home, "arm"), "UNLOCKED");
        QTRY_COMPARE(tileText(home, "altitude"), "120.0"); // the bar renders once a frame
        QVERIFY(!home.shows(QStringLiteral("staleBadge")));

        vehicle.closeTcp();
        QTRY_VERIFY(!home.connection()->connectionState()->isConnected());
        QTRY_VERIFY(tileText(home, "arm").startsWith(QStringLiteral("LINK LOST 0:0")));
        QVERIFY(tileText(home, "mode").startsWith(QStringLiteral("LINK LOST 0:0")));
        QCOMPARE(tileText(home, "altitude"), "120.0");
        QCOMPARE(tileText(home, "gps"), "12");
        QVERIFY(home.shows(QStringLiteral("aircraftMarker")));
        QVERIFY(near(home.item(QStringLiteral("aircraftMarker"))->property("coordinate").value<QGeoCoordinate>(),
                     aircraft));
        QVERIFY(home.shows(QStringLiteral("staleBadge")));

        QCOMPARE(vehicle.listenTcp(port), port);
        QTRY_VERIFY_WITH_TIMEOUT(vehicle.hasStation(), nimbrel::test::kStateWaitMs);
        QTRY_COMPARE(tileText(home, "arm"), "UNLOCKED");
        QTRY_VERIFY(!home.shows(QStringLiteral("staleBadge")));
        QTRY_COMPARE(tileText(home, "gps"), "12");
        QTRY_COMPARE(tileText(home, "altitude"), "120.0");
    }

    // Set Home needs more than 6 satellites and makes the aircraft's position the home:
    // the marker and the distance follow it, and the station's fixes no longer move it.
    // Before, the station's fix places the marker but gives no distance: it is no home.
    void setHomeNeedsSevenSatellites()
    {
        HomeMap home;
        FakeVehicle vehicle;
        QVERIFY(home.atStation());
        QVERIFY(home.connectTo(vehicle));
        startTelemetry(vehicle);
        const QGeoCoordinate aircraft = kStation.atDistanceAndAzimuth(800, 200);
        const int fix = vehicle.sendEvery(20, gpsFix(6));
        const int position = vehicle.sendEvery(20, positionAt(aircraft));
        QTRY_VERIFY(home.service()->isPositionValid());
        QTRY_VERIFY(near(home.record()->position(), aircraft));
        QVERIFY(std::isnan(home.record()->distance()));
        QVERIFY(!home.view->canSetHome());
        QVERIFY(!home.item(QStringLiteral("setHomeButton"))->isEnabled());

        vehicle.stopSending(fix);
        vehicle.sendEvery(20, gpsFix(7));
        QTRY_VERIFY(home.view->canSetHome());
        QTRY_VERIFY(home.item(QStringLiteral("setHomeButton"))->isEnabled());
        QVERIFY(click(home.item(QStringLiteral("setHomeButton"))));
        QVERIFY(near(home.state->homePosition(), aircraft));
        QVERIFY(near(home.record()->home(), aircraft));
        QVERIFY(home.record()->distance() < 1);
        QCOMPARE(home.toastMessages().last(), nimbrel::tr(QStringLiteral("home_position_set")));
        home.settle();
        QVERIFY(near(home.camera().center(), aircraft));

        home.location()->deliver(kStation.atDistanceAndAzimuth(50, 0));
        QVERIFY(near(home.state->homePosition(), aircraft));
        vehicle.stopSending(position);
        const QGeoCoordinate further = aircraft.atDistanceAndAzimuth(1200, 10);
        vehicle.sendEvery(20, positionAt(further));
        QTRY_VERIFY(near(home.record()->position(), further));
        QCOMPARE(home.record()->distance(),
                 nimbrel::geo::distanceMetres(home.record()->home(), home.record()->position()));
        QVERIFY(std::abs(home.record()->distance() - 1200) < 5); // Qt measures on a sphere
    }
};

NIMBREL_TEST_CLASS(TestMapView)
#include "tst_map_view.moc"
