#pragma once

#include <QGeoCoordinate>

// Spherical Mercator (EPSG:3857) for 256-pixel slippy-map tiles. Positions are kept
// in world units, where the whole world spans [0, 1) in x (west to east) and [0, 1] in
// y (north to south), so that one value holds at every zoom: world pixels at zoom z are
// world units times 256 * 2^z.
namespace nimbrel::map {

struct WorldPoint
{
    double x = 0;
    double y = 0;

    friend bool operator==(const WorldPoint &, const WorldPoint &) = default;
};

struct TileIndex
{
    int x = 0;
    int y = 0;

    friend bool operator==(const TileIndex &, const TileIndex &) = default;
};

inline constexpr int tileSize = 256;
// The latitude at which the square Mercator world ends: atan(sinh(pi)) in degrees.
inline constexpr double maxLatitude = 85.0511287798066;
inline constexpr double earthCircumference = 40075016.685578488; // metres, at the equator of the sphere

double clampLatitude(double latitude);
// World pixels across the world at `zoom`: 256 * 2^zoom.
double worldSize(double zoom);

WorldPoint project(double latitude, double longitude);
WorldPoint project(const QGeoCoordinate &coordinate);
// Longitudes come back wrapped into [-180, 180).
QGeoCoordinate unproject(const WorldPoint &point);
// The tile holding the point at integer zoom `tileZoom` (XYZ scheme, rows from the north).
TileIndex tileXY(double latitude, double longitude, int tileZoom);
// Ground metres per world pixel at `latitude` and `zoom`: 156543.03392 * cos(lat) / 2^zoom.
double metresPerPixel(double latitude, double zoom);

} // namespace nimbrel::map
