/*
 * Fills the app's telemetry record with made-up but consistent figures through the same update
 * calls a live link drives. fly leaves one snapshot: a GPS fix, home, armed, a track of 760
 * positions 2.6 m apart, then the final figures. recordFlights finds the recorder, link state and
 * telemetry service in the Registry and gives the recorder a clock it advances by hand. For each
 * flight, oldest first, it raises the link, feeds samples at 2 Hz built by loopAt and flyAt, then
 * drops the link and clears the record.
 */
#include "demo_flight.h"

#include "connection_state.h"
#include "flight_record_service.h"
#include "registry.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

#include <QDateTime>
#include <QtMath>
#include <cmath>

namespace demo {

void fly(TelemetryService &telemetry, const QGeoCoordinate &home)
{
    TelemetryData &record = *telemetry.telemetryData();
    record.updateSatelliteCount(14);
    record.updateGpsFixType(QStringLiteral("3D_FIX"));
    record.updateGpsAccuracy(0.7, 1.1);

    record.updateHome(home, 44);
    record.updateArmed(true); // the flight's figures start here
    // A climb-out to the north-east, a wide turn and a leg back towards the west.
    QGeoCoordinate at = home;
    double bearing = 48;
    record.updatePosition(at);
    record.updateAltitude(268.0, 223.8); // the top of the climb
    record.updateGroundSpeed(84.6);
    // Steps 0 to 220 keep 48°, steps 221 to 469 turn right 0.62° each (about 154°), and steps 470
    // to 759 turn back left 0.28° each (about 81°), ending near 121°.
    for (int i = 0; i < 760; ++i) {
        if (i > 220 && i < 470)
            bearing += 0.62;
        else if (i >= 470)
            bearing -= 0.28;
        at = at.atDistanceAndAzimuth(2.6, bearing);
        record.updatePosition(at);
    }
    // Adding 360 before fmod keeps a negative bearing in 0 to 360 as well.
    record.updateHeading(std::fmod(bearing + 360, 360));
    record.updateCourseOverGround(std::fmod(bearing + 360, 360));
    record.updateAttitude(3.5, -14.0, std::fmod(bearing + 360, 360));
    record.updateAltitude(214.6, 162.3);
    record.updateSpeed(68.4, 72.0);
    record.updateVerticalSpeed(0.6);
    record.updateThrottle(54);
    record.updateBattery(71, 15.86, 11.3);
    record.setUsedMah(1280);
    record.updateSignal(92, 97);
    record.updateFlightMode(QStringLiteral("CRUISE"));
    record.updateLandedState(QStringLiteral("IN_AIR"));
    record.updateSystemStatus(23, 5.08);
    record.updateWind(4.2, 325);
    record.updateBoardTemperature(38.5);
    record.setFlightTime(754);
    record.updateStatusText(QStringLiteral("EKF3 IMU0 is using GPS"), 6);
    record.updateStatusText(QStringLiteral("Throttle armed"), 6);
    record.updateParameterListComplete(true);
    telemetry.setIsPositionValid(true);
}

namespace {

// The flights' lengths in seconds, newest first.
constexpr int kDurations[] = {1520, 734, 3925, 95, 2210, 48, 1185, 2870};

// Where a patrol of figure eights that leaves `home` and comes back stands at `phase` (0
// to 1): `laps` eights, twice `radius` wide, turning slowly about home as they go.
QGeoCoordinate loopAt(const QGeoCoordinate &home, double phase, double radius, int laps, double bearing)
{
    // At phase 0 and 1 both east and north are 0, so every patrol starts and ends at home.
    const double t = 2 * M_PI * laps * phase;
    const double east = 2 * radius * std::sin(t), north = radius * std::sin(2 * t);
    const double turn = qDegreesToRadians(bearing + 60 * phase);
    const double x = east * std::cos(turn) - north * std::sin(turn), y = east * std::sin(turn) + north * std::cos(turn);
    // atan2 of east over north gives the azimuth clockwise from north that atDistanceAndAzimuth
    // takes.
    return home.atDistanceAndAzimuth(std::hypot(x, y), qRadiansToDegrees(std::atan2(x, y)));
}

// One sample at `at`: climbing to `ceiling` and down again at about `cruise` km/h, the
// battery running down, the link weaker far out.
void flyAt(TelemetryData &record, double phase, int seconds, double ceiling, double cruise,
           const QGeoCoordinate &at, double bearing)
{
    // The climb factor ramps from 0 to 1 over the first eighth and back over the last; at phase
    // 0.05 it is 0.4.
    const double climb = std::min({1.0, phase * 8, (1 - phase) * 8});
    const double relative = ceiling * climb + 6 * std::sin(phase * 40);
    const double ground = climb > 0.05 ? cruise + 9 * std::sin(phase * 23) : 8 * climb / 0.05;
    const bool far = std::sin(M_PI * phase) > 0.9;
    record.updateSatelliteCount(phase > 0.5 ? 11 : 15);
    // 438 matches the home altitude that recordFlights sets, so the first figure is relative plus
    // home.
    record.updateAltitude(438 + relative, relative);
    record.updateSpeed(ground, ground + 4 + 3 * std::cos(phase * 17));
    const double climbing = phase < 0.125 ? 1 : phase > 0.875 ? -1 : 0;
    // The climb covers 8 × ceiling over the flight's length, and 240 is 6 × 40 from the altitude
    // wobble's rate of change, both divided by the seconds.
    record.updateVerticalSpeed((8 * ceiling * climbing + 240 * std::cos(phase * 40)) / seconds);
    record.updateAttitude(2 + 3 * std::sin(phase * 31), climb < 1 ? 0 : 18 + 6 * std::sin(phase * 13), bearing);
    record.updateHeading(bearing);
    record.updateBattery(int(std::lround(100 - 78 * phase)), 16.7 - 2.1 * phase, climb > 0.05 ? 11.5 : 0.6);
    record.updateSignal(far ? 62 : 96, far ? 74 : 98);
    record.updateArmed(phase > 0.004 && phase < 0.996);
    record.updateFlightMode(phase < 0.1 ? QStringLiteral("TAKEOFF") : phase > 0.88 ? QStringLiteral("RTL")
                                                                                   : QStringLiteral("AUTO"));
    record.updatePosition(at);
}

} // namespace

QStringList recordFlights(int count, const QGeoCoordinate &home, const QDateTime &newestStart)
{
    using nimbrel::Registry;
    auto *recorder = Registry::find<FlightRecordService>();
    auto *link = Registry::find<ConnectionState>();
    auto *telemetry = Registry::find<TelemetryService>();
    if (!recorder || !link || !telemetry)
        qFatal("recording demo flights needs the home page's services");
    TelemetryData &record = *telemetry->telemetryData();
    QDateTime clock;
    // The lambda holds clock by reference, so the recorder's time follows each change to it; it
    // must be replaced, as at the end, before clock goes out of scope.
    recorder->setClock([&clock] { return clock; });
    constexpr int kRateHz = 2;
    QStringList ids;
    for (int flight = count - 1; flight >= 0; --flight) {
        const int seconds = kDurations[flight % std::size(kDurations)];
        const double cruise = 55 + 4.5 * (flight % 4);
        // The cap fits one eight (about 11.3 radii) into the distance flown: flight 5, at 59.5
        // km/h for 48 s, covers about 793 m, so its radius is about 70 m, not 300.
        const double radius = std::min(300 + 90.0 * (flight % 5), cruise / 3.6 * seconds / 11.3);
        // About as many eights as the cruise speed covers in the time (one is some 11 radii).
        const int laps = std::max(1, int(std::lround(cruise / 3.6 * seconds / (11.3 * radius))));
        // Flights start a day apart, and 0, 40 or 80 minutes earlier by flight % 3.
        clock = newestStart.addDays(-flight).addSecs(-2400 * (flight % 3));
        link->setIsConnected(true);
        record.updateHome(home, 438); // the record's distance is measured from it
        if (recorder->currentFlight())
            ids.prepend(recorder->currentFlight()->id);
        QGeoCoordinate last = home;
        for (int i = 1; i <= seconds * kRateHz; ++i) {
            clock = clock.addMSecs(1000 / kRateHz);
            const double phase = double(i) / (seconds * kRateHz);
            const QGeoCoordinate next = loopAt(home, phase, radius, laps, 40.0 * flight);
            flyAt(record, phase, seconds, 100 + 12 * (flight % 5), cruise, next,
                  last.distanceTo(next) > 0 ? last.azimuthTo(next) : 0);
            last = next;
        }
        link->setIsConnected(false);
        // Dropping the link ends the flight, and clearing the record leaves nothing for the next
        // one to inherit.
        record.clear();
    }
    recorder->setClock([] { return QDateTime::currentDateTime(); });
    return ids;
}

} // namespace demo
