#pragma once

#include <QGeoCoordinate>

// What each telemetry reading can physically be. A value outside is no reading: a
// sender's "unknown" marker (INT16_MIN, INT32_MAX, UINT16_MAX and -1 scaled into a
// heading of -32768 degrees or an altitude of 2147483.6 m), a broken frame or a damaged
// store. It becomes NaN, shown as "--", where it enters the record or a playback.
namespace TelemetryRange {

enum class Field {
    heading,       // degrees, 0 to 360
    current,       // A, a battery's draw: a charge of more than 100 A is no reading
    voltage,       // V
    batteryLevel,  // percent
    altitude,      // m, above sea level or home: within 100 km
    speed,         // km/h over ground or through the air, not negative
    verticalSpeed, // m/s
    satellites,    // count in use
    temperature,   // degrees C
};

struct Bounds
{
    double min;
    double max;
};

Bounds of(Field field);
// `value` when it is finite and inside the field's bounds, else NaN.
double checked(Field field, double value);
bool contains(Field field, double value);
// A coordinate on the globe: latitude within ±90, longitude within ±180, both finite.
bool onTheGlobe(double latitude, double longitude);
bool onTheGlobe(const QGeoCoordinate &coordinate);

} // namespace TelemetryRange
