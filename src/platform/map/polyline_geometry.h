#pragma once

#include "web_mercator.h"

#include <QRectF>
#include <algorithm>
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
    const Level &simplified = level(levelIndex);
    // The drawn path: the kept points, then the newest one.
    const std::vector<std::uint32_t> &kept = simplified.kept;
    const bool withTail = simplified.tail != kept.back();
    const std::size_t pathSize = kept.size() + (withTail ? 1 : 0);
    const auto pathAt = [&](std::size_t i) { return i < kept.size() ? kept[i] : simplified.tail; };
    const auto meets = [&region](const QRectF &box) {
        return box.left() <= region.right() && box.right() >= region.left() && box.top() <= region.bottom() &&
               box.bottom() >= region.top();
    };
    // Runs of chunks that meet the region; each run gives the path's segments over it.
    std::size_t next = 1; // the first path segment (by its end) not yet visited
    for (std::size_t chunk = 0; chunk < m_chunks.size(); ++chunk) {
        if (!meets(m_chunks[chunk]))
            continue;
        std::size_t last = chunk;
        while (last + 1 < m_chunks.size() && meets(m_chunks[last + 1]))
            ++last;
        const std::size_t first = chunk * chunkSize;
        const std::size_t end = std::min(m_points.size() - 1, (last + 1) * chunkSize);
        // From the segment that holds the run's first point to the one that reaches its end.
        std::size_t from = std::size_t(std::upper_bound(kept.begin(), kept.end(), std::uint32_t(first)) - kept.begin());
        from = std::max<std::size_t>(std::max<std::size_t>(from, 1), next);
        for (std::size_t i = from; i < pathSize; ++i) {
            const std::uint32_t a = pathAt(i - 1), b = pathAt(i);
            if (a >= end)
                break;
            const nimbrel::map::WorldPoint &p = m_points[a], &q = m_points[b];
            if (std::max(p.x, q.x) >= region.left() && std::min(p.x, q.x) <= region.right() &&
                std::max(p.y, q.y) >= region.top() && std::min(p.y, q.y) <= region.bottom())
                visit(p, q);
            next = i + 1;
        }
        chunk = last;
    }
}
