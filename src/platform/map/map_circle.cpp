/*
 * Paints a MapCircle into raster tiles. Each setter stores its value, invalidates the painted
 * content and notifies, and does none of this when the value is unchanged. worldRadius turns
 * metres into world units. contentBounds uses that to give the area the circle covers, and
 * paintContent scales it by the frame's world size into pixels for each tile.
 */
#include "map_circle.h"

#include <QPainter>
#include <cmath>
#include <numbers>

MapCircle::MapCircle(QQuickItem *parent) : MapRasterLayer(parent) {}

void MapCircle::setCenter(const QGeoCoordinate &center)
{
    if (m_center == center)
        return;
    m_center = center;
    invalidate();
    emit centerChanged();
}

void MapCircle::setRadius(double metres)
{
    if (m_radius == metres)
        return;
    m_radius = metres;
    invalidate();
    emit radiusChanged();
}

void MapCircle::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    invalidate();
    emit colorChanged();
}

void MapCircle::setBorderColor(const QColor &color)
{
    if (m_borderColor == color)
        return;
    m_borderColor = color;
    invalidate();
    emit borderColorChanged();
}

void MapCircle::setBorderWidth(double width)
{
    if (m_borderWidth == width)
        return;
    m_borderWidth = width;
    invalidate();
    emit borderWidthChanged();
}

// Metres over the ground become world units through the Mercator scale at the centre's
// latitude: r / (circumference * cos(latitude)).
double MapCircle::worldRadius() const
{
    // An invalid centre or a non-finite radius gives 0, which contentBounds turns into an empty
    // box, so nothing is painted.
    if (!m_center.isValid() || !std::isfinite(m_radius))
        return 0;
    const double latitude = nimbrel::map::clampLatitude(m_center.latitude()) * std::numbers::pi / 180.0;
    // Example: at latitude 60 the cosine is 0.5, so a 1000 m radius counts as much world width as
    // 2000 m at the equator. The absolute value draws a negative radius by its size.
    return std::abs(m_radius) / (nimbrel::map::earthCircumference * std::cos(latitude));
}

double MapCircle::pixelRadius(double zoom) const
{
    return worldRadius() * nimbrel::map::worldSize(zoom);
}

QRectF MapCircle::contentBounds() const
{
    const double radius = worldRadius();
    // A radius of 0 ends here with no box, so no tile is painted.
    if (radius <= 0)
        return {};
    const nimbrel::map::WorldPoint centre = nimbrel::map::project(m_center);
    return QRectF(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
}

int MapCircle::paintContent(const TilePainter &painter, const Frame &frame) const
{
    const QPointF centre = frame.toPixels(nimbrel::map::project(m_center));
    const double radius = worldRadius() * frame.worldSize;
    // The pen straddles the outline, so the box is widened by paintMargin: half the border plus a
    // pixel.
    const double reach = radius + paintMargin();
    // Tiles clear of the circle's box are left without an image.
    const QRectF tile(QPointF(0, 0), QSizeF(tileSize, tileSize));
    // Frame pixels are relative to this tile, whose own box starts at the origin. Returning 0
    // without calling painter() leaves the tile without an image.
    if (!tile.intersects(QRectF(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach)))
        return 0;
    QPainter &p = painter();
    p.setBrush(m_color);
    // A border width of 0 or less draws the fill with no outline.
    p.setPen(m_borderWidth > 0 ? QPen(m_borderColor, m_borderWidth) : QPen(Qt::NoPen));
    p.drawEllipse(centre, radius, radius);
    return 1;
}
