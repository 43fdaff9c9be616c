/*
 * Converts between coordinates and Web Mercator world points in the unit square, and derives tile
 * indices, world size and ground resolution at a zoom.
 */
#include "web_mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel::map {

namespace {

constexpr double degrees = 180.0 / std::numbers::pi;

} // namespace

double clampLatitude(double latitude)
{
    return std::clamp(latitude, -maxLatitude, maxLatitude);
}

double worldSize(double zoom)
{
    return tileSize * std::exp2(zoom);
}

WorldPoint project(double latitude, double longitude)
{
    const double phi = clampLatitude(latitude) / degrees;
    const double y = 0.5 - std::log(std::tan(std::numbers::pi / 4 + phi / 2)) / (2 * std::numbers::pi);
    // x is not wrapped: longitude 180 gives 1.0 and 540 gives 2.0. The equator gives y 0.5, since
    // log(tan(pi/4)) is 0.
    return {longitude / 360.0 + 0.5, std::clamp(y, 0.0, 1.0)};
}

WorldPoint project(const QGeoCoordinate &coordinate)
{
    return project(coordinate.latitude(), coordinate.longitude());
}

QGeoCoordinate unproject(const WorldPoint &point)
{
    const double y = std::clamp(point.y, 0.0, 1.0);
    const double latitude = std::atan(std::sinh(std::numbers::pi * (1 - 2 * y))) * degrees;
    // x is first wrapped into one world, so x 1.25 gives longitude (0.25 - 0.5) * 360 = -90.
    return QGeoCoordinate(clampLatitude(latitude), (point.x - std::floor(point.x) - 0.5) * 360.0);
}

TileIndex tileXY(double latitude, double longitude, int tileZoom)
{
    const WorldPoint point = project(latitude, longitude);
    const int count = 1 << tileZoom;
    const auto index = [count](double unit) {
        // At zoom 2 there are 4 columns. Latitude 0, longitude 0 projects to (0.5, 0.5) and gives
        // tile (2, 2), and y 1.0 is clamped into row 3.
        return std::clamp(static_cast<int>(std::floor(unit * count)), 0, count - 1);
    };
    return {index(point.x - std::floor(point.x)), index(point.y)};
}

double metresPerPixel(double latitude, double zoom)
{
    return earthCircumference / tileSize * std::cos(clampLatitude(latitude) / degrees) / std::exp2(zoom);
}

} // namespace nimbrel::map
