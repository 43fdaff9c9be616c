#pragma once

#include "web_mercator.h"

#include <QRectF>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The points of a line in world units, kept for drawing at any zoom: a bounding box per
// run of points, so that off-screen parts are skipped, and per zoom level a simplified
// path whose points are at most half a pixel off the line at that level. Appending a
// point costs constant time per simplified level in use.
class PolylineGeometry
{
public:
    static constexpr int levelCount = 25;
    static constexpr std::size_t chunkSize = 256;
    static constexpr double tolerancePixels = 0.5;

    void clear();
    void append(const nimbrel::map::WorldPoint &point);
    std::size_t size() const { return m_points.size(); }
    // The box around every point, in world units; null without points.
    QRectF bounds() const { return m_bounds; }
    // The simplified points kept at `level`, the first and the last point included.
    std::size_t simplifiedSize(int level) const;

    // Visits each segment of the path simplified for `level` that may show inside
    // `region` (world units), from its start point to its end point.
    template <typename Visitor>
    void forEachSegment(int level, const QRectF &region, Visitor &&visit) const;

private:
    struct Level
    {
        double tolerance = 0; // world units
        std::vector<std::uint32_t> kept;
        std::int64_t direction = -1; // the point that set the direction from the last kept one
        std::uint32_t tail = 0;      // the newest point, drawn but not yet kept
    };

    Level &level(int index) const;
    void advance(Level &level, std::uint32_t index) const;

    std::vector<nimbrel::map::WorldPoint> m_points;
    std::vector<QRectF> m_chunks; // each also covers the first point of the next chunk
    QRectF m_bounds;
    mutable std::array<std::optional<Level>, levelCount> m_levels;
};

template <typename Visitor>
void PolylineGeometry::forEachSegment(int levelIndex, const QRectF &region, Visitor &&visit) const
{
    if (m_points.size() < 2 || !region.intersects(m_bounds.adjusted(-1e-12, -1e-12, 1e-12, 1e-12)))
        return;
    // How many chunks up to each one meet the region, to test a segment's run of chunks at once.
    std::vector<std::uint32_t> seen(m_chunks.size() + 1, 0);
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        const QRectF &box = m_chunks[i];
        const bool meets = box.left() <= region.right() && box.right() >= region.left() &&
                           box.top() <= region.bottom() && box.bottom() >= region.top();
        seen[i + 1] = seen[i] + (meets ? 1 : 0);
    }
    const Level &simplified = level(levelIndex);
    const auto visitIfSeen = [&](std::uint32_t from, std::uint32_t to) {
        if (seen[to / chunkSize + 1] != seen[from / chunkSize])
            visit(m_points[from], m_points[to]);
    };
    const std::vector<std::uint32_t> &kept = simplified.kept;
    for (std::size_t i = 1; i < kept.size(); ++i)
        visitIfSeen(kept[i - 1], kept[i]);
    if (simplified.tail != kept.back())
        visitIfSeen(kept.back(), simplified.tail);
}
