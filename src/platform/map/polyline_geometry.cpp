/*
 * Stores a line's points and, as each one is appended, keeps the overall box, one box per run of
 * chunkSize points, and every simplified level built so far. A level is built lazily by level(),
 * which replays each stored point through advance(). After that, append() feeds each new point to
 * every built level. clear() drops all of this, so levels are rebuilt on their next use.
 */
#include "polyline_geometry.h"

#include <algorithm>
#include <cmath>

using nimbrel::map::WorldPoint;

namespace {

QRectF pointBox(const WorldPoint &point)
{
    return QRectF(point.x, point.y, 0, 0);
}

QRectF extended(const QRectF &box, const WorldPoint &point)
{
    const double left = std::min(box.left(), point.x), top = std::min(box.top(), point.y);
    const double right = std::max(box.right(), point.x), bottom = std::max(box.bottom(), point.y);
    return QRectF(left, top, right - left, bottom - top);
}

double length(double x, double y)
{
    return std::hypot(x, y);
}

} // namespace

void PolylineGeometry::clear()
{
    m_points.clear();
    m_chunks.clear();
    m_bounds = {};
    m_levels = {};
}

void PolylineGeometry::append(const WorldPoint &point)
{
    const std::size_t index = m_points.size();
    m_points.push_back(point);
    m_bounds = index == 0 ? pointBox(point) : extended(m_bounds, point);
    // A point at a chunk boundary first widens the previous chunk's box, so that box also covers
    // it, and then opens a new box. Any other point only widens the current box. Example: with
    // chunkSize 256, point 256 widens chunk 0 and starts chunk 1.
    if (index % chunkSize == 0) {
        if (!m_chunks.empty())
            m_chunks.back() = extended(m_chunks.back(), point);
        m_chunks.push_back(pointBox(point));
    } else {
        m_chunks.back() = extended(m_chunks.back(), point);
    }
    for (std::optional<Level> &level : m_levels)
        if (level)
            advance(*level, std::uint32_t(index));
}

std::size_t PolylineGeometry::simplifiedSize(int levelIndex) const
{
    if (m_points.empty())
        return 0;
    const Level &simplified = level(levelIndex);
    // The tail counts as one more drawn point unless it already is the last kept index. Right
    // after the first point, for instance, kept holds only 0 and tail is 0, giving a size of 1.
    return simplified.kept.size() + (simplified.tail != simplified.kept.back() ? 1 : 0);
}

PolylineGeometry::Level &PolylineGeometry::level(int index) const
{
    index = std::clamp(index, 0, levelCount - 1);
    std::optional<Level> &slot = m_levels[std::size_t(index)];
    if (!slot) {
        slot.emplace();
        // Turns the pixel tolerance into world units by dividing it by worldSize at this level, so
        // deeper levels get a finer tolerance and keep more points.
        slot->tolerance = tolerancePixels / nimbrel::map::worldSize(index);
        // Replays every existing point, so a level built late matches one that was fed point by
        // point.
        for (std::uint32_t i = 0; i < m_points.size(); ++i)
            advance(*slot, i);
    }
    return *slot;
}

// A streaming simplification: points are dropped while they stay within the tolerance of
// the ray from the last kept point through the first point beyond the tolerance, and keep
// going forward along it; the newest dropped point is kept once one falls outside.
void PolylineGeometry::advance(Level &level, std::uint32_t index) const
{
    if (level.kept.empty()) {
        level.kept.push_back(index);
        level.tail = index;
        return;
    }
    const WorldPoint &point = m_points[index];
    // At most two passes. If the point breaks the current run, the old tail is kept and the
    // direction is reset, and the second pass measures the same point afresh from that new key.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const WorldPoint &key = m_points[level.kept.back()];
        const double dx = point.x - key.x, dy = point.y - key.y;
        // No direction yet: points within tolerance of the key only become the tail, and the first
        // point farther away fixes the direction.
        if (level.direction < 0) {
            if (length(dx, dy) > level.tolerance)
                level.direction = index;
            level.tail = index;
            return;
        }
        const WorldPoint &towards = m_points[std::size_t(level.direction)];
        const double ux = towards.x - key.x, uy = towards.y - key.y;
        const double span = length(ux, uy);
        const WorldPoint &tail = m_points[level.tail];
        // The perpendicular distance from the ray key→towards (cross product over its length) and
        // the projection along it. Comparing with the tail's projection lets a point fall back at
        // most one tolerance behind the tail.
        const double across = std::abs(ux * dy - uy * dx) / span;
        const double along = (ux * dx + uy * dy) / span;
        const double tailAlong = (ux * (tail.x - key.x) + uy * (tail.y - key.y)) / span;
        if (across <= level.tolerance && along >= tailAlong - level.tolerance) {
            level.tail = index;
            return;
        }
        // The old tail becomes a kept point, and the loop retries with it as the key.
        level.kept.push_back(level.tail);
        level.direction = -1;
    }
}
