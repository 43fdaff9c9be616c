/*
 * Paints the layer's content into 256-pixel tiles at the camera's zoom, packed by tile index into
 * a std::map per level, and hands them to a TileNode as draws. At each polish, or at a queued
 * later turn, paintAndPlace paints the missing tiles within the primitive budget, nearest the
 * centre first, then places the tiles of the level shown. While the current level is incomplete,
 * the last complete one is shown instead, scaled. extend paints growth onto tiles already painted,
 * and layOut asks for a frame only when placement or drawn images change.
 */
#include "map_raster_layer.h"

#include "slippy_map.h"

#include <QPainter>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace {

// Shifting indices by 2^30 makes them non-negative, so each fits its 32-bit half; indices must not
// fall below -2^30.
constexpr qint64 indexOffset = qint64(1) << 30;

quint64 indexKey(int x, int y)
{
    // x fills the high half and y the low half, so keys order by x, then y. Example: x = -1, y = 2
    // gives high 2^30 - 1 and low 2^30 + 2.
    return (quint64(qint64(x) + indexOffset) << 32) | quint64(qint64(y) + indexOffset);
}

int tileX(quint64 key)
{
    return int(qint64(key >> 32) - indexOffset);
}

int tileY(quint64 key)
{
    return int(qint64(key & 0xFFFFFFFFu) - indexOffset);
}

// Levels are told apart in the node's texture keys by the top bit.
constexpr quint64 previousLevelBit = quint64(1) << 63;

} // namespace

MapRasterLayer::MapRasterLayer(QQuickItem *parent) : MapLayer(parent)
{
    // Without this flag Qt Quick never calls updatePaintNode.
    setFlag(ItemHasContents);
}

// A NaN zoom makes the next paintAndPlace start a fresh level at the camera's zoom, so every tile
// is painted again.
void MapRasterLayer::invalidate()
{
    m_current = Level{};
    m_previous = Level{};
    relayOut();
}

// Only tiles already painted are touched; unpainted ones paint the whole content, growth included,
// when paintAndPlace reaches them.
void MapRasterLayer::extend(const QRectF &grownBounds,
                            const std::function<int(const TilePainter &, const Frame &)> &paintGrowth)
{
    polish();
    // NaN means no level has been laid out yet; the polish asked for above paints everything.
    if (std::isnan(m_current.zoom))
        return;
    const double worldSize = nimbrel::map::worldSize(m_current.zoom);
    const double margin = paintMargin();
    const QRectF grown(grownBounds.x() * worldSize - margin, grownBounds.y() * worldSize - margin,
                       grownBounds.width() * worldSize + 2 * margin, grownBounds.height() * worldSize + 2 * margin);
    // Both ends use floor, so a box ending exactly on a tile edge also touches the next tile.
    const int firstX = int(std::floor(grown.left() / tileSize)), lastX = int(std::floor(grown.right() / tileSize));
    const int firstY = int(std::floor(grown.top() / tileSize)), lastY = int(std::floor(grown.bottom() / tileSize));
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            const auto it = m_current.tiles.find(indexKey(x, y));
            if (it == m_current.tiles.end() || !it->second.painted)
                continue;
            const Frame frame = frameFor(m_current, x, y);
            Tile &tile = it->second;
            // A null image means nothing fell on the tile, so its area is measured afresh before
            // paintOnto makes the image at that size.
            if (tile.image.isNull())
                tile.area = areaOf(frame);
            else if (!tile.area.contains(areaOf(frame)))
                widen(tile);
            paintOnto(tile, [&](const TilePainter &painter) { return paintGrowth(painter, frame); });
        }
    }
    update();
}

void MapRasterLayer::cameraChanged()
{
    relayOut();
}

// Example: tile (2, 1) gets origin (512, 256) in world pixels, and its region spreads that square
// by the margin and divides by worldSize.
MapRasterLayer::Frame MapRasterLayer::frameFor(const Level &level, int x, int y) const
{
    Frame frame;
    frame.zoom = level.zoom;
    frame.worldSize = nimbrel::map::worldSize(level.zoom);
    frame.origin = QPointF(double(x) * tileSize, double(y) * tileSize);
    const double reach = paintMargin();
    frame.region = QRectF((frame.origin.x() - reach) / frame.worldSize, (frame.origin.y() - reach) / frame.worldSize,
                          (tileSize + 2 * reach) / frame.worldSize, (tileSize + 2 * reach) / frame.worldSize);
    return frame;
}

