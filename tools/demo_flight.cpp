#include "demo_flight.h"

#include "telemetry_data.h"
#include "telemetry_service.h"

#include <QDateTime>

namespace demo {

void fly(TelemetryService &telemetry, const QGeoCoordinate &home)
{
    TelemetryData &record = *telemetry.telemetryData();
    record.updateGpsStatus(14);
    record.updateGpsFixType(QStringLiteral("3D_FIX"));
    record.updateGpsAccuracy(0.7, 1.1);

    // A climb-out to the north-east, a wide turn and a leg back towards the west.
    QGeoCoordinate at = home;
    double bearing = 48;
    record.updatePosition(at);
    for (int i = 0; i < 760; ++i) {
        if (i > 220 && i < 470)
            bearing += 0.62;
        else if (i >= 470)
            bearing -= 0.28;
        at = at.atDistanceAndAzimuth(2.6, bearing);
        record.updatePosition(at);
    }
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
    record.updateArmed(true);
    record.updateFlightMode(QStringLiteral("CRUISE"));
    record.updateLandedState(QStringLiteral("IN_AIR"));
    record.updateSystemStatus(23, 5.08);
    record.setWindSpeed(4.2);
    record.setWindDirection(-35);
    record.updateStatusText(QStringLiteral("EKF3 IMU0 is using GPS"), 6);
    record.updateStatusText(QStringLiteral("Throttle armed"), 6);
    record.updateParameterListComplete(true);
    telemetry.setIsPositionValid(true);
}

} // namespace demo
