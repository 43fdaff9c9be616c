/*
 * Converts between screen pixels and world units for one fixed camera centre, zoom and view size.
 * Geographic conversions go through project and unproject, and the visible bounds are computed
 * once at construction from the two corners.
 */
#include "map_camera.h"

using nimbrel::map::WorldPoint;

MapCamera::MapCamera(const WorldPoint &centre, double zoom, const QSizeF &size)
    : centreWorld(centre), zoom(zoom), size(size)
{
    // Longitudes straight from world units, which are not folded back into the world here.
    const WorldPoint northWest = screenToWorld({0, 0});
    const WorldPoint southEast = screenToWorld({size.width(), size.height()});
    // The fields are in north, south, east, west order. With the centre at x 0.5, a scale of 512
    // and a width of 256, the corners are x 0.25 and x 0.75, so the bounds run from west -90 to
    // east 90.
    bounds = {nimbrel::map::unproject(northWest).latitude(), nimbrel::map::unproject(southEast).latitude(),
              (southEast.x - 0.5) * 360.0, (northWest.x - 0.5) * 360.0};
}

QGeoCoordinate MapCamera::center() const
{
    return nimbrel::map::unproject(centreWorld);
}

QPointF MapCamera::geoToScreen(const QGeoCoordinate &point) const
{
    return worldToScreen(nimbrel::map::project(point));
}

QGeoCoordinate MapCamera::screenToGeo(const QPointF &point) const
{
    return nimbrel::map::unproject(screenToWorld(point));
}

QPointF MapCamera::worldToScreen(const WorldPoint &point) const
{
    const double scale = worldSize();
    // The world offset from the centre is scaled to pixels, then shifted so that the centre lands
    // in the middle of the view.
    return {(point.x - centreWorld.x) * scale + size.width() / 2, (point.y - centreWorld.y) * scale + size.height() / 2};
}

WorldPoint MapCamera::screenToWorld(const QPointF &point) const
{
    const double scale = worldSize();
    // This is the exact inverse of worldToScreen, so a point converted out and back returns to
    // itself.
    return {centreWorld.x + (point.x() - size.width() / 2) / scale,
            centreWorld.y + (point.y() - size.height() / 2) / scale};
}
