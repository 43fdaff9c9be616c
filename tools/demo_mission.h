#pragma once

#include "waypoint.h"

#include <QGeoCoordinate>
#include <QList>

// Mission plans for screenshots and benchmarks of the planning page.
namespace demo {

// A short plan around `centre` with an item of every kind the list tells apart: a VTOL
// take-off, waypoints, both loiters, a command the list does not know, a landing, a VTOL
// landing and a return to launch; the unknown command and the return to launch stand at
// 0°, 0°, as ArduPilot keeps commands without a location.
QList<Waypoint> missionOfEveryKind(const QGeoCoordinate &centre);

// A survey of `count` items in rows of 25, `spacing` m apart along a row and between rows,
// going north-east from `start`; every `loiterEvery`-th item a timed loiter with a circle,
// the others waypoints.
QList<Waypoint> survey(const QGeoCoordinate &start, int count, double spacing, int loiterEvery);

} // namespace demo
