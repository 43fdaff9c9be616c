/*
 * Keeps the plausible range of each telemetry field and tests readings against it. of gives a
 * field's inclusive bounds, contains tests a value against them, and checked turns a failing value
 * into NaN. onTheGlobe tests a latitude and longitude pair.
 */
#include "telemetry_range.h"

#include <cmath>

namespace TelemetryRange {

Bounds of(Field field)
{
    switch (field) {
    case Field::heading:
        return {0, 360};
    case Field::current:
        return {-100, 1000};
    case Field::voltage:
        return {0, 1000};
    case Field::batteryLevel:
        return {0, 100};
    case Field::altitude:
        return {-100000, 100000};
    case Field::speed:
        return {0, 3600}; // 1 km/s
    case Field::verticalSpeed:
        return {-1000, 1000};
    case Field::satellites:
        return {0, 254}; // 255 is MAVLink's "not known"
    case Field::temperature:
        return {-100, 300};
    }
    // Every enumerator returns above, so only a value outside the enum reaches this point.
    Q_UNREACHABLE();
}

bool contains(Field field, double value)
{
    const Bounds bounds = of(field);
    // isfinite rejects NaN and the infinities before the range test. Both ends are inclusive, so a
    // heading of exactly 360 or a battery level of 0 passes.
    return std::isfinite(value) && value >= bounds.min && value <= bounds.max;
}

double checked(Field field, double value)
{
    return contains(field, value) ? value : std::nan("");
}

bool onTheGlobe(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90
        && std::fabs(longitude) <= 180;
}

bool onTheGlobe(const QGeoCoordinate &coordinate)
{
    return onTheGlobe(coordinate.latitude(), coordinate.longitude());
}

} // namespace TelemetryRange