// The content box, with its margin, is moved into tile pixels, clipped to the tile and rounded
// outward to whole pixels. When it misses the tile, the whole tile is used.
QRect MapRasterLayer::areaOf(const Frame &frame) const
{
    const QRectF bounds = contentBounds();
    const double margin = paintMargin();
    const QRectF content(bounds.x() * frame.worldSize - frame.origin.x() - margin,
                         bounds.y() * frame.worldSize - frame.origin.y() - margin,
                         bounds.width() * frame.worldSize + 2 * margin, bounds.height() * frame.worldSize + 2 * margin);
    const QRect area = QRectF(0, 0, tileSize, tileSize).intersected(content).toAlignedRect();
    return area.isEmpty() ? QRect(0, 0, tileSize, tileSize) : area;
}

// Content that grows past a tile's image gets the whole tile from then on, what was
// painted kept in place.
void MapRasterLayer::widen(Tile &tile) const
{
    // The old image is drawn at its area's top left in logical pixels, which the shared device
    // pixel ratio keeps exact.
    const double ratio = tile.image.devicePixelRatio();
    QImage whole(QSize(tileSize, tileSize) * ratio, QImage::Format_ARGB32_Premultiplied);
    whole.setDevicePixelRatio(ratio);
    whole.fill(Qt::transparent);
    QPainter(&whole).drawImage(tile.area.topLeft(), tile.image);
    tile.image = std::move(whole);
    tile.area = QRect(0, 0, tileSize, tileSize);
}

// The image is made only on the first call of the TilePainter, at the area's size times the
// window's ratio. The translate lets the paint code use tile pixels whatever part of the tile the
// image covers.
int MapRasterLayer::paintOnto(Tile &tile, const std::function<int(const TilePainter &)> &paint) const
{
    QPainter painter;
    const TilePainter open = [&]() -> QPainter & {
        if (!painter.isActive()) {
            if (tile.image.isNull()) {
                const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
                tile.image = QImage(tile.area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
                tile.image.setDevicePixelRatio(ratio);
                tile.image.fill(Qt::transparent);
            }
            painter.begin(&tile.image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(-tile.area.topLeft());
        }
        return painter;
    };
    return paint(open);
}

void MapRasterLayer::paintTile(const Level &level, int x, int y, Tile &tile, int &spent)
{
    const Frame frame = frameFor(level, x, y);
    // Clearing the image makes a repaint start from nothing rather than draw over the old picture.
    tile.image = QImage();
    tile.area = areaOf(frame);
    const int painted = paintOnto(tile, [&](const TilePainter &painter) { return paintContent(painter, frame); });
    // Counting at least one makes even empty tiles use up budget, so one pass cannot walk through
    // an unbounded number of them.
    spent += std::max(painted, 1);
    tile.painted = true;
}

void MapRasterLayer::requestMorePainting()
{
    // The flag folds any number of requests into one queued call until it runs.
    if (m_morePaintingQueued)
        return;
    m_morePaintingQueued = true;
    // In a later turn, and not at a polish, which draws a frame even when the tiles
    // painted lie beyond the view.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_morePaintingQueued = false;
            layOut();
        },
        Qt::QueuedConnection);
}

void MapRasterLayer::updatePolish()
{
    layOut();
}

// A frame only when the tiles drawn or their images change, so that the ring painted
// around the view, which nothing shows, draws none.
void MapRasterLayer::layOut()
{
    // The old draws are taken out so they can be compared with the new ones once placed.
    const std::vector<TileNode::Draw> drawn = std::exchange(m_draws, {});
    std::vector<quint64> painted;
    paintAndPlace(painted);
    const bool repainted = std::any_of(m_draws.begin(), m_draws.end(), [&painted](const TileNode::Draw &draw) {
        return std::find(painted.begin(), painted.end(), draw.key) != painted.end();
    });
    if (repainted || m_draws != drawn)
        update();
}

