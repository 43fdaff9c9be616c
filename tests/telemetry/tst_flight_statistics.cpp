#include "flight_statistics.h"
#include "geodesy.h"
#include "telemetry_data.h"
#include "test_suite.h"

#include <QTest>
#include <cmath>

using namespace std::chrono_literals;

namespace {

const QGeoCoordinate kHome(-35.3632621, 149.1652374);

// A record with its figures kept by a FlightStatistics on a clock the test turns.
struct Flight
{
    TelemetryData record;
    FlightStatistics statistics{&record};
    std::chrono::milliseconds now{1000000};

    Flight()
    {
        statistics.setClock([this] { return now; });
        statistics.setTickInterval(5ms);
        record.updateSatelliteCount(12);
    }
    // Time passes; the flight time is counted at the next tick.
    void pass(std::chrono::milliseconds span)
    {
        now += span;
        QTest::qWait(20);
    }
};

} // namespace

// The figures that follow the current flight: the distance from home, and since the
// last arming the highest altitude and ground speed, the time and the distance flown.
class TestFlightStatistics : public QObject
{
    Q_OBJECT

private slots:
    // No home, no distance; then the geodesic from home, whichever of the two moves.
    void theDistanceIsFromTheAircraftsHome()
    {
        Flight flight;
        TelemetryData &record = flight.record;
        const QGeoCoordinate out = kHome.atDistanceAndAzimuth(1500, 60);
        record.updatePosition(out);
        QVERIFY(std::isnan(record.distance()));
        record.updateHome(kHome, 584);
        QCOMPARE(record.distance(), nimbrel::geo::distanceMetres(kHome, out));
        const QGeoCoordinate moved = kHome.atDistanceAndAzimuth(300, 0);
        record.updateHome(moved, 590);
        QCOMPARE(record.distance(), nimbrel::geo::distanceMetres(moved, out));
        record.clear();
        QVERIFY(std::isnan(record.distance()));
        record.updateHome(kHome, 584); // a home before any position: still no distance
        QVERIFY(std::isnan(record.distance()));
    }

    // A short flight: what happens before arming does not count; the maxima keep the
    // highest values, the time counts while armed only, the distance sums the steps with
    // a fix; a disarm keeps the figures, the next arming starts them again.
    void theFiguresFollowTheCurrentFlight()
    {
        Flight flight;
        TelemetryData &record = flight.record;
        record.updatePosition(kHome);
        record.updateAltitude(700, 150); // before the flight
        record.updateGroundSpeed(90);
        record.updateAltitude(584.5, 0.5);
        record.updateGroundSpeed(0);
        flight.pass(60s);
        QCOMPARE(record.maxAltitude(), 0.0);
        QCOMPARE(record.flightTime(), 0);

        record.updateArmed(true);
        QCOMPARE(record.maxAltitude(), 0.5);
        QCOMPARE(record.maxGroundSpeed(), 0.0);
        QGeoCoordinate at = kHome;
        double flown = 0;
        for (const auto &[metres, altitude, speed] : {std::tuple{400.0, 60.0, 64.8}, {600.0, 121.5, 72.4},
                                                       {500.0, 80.0, 55.0}}) {
            const QGeoCoordinate next = at.atDistanceAndAzimuth(metres, 90);
            flown += nimbrel::geo::distanceMetres(at, next);
            at = next;
            record.updateAltitude(584 + altitude, altitude);
            record.updateGroundSpeed(speed);
            record.updatePosition(at);
            flight.pass(30s);
        }
        QCOMPARE(record.maxAltitude(), 121.5);
        QCOMPARE(record.maxGroundSpeed(), 72.4);
        QTRY_COMPARE(record.flightTime(), 90);
        QVERIFY(std::abs(record.totalDistance() - flown / 1000) < 1e-9);

        // Without a fix a position adds no distance.
        record.updateSatelliteCount(3);
        record.updatePosition(at.atDistanceAndAzimuth(5000, 0));
        record.updateSatelliteCount(12);
        QVERIFY(std::abs(record.totalDistance() - flown / 1000) < 1e-9);

        record.updateArmed(false);
        flight.pass(45s);
        record.updateAltitude(900, 300);
        record.updatePosition(kHome);
        QCOMPARE(record.flightTime(), 90);
        QCOMPARE(record.maxAltitude(), 121.5);
        QVERIFY(std::abs(record.totalDistance() - flown / 1000) < 1e-9);

        record.updateArmed(true);
        QCOMPARE(record.flightTime(), 0);
        QCOMPARE(record.totalDistance(), 0.0);
        QCOMPARE(record.maxAltitude(), 300.0);
        flight.pass(2500ms);
        QTRY_COMPARE(record.flightTime(), 2);
    }
};

NIMBREL_TEST_CLASS(TestFlightStatistics)
#include "tst_flight_statistics.moc"
