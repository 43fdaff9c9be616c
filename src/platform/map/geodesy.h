#pragma once

#include <QGeoCoordinate>

// Distances on the ground, for the map, the planner and playback.
namespace nimbrel::geo {

// The geodesic on the WGS-84 ellipsoid (GeographicLib), in metres; NaN for an invalid point.
double distanceMetres(const QGeoCoordinate &a, const QGeoCoordinate &b);
// The great circle on a sphere of `radius` metres (haversine), in metres.
double haversineMetres(const QGeoCoordinate &a, const QGeoCoordinate &b, double radius);

} // namespace nimbrel::geo
