#pragma once

#include <QDateTime>
#include <QGeoCoordinate>
#include <QStringList>

class TelemetryService;

// A flight under way, for screenshots of the home page: the record as a MAVLink link
// would leave it a few minutes after take-off from `home`, with its track.
namespace demo {

void fly(TelemetryService &telemetry, const QGeoCoordinate &home);

// `count` flights in the flight record store, taken by the registered recorder as a link
// would bring them: each a loop out from `home` and back of a few minutes to an hour and
// more, at 2 Hz, the newest starting at `newestStart` and the others a day apart before
// it. Needs the home page's services; leaves the link down and the record cleared. Gives
// the flights' ids, newest first.
QStringList recordFlights(int count, const QGeoCoordinate &home, const QDateTime &newestStart);

} // namespace demo