void MapRasterLayer::paintAndPlace(std::vector<quint64> &painted)
{
    const std::optional<MapCamera> camera = map() ? map()->camera() : std::nullopt;
    const QRectF bounds = contentBounds();
    // With no camera or no content both levels go, and m_draws, already emptied by layOut, stays
    // empty.
    if (!camera || bounds.isNull()) {
        m_current = Level{};
        m_previous = Level{};
        return;
    }
    if (camera->zoom != m_current.zoom) {
        // Only a complete level replaces the previous one, so an unfinished zoom never hides the
        // last complete picture.
        if (m_current.complete)
            m_previous = std::move(m_current);
        m_current = Level{};
        m_current.zoom = camera->zoom;
    }

    const double worldSize = camera->worldSize();
    const double margin = paintMargin();
    const QRectF content(bounds.x() * worldSize - margin, bounds.y() * worldSize - margin,
                         bounds.width() * worldSize + 2 * margin, bounds.height() * worldSize + 2 * margin);
    const QPointF viewOrigin(camera->centreWorld.x * worldSize - width() / 2,
                             camera->centreWorld.y * worldSize - height() / 2);
    // The view in world pixels, clipped to the content: tiles beyond the content are never
    // painted.
    const QRectF needed = QRectF(viewOrigin, size()).intersected(content);

    // The visible tiles, then a ring of one around them, nearest the centre first.
    const int firstX = int(std::floor(needed.left() / tileSize)), lastX = int(std::ceil(needed.right() / tileSize)) - 1;
    const int firstY = int(std::floor(needed.top() / tileSize)), lastY = int(std::ceil(needed.bottom() / tileSize)) - 1;
    struct Wanted
    {
        int x, y;
        bool visible;
        double distance;
    };
    std::vector<Wanted> wanted;
    const QPointF centre = viewOrigin + QPointF(width() / 2, height() / 2);
    if (!needed.isEmpty()) {
        for (int y = firstY - 1; y <= lastY + 1; ++y) {
            for (int x = firstX - 1; x <= lastX + 1; ++x) {
                const QRectF rect(double(x) * tileSize, double(y) * tileSize, tileSize, tileSize);
                if (!rect.intersects(content))
                    continue;
                const bool visible = x >= firstX && x <= lastX && y >= firstY && y <= lastY;
                const QPointF middle = rect.center() - centre;
                // The 1e12 offset sorts every visible tile before any tile of the ring.
                wanted.push_back({x, y, visible, (visible ? 0 : 1e12) + std::hypot(middle.x(), middle.y())});
            }
        }
    }
    std::sort(wanted.begin(), wanted.end(), [](const Wanted &a, const Wanted &b) { return a.distance < b.distance; });

    // Rebuilt from the wanted tiles only, so tiles no longer near the view are dropped.
    std::map<quint64, Tile> kept;
    int spent = 0;
    bool complete = true, ringDone = true;
    for (const Wanted &at : wanted) {
        const quint64 key = indexKey(at.x, at.y);
        auto found = m_current.tiles.find(key);
        Tile tile = found != m_current.tiles.end() ? std::move(found->second) : Tile{};
        // The budget is checked before each tile, so the last tile painted may overshoot it.
        if (!tile.painted && spent < s_paintBudget) {
            paintTile(m_current, at.x, at.y, tile, spent);
            painted.push_back(key);
        }
        if (!tile.painted)
            (at.visible ? complete : ringDone) = false;
        kept.emplace(key, std::move(tile));
    }
    m_current.tiles = std::move(kept);
    m_current.complete = complete;
    if (complete)
        m_previous = Level{};
    if (!complete || !ringDone)
        requestMorePainting();

    // Whole device pixels: the tiles' shared offset is rounded once, so they meet exactly.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const auto snap = [ratio](double value) { return std::round(value * ratio) / ratio; };
    m_showingPrevious = !complete && !m_previous.tiles.empty();
    const Level &shown = m_showingPrevious ? m_previous : m_current;
    // Example: a previous level at zoom 3 under a camera at 4 gives scale 2. The current level
    // always gives 1.
    const double scale = std::exp2(camera->zoom - shown.zoom);
    const QRectF view(viewOrigin, size());
    for (const auto &[key, tile] : shown.tiles) {
        if (tile.image.isNull())
            continue;
        const QRectF rect(tileX(key) * tileSize * scale, tileY(key) * tileSize * scale, tileSize * scale,
                          tileSize * scale);
        if (!rect.intersects(view))
            continue;
        const QPointF at = rect.topLeft() - viewOrigin;
        const QRectF area(tile.area);
        // Scaled previous tiles are placed unrounded. Current tiles round only the shared offset,
        // and their integer area keeps them aligned.
        const QRectF target = m_showingPrevious
                                  ? QRectF(at + area.topLeft() * scale, area.size() * scale)
                                  : QRectF(QPointF(snap(at.x()), snap(at.y())) + area.topLeft(), area.size());
        // The top bit keeps the two levels' keys apart in the node. Previous tiles are drawn
        // smoothed, since they are scaled.
        m_draws.push_back({m_showingPrevious ? key | previousLevelBit : key, QRectF(QPointF(0, 0), tile.image.size()),
                           target, m_showingPrevious});
    }
}

QSGNode *MapRasterLayer::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    auto *root = node ? static_cast<TileNode *>(node) : new TileNode;
    // This picks the same level that paintAndPlace placed, so each draw's key finds its image once
    // the bit is stripped.
    const Level &shown = m_showingPrevious ? m_previous : m_current;
    root->sync(
        window(), m_draws,
        [&shown](quint64 key) -> const QImage * {
            const auto it = shown.tiles.find(key & ~previousLevelBit);
            return it == shown.tiles.end() ? nullptr : &it->second.image;
        },
        rasterOpacity());
    return root;
}
