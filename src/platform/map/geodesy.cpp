/*
 * Computes ground distances two ways: an exact geodesic on the WGS-84 ellipsoid through
 * GeographicLib, and a faster haversine on a sphere whose radius the caller chooses.
 */
#include "geodesy.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <limits>
#include <numbers>

namespace nimbrel::geo {

double distanceMetres(const QGeoCoordinate &a, const QGeoCoordinate &b)
{
    // Either invalid point gives NaN, which fails every comparison made with the result.
    if (!a.isValid() || !b.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.latitude(), a.longitude(), b.latitude(), b.longitude(), metres);
    return metres;
}

double haversineMetres(const QGeoCoordinate &a, const QGeoCoordinate &b, double radius)
{
    constexpr double radians = std::numbers::pi / 180.0;
    const double phi1 = a.latitude() * radians;
    const double phi2 = b.latitude() * radians;
    const double sinHalfPhi = std::sin((phi2 - phi1) / 2);
    const double sinHalfLambda = std::sin((b.longitude() - a.longitude()) * radians / 2);
    const double h = sinHalfPhi * sinHalfPhi + std::cos(phi1) * std::cos(phi2) * sinHalfLambda * sinHalfLambda;
    // Points 1 degree of latitude apart on a 6371000 m sphere give about 111195 m. Unlike
    // distanceMetres, this function does not check that the points are valid.
    return 2 * std::atan2(std::sqrt(h), std::sqrt(1 - h)) * radius;
}

} // namespace nimbrel::geo
