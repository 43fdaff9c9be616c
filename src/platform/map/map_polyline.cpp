/*
 * Keeps a MapPolyline's points as projected world points in m_geometry and paints them into tiles.
 * The points come from m_path, set through path or setCoordinates, or from an attached TrackModel,
 * which takes precedence: while a track is set, path changes are stored but not drawn.
 * rebuildFromTrack recomputes the whole geometry and invalidates it. onTrackAppended appends only
 * the new points and passes the new segments with their box to the base layer's extend.
 * paintContent draws the geometry simplified for the frame's zoom level.
 */
#include "map_polyline.h"

#include "slippy_map.h"
#include "track_model.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

MapPolyline::MapPolyline(QQuickItem *parent) : MapRasterLayer(parent) {}

QVariantList MapPolyline::path() const
{
    QVariantList list;
    list.reserve(m_path.size());
    for (const QGeoCoordinate &point : m_path)
        list.append(QVariant::fromValue(point));
    return list;
}

void MapPolyline::setPath(const QVariantList &path)
{
    QList<QGeoCoordinate> coordinates;
    coordinates.reserve(path.size());
    // Values that do not convert are dropped, so path() can return fewer entries than it was
    // given.
    for (const QVariant &value : path)
        if (value.canConvert<QGeoCoordinate>())
            coordinates.append(value.value<QGeoCoordinate>());
    setCoordinates(coordinates);
}

void MapPolyline::setCoordinates(const QList<QGeoCoordinate> &coordinates)
{
    // An identical list changes nothing and emits nothing.
    if (m_path == coordinates)
        return;
    m_path = coordinates;
    // Invalid coordinates stay in m_path but are left out of the drawn geometry.
    if (!m_track) {
        m_geometry.clear();
        for (const QGeoCoordinate &point : std::as_const(m_path))
            if (point.isValid())
                m_geometry.append(nimbrel::map::project(point));
        invalidate();
    }
    emit pathChanged();
}

void MapPolyline::setTrack(TrackModel *track)
{
    if (m_track == track)
        return;
    // The old track's connections are dropped so that its appends no longer reach this line.
    for (const auto &connection : std::as_const(m_trackConnections))
        disconnect(connection);
    m_trackConnections.clear();
    m_track = track;
    if (track) {
        m_trackConnections = {
            connect(track, &TrackModel::appended, this, &MapPolyline::onTrackAppended),
            connect(track, &TrackModel::reset, this, &MapPolyline::rebuildFromTrack),
            connect(track, &QObject::destroyed, this, &MapPolyline::rebuildFromTrack),
        };
    }
    // Rebuilds also for a null track, which redraws the line from the stored path.
    rebuildFromTrack();
    emit trackChanged();
}

void MapPolyline::rebuildFromTrack()
{
    m_geometry.clear();
    if (m_track) {
        // Track points go in without a validity check, unlike path points.
        for (const TrackModel::Point &point : m_track->points())
            m_geometry.append(nimbrel::map::project(point.latitude, point.longitude));
    } else {
        for (const QGeoCoordinate &point : std::as_const(m_path))
            if (point.isValid())
                m_geometry.append(nimbrel::map::project(point));
    }
    invalidate();
}

void MapPolyline::onTrackAppended(int first, int count)
{
    // Appends must continue the geometry exactly. Example: with 10 points held, an append starting
    // at 12 rebuilds everything instead of leaving a gap.
    if (first != int(m_geometry.size())) {
        rebuildFromTrack();
        return;
    }
    // With an earlier point present, it is added first, so the segment joining old and new is
    // painted too. Example: 5 points plus 2 appended give points 4, 5 and 6, which make two
    // segments.
    const bool hadSegments = m_geometry.size() >= 1;
    std::vector<nimbrel::map::WorldPoint> added;
    if (hadSegments)
        added.push_back(nimbrel::map::project(m_track->at(first - 1)));
    for (int i = first; i < first + count; ++i) {
        added.push_back(nimbrel::map::project(m_track->at(i)));
        m_geometry.append(added.back());
    }
    // A single point forms no segment; the layer is only invalidated.
    if (added.size() < 2) {
        invalidate();
        return;
    }
    // The points' bounding box, taken by hand: QRectF::united drops an empty rectangle, so
    // uniting points would keep only the last and paint the new part on its tile alone.
    const auto [left, right] = std::ranges::minmax(added, {}, &nimbrel::map::WorldPoint::x);
    const auto [top, bottom] = std::ranges::minmax(added, {}, &nimbrel::map::WorldPoint::y);
    const QRectF grown(QPointF(left.x, top.y), QPointF(right.x, bottom.y));
    // A new part is painted as it came; the next full painting simplifies it with the rest.
    extend(grown, [this, added](const TilePainter &painter, const Frame &frame) {
        QPainter &p = painter();
        p.setPen(pen());
        // The new points are drawn unsimplified. The count returned is the number of segments
        // drawn.
        for (std::size_t i = 1; i < added.size(); ++i)
            p.drawLine(frame.toPixels(added[i - 1]), frame.toPixels(added[i]));
        return int(added.size() - 1);
    });
}

