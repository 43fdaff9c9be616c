#pragma once

#include <QGeoCoordinate>

class TelemetryService;

// A flight under way, for screenshots of the home page: the record as a MAVLink link
// would leave it a few minutes after take-off from `home`, with its track.
namespace demo {

void fly(TelemetryService &telemetry, const QGeoCoordinate &home);

} // namespace demo
