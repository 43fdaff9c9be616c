#include "home_fixture.h"
#include "manual_animation_clock.h"
#include "map_camera_controller.h"
#include "map_view_controller.h"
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
        return QTest::qWaitFor([this] { return state->mapController() && state->mapController()->camera(); }, 5000);
    }
    ScriptedPositionSource *location() const
    {
        QTest::qWaitFor([] { return ScriptedPositionSource::latest() && ScriptedPositionSource::latest()->isStarted(); },
                        5000);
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

} // namespace

class TestMapView : public QObject
{
    Q_OBJECT

private slots:
    // The first fix moves the home marker and the camera (zoom 15); later fixes only the marker.
    void theFirstFixCentresTheMap()
    {
        HomeMap home;
        QVERIFY(home.mapReady());
        QVERIFY(!home.state->hasInitialPosition());
        QCOMPARE(home.state->homePosition(), MapState::initialCenter());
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
    }

    // Without a fix the station's marker stays where the map starts, and the operator hears
    // once why (a slow fix is no failure).
    void withoutAFixTheMarkerStaysAtTheStart_data()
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
    void withoutAFixTheMarkerStaysAtTheStart()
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
        QCOMPARE(home.state->homePosition(), MapState::initialCenter());
        QVERIFY(!home.state->hasInitialPosition());
    }

    // Follow mode keeps the aircraft and the station in view, moving only when one of them
    // leaves the inner 80 %; the locate button ends it.
    void followModeKeepsAircraftAndStationInView()
    {
        HomeMap home;
        QVERIFY(home.atStation());
        TelemetryData *record = home.record();

        home.view->toggleFollowAircraft(kStation, false);
        QVERIFY(!home.state->isFollowingAircraft());
        QCOMPARE(home.toastMessages().last(), nimbrel::tr(QStringLiteral("map.wait_for_aircraft")));

        const QGeoCoordinate close = kStation.atDistanceAndAzimuth(300, 45);
        home.service()->setIsPositionValid(true);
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
        QCOMPARE(home.toastMessages().last(), nimbrel::tr(QStringLiteral("map.goto_sent")));
    }

    // Set Home needs more than 6 satellites; the station's next fix takes the marker back.
    // The record's distance follows the aircraft and the home marker while the fix is valid.
    void setHomeNeedsSevenSatellites()
    {
        HomeMap home;
        FakeVehicle vehicle;
        QVERIFY(home.atStation());
        QVERIFY(home.connectTo(vehicle));
        startTelemetry(vehicle);
        const QGeoCoordinate aircraft = kStation.atDistanceAndAzimuth(800, 200);
        const int fix = vehicle.sendEvery(20, gpsFix(6));
        vehicle.sendEvery(20, positionAt(aircraft));
        QTRY_VERIFY(home.service()->isPositionValid());
        QTRY_VERIFY(near(home.record()->position(), aircraft));
        QVERIFY(std::abs(home.record()->distance() - 800) < 2); // the sphere's radius differs from Qt's
        QVERIFY(!home.view->canSetHome());
        QVERIFY(!home.item(QStringLiteral("setHomeButton"))->isEnabled());

        vehicle.stopSending(fix);
        vehicle.sendEvery(20, gpsFix(7));
        QTRY_VERIFY(home.view->canSetHome());
        QTRY_VERIFY(home.item(QStringLiteral("setHomeButton"))->isEnabled());
        QVERIFY(click(home.item(QStringLiteral("setHomeButton"))));
        QVERIFY(near(home.state->homePosition(), aircraft));
        QVERIFY(home.record()->distance() < 1);
        QCOMPARE(home.toastMessages().last(), nimbrel::tr(QStringLiteral("home_position_set")));
        home.settle();
        QVERIFY(near(home.camera().center(), aircraft));

        home.location()->deliver(kStation.atDistanceAndAzimuth(50, 0));
        QVERIFY(near(home.state->homePosition(), kStation.atDistanceAndAzimuth(50, 0)));
        QVERIFY(std::abs(home.record()->distance() - kStation.atDistanceAndAzimuth(50, 0).distanceTo(aircraft)) < 2);
        home.service()->setIsPositionValid(false);
        QCOMPARE(home.record()->distance(), 0.0);
    }
};

NIMBREL_TEST_CLASS(TestMapView)
#include "tst_map_view.moc"