void MapPolyline::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    // rgb() ignores alpha, and alpha is applied to the painted image through rasterOpacity. So a
    // change of alpha alone, such as opaque black to half-transparent black, only needs an update,
    // not a repaint of the tiles.
    const bool sameLook = m_color.rgb() == color.rgb();
    m_color = color;
    if (sameLook)
        update();
    else
        invalidate();
    emit colorChanged();
}

void MapPolyline::setStrokeWidth(double width)
{
    if (m_strokeWidth == width)
        return;
    m_strokeWidth = width;
    invalidate();
    emit strokeWidthChanged();
}

std::size_t MapPolyline::drawnPoints() const
{
    // With no map, or no camera yet, no points are drawn.
    const std::optional<MapCamera> camera = map() ? map()->camera() : std::nullopt;
    return camera ? m_geometry.simplifiedSize(levelFor(camera->zoom)) : 0;
}

QRectF MapPolyline::contentBounds() const
{
    // Fewer than two points or no stroke width gives no box, so nothing is painted.
    return m_geometry.size() >= 2 && m_strokeWidth > 0 ? m_geometry.bounds() : QRectF();
}

double MapPolyline::paintMargin() const
{
    return m_strokeWidth / 2 + 1;
}

QPen MapPolyline::pen() const
{
    // Opaque: the line's alpha is applied to the painted image as a whole, so that
    // overlapping segments do not darken.
    QPen pen(QColor(m_color.rgb()), m_strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Example: zoom 12.3 uses level 13, and zoom 12 exactly uses 12; the small epsilon keeps a value
// barely above 12 from rising to 13.
int MapPolyline::levelFor(double zoom)
{
    // The next level up, so that the simplification stays within half a pixel.
    return int(std::ceil(zoom - 1e-9));
}

int MapPolyline::paintContent(const TilePainter &painter, const Frame &frame) const
{
    // Consecutive segments go out as one polyline, with joins instead of two caps each,
    // in pieces short enough that the stroker's cost stays linear.
    constexpr qsizetype maxRun = 64;
    // The painter is taken only on the first flush, so a tile that gets no segment never asks for
    // one.
    QPainter *p = nullptr;
    QPolygonF run;
    int segments = 0;
    const auto flush = [&] {
        if (run.size() < 2)
            return;
        if (!p) {
            p = &painter();
            p->setPen(pen());
        }
        p->drawPolyline(run);
    };
    m_geometry.forEachSegment(levelFor(frame.zoom), frame.region,
                              [&](const nimbrel::map::WorldPoint &from, const nimbrel::map::WorldPoint &to) {
                                  const QPointF start = frame.toPixels(from);
                                  // A new run starts when a segment does not continue the last
                                  // point, for example after a gap from clipping to the region, or
                                  // when the run holds 64 points, which is 63 segments.
                                  if (run.isEmpty() || run.last() != start || run.size() >= maxRun) {
                                      const QPointF joint = run.isEmpty() ? start : run.last();
                                      flush();
                                      run.clear();
                                      // The new run starts at the segment's start; when the old
                                      // run was only full, that start is the old run's last point,
                                      // so the pieces meet.
                                      run.append(joint == start ? joint : start);
                                  }
                                  run.append(frame.toPixels(to));
                                  ++segments;
                              });
    // The last run is still pending after the loop and is drawn here.
    flush();
    return segments;
}
