#include "map_tile_layer.h"

#include "slippy_map.h"
#include "tile_node.h"
#include "tile_provider.h"
#include "tile_reply.h"

#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <limits>

using nimbrel::map::tileSize;

namespace {

constexpr int maxTileZoom = 24;
constexpr int fallbackLevels = 6; // how far up a stand-in parent may come from

quint64 tileKey(int z, int x, int y)
{
    return (quint64(z) << 56) | (quint64(x) << 28) | quint64(y);
}

} // namespace

MapTileLayer::MapTileLayer(QQuickItem *parent) : MapLayer(parent)
{
    setFlag(ItemHasContents);
}

MapTileLayer::~MapTileLayer()
{
    abortAll();
}

void MapTileLayer::setOptions(const TileLayerOptions &options)
{
    if (m_options == options)
        return;
    const bool sameTiles = options.urlTemplate == m_options.urlTemplate && options.subdomains == m_options.subdomains;
    abortAll();
    m_failed.clear();
    m_serverFailing = false;
    forgetWait();
    if (!sameTiles) {
        m_images.clear();
        m_imagesChanged = true;
    }
    m_options = options;
    m_provider = options.provider ? options.provider : std::make_shared<TileProvider>();
    m_headers = options.requestHeaders();
    relayOut();
    emit optionsChanged();
}

void MapTileLayer::cameraChanged()
{
    relayOut();
    if (!map())
        return;
    m_moving = true;
    const int token = ++m_moveToken;
    map()->clock()->callAfter(restMs, this, [this, token] {
        if (token != m_moveToken)
            return;
        m_moving = false;
        // A new view is worth asking a failing server again now.
        forgetWait();
        // Not a polish, which draws a frame: a rest changes what is drawn only where tiles
        // are scaled.
        refresh();
    });
}

void MapTileLayer::abortAll()
{
    const auto loading = std::exchange(m_loading, {});
    for (TileReply *reply : loading) {
        reply->abort();
        reply->deleteLater();
    }
}

void MapTileLayer::setPendingTiles(int count)
{
    if (m_pendingTiles == count)
        return;
    m_pendingTiles = count;
    emit pendingTilesChanged();
}

void MapTileLayer::request(quint64 key, int z, int x, int y)
{
    TileReply *reply = m_provider->fetch({m_options.tileUrl(z, x, y), m_headers}, this);
    m_loading.insert(key, reply);
    connect(reply, &TileReply::finished, this, [this, key, reply] { onTileFinished(key, reply); });
    // A weak network must not keep a stored tile off the screen.
    connect(reply, &TileReply::staleFound, this, [this, key, reply] { takeImage(key, reply->staleImage()); });
}

void MapTileLayer::onTileFinished(quint64 key, TileReply *reply)
{
    if (m_loading.value(key) != reply)
        return;
    m_loading.remove(key);
    reply->deleteLater();
    if (reply->image().isNull()) {
        noteFailure(key);
        refreshRequests();
        return;
    }
    m_serverFailing = false;
    m_waitMs = 0;
    m_failed.remove(key);
    takeImage(key, reply->image());
}

// Laid out at once rather than at a polish, since every polish draws a frame: a tile of the
// ring around the view is only kept.
void MapTileLayer::takeImage(quint64 key, const QImage &image)
{
    m_images.insert(key, image);
    m_imagesChanged = m_imagesChanged || std::any_of(m_draws.begin(), m_draws.end(),
                                                     [key](const TileNode::Draw &draw) { return draw.key == key; });
    refresh();
}

// A server that is down or a link that drops must not leave holes in the view for good,
// nor be asked again at every frame. The first failure, and each of the probe's, doubles
// the wait; the other requests out at that moment fail with it and change nothing.
void MapTileLayer::noteFailure(quint64 key)
{
    if (!map())
        return;
    m_failed.insert(key);
    const bool wasFailing = std::exchange(m_serverFailing, true);
    if (wasFailing && key != m_probe)
        return;
    m_probe = 0;
    m_waitMs = m_waitMs == 0 ? firstRetryMs : std::min(2 * m_waitMs, longestRetryMs);
    m_retryAt = map()->clock()->now() + m_waitMs;
}

void MapTileLayer::forgetWait()
{
    m_waitMs = 0;
    m_retryAt = 0;
}

// A failure or a retry changes what is asked for, not what is drawn: no frame for it.
void MapTileLayer::refreshRequests()
{
    if (const std::optional<TileView> view = currentView())
        requestTiles(*view);
}

bool MapTileLayer::waitingForServer() const
{
    return m_serverFailing &&
           (m_loading.contains(m_probe) || (map() && map()->clock()->now() < m_retryAt));
}

// One timer for the layer, at the server's next retry, unless one is already due sooner.
void MapTileLayer::scheduleRetry()
{
    if (!map() || !m_serverFailing || m_loading.contains(m_probe))
        return;
    const qint64 now = map()->clock()->now();
    if (m_retryAt <= now || (m_retryTimerAt > now && m_retryTimerAt <= m_retryAt))
        return;
    m_retryTimerAt = m_retryAt;
    map()->clock()->callAfter(int(m_retryAt - now), this, [this] { refreshRequests(); });
}

void MapTileLayer::updatePolish()
{
    refresh();
}

// A frame only when the tiles drawn or their images change, so that a still map draws none.
void MapTileLayer::refresh()
{
    const std::vector<TileNode::Draw> drawn = std::exchange(m_draws, {});
    if (const std::optional<TileView> view = currentView()) {
        requestTiles(*view);
        layOut(*view);
    } else {
        abortAll();
        setPendingTiles(0);
    }
    if (std::exchange(m_imagesChanged, false) || m_draws != drawn)
        update();
}

std::optional<MapTileLayer::TileView> MapTileLayer::currentView() const
{
    const std::optional<MapCamera> camera = map() ? map()->camera() : std::nullopt;
    const int nativeMax = std::min({m_options.maxZoom, m_options.maxNativeZoom, maxTileZoom});
    if (!camera || m_options.urlTemplate.isEmpty() || camera->zoom < m_options.minZoom ||
        camera->zoom > m_options.maxZoom || nativeMax < m_options.minZoom)
        return std::nullopt;
    TileView view;
    view.zoom = std::clamp(int(std::lround(camera->zoom)), std::max(m_options.minZoom, 0), nativeMax);
    view.nativeMax = nativeMax;
    view.scale = std::exp2(camera->zoom - view.zoom);
    view.count = 1 << view.zoom;
    view.centreX = camera->centreWorld.x * tileSize * view.count;
    view.centreY = camera->centreWorld.y * tileSize * view.count;
    const double halfWidth = width() / 2 / view.scale;
    const double halfHeight = height() / 2 / view.scale;
    view.firstX = int(std::floor((view.centreX - halfWidth) / tileSize));
    view.lastX = int(std::ceil((view.centreX + halfWidth) / tileSize)) - 1;
    view.firstY = std::max(0, int(std::floor((view.centreY - halfHeight) / tileSize)));
    view.lastY = std::min(view.count - 1, int(std::ceil((view.centreY + halfHeight) / tileSize)) - 1);
    return view;
}

void MapTileLayer::requestTiles(const TileView &view)
{
    // Visible tiles plus a ring of one, nearest the centre first.
    struct Wanted
    {
        int x, y;
        double distance;
    };
    std::vector<Wanted> wanted;
    for (int y = std::max(0, view.firstY - 1); y <= std::min(view.count - 1, view.lastY + 1); ++y)
        for (int x = view.firstX - 1; x <= view.lastX + 1; ++x)
            wanted.push_back(
                {x, y, std::hypot((x + 0.5) * tileSize - view.centreX, (y + 0.5) * tileSize - view.centreY)});
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const Wanted &a, const Wanted &b) { return a.distance < b.distance; });
    m_images.setCapacity(std::max<std::size_t>(minimumCachedTiles, 3 * wanted.size()));

    QSet<quint64> needed;
    int pending = 0;
    for (const Wanted &tile : wanted) {
        const quint64 key = tileKey(view.zoom, view.wrap(tile.x), tile.y);
        if (needed.contains(key))
            continue;
        needed.insert(key);
        if (m_images.find(key))
            continue;
        if (!m_loading.contains(key)) {
            // A tile the server lacks waits out the wait even while the others come.
            if (waitingForServer() || (m_failed.contains(key) && map()->clock()->now() < m_retryAt))
                continue;
            if (m_serverFailing)
                m_probe = key;
            request(key, view.zoom, view.wrap(tile.x), tile.y);
        }
        // A second try, or one while the server fails, is not waited for: it may never come.
        pending += view.isVisible(tile.x, tile.y) && !m_failed.contains(key) && !m_serverFailing ? 1 : 0;
    }
    for (auto it = m_loading.begin(); it != m_loading.end();) {
        if (needed.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->abort();
        it.value()->deleteLater();
        it = m_loading.erase(it);
    }
    m_failed.removeIf([&needed](quint64 key) { return !needed.contains(key); });
    scheduleRetry();
    setPendingTiles(pending);
}

void MapTileLayer::layOut(const TileView &view)
{
    // Edges from the continuous positions, rounded to device pixels, so that
    // neighbouring tiles meet without a seam and unscaled tiles stay sharp.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const auto snap = [ratio](double value) { return std::round(value * ratio) / ratio; };
    const auto screenRect = [&](double x0, double y0, double x1, double y1) {
        const double left = snap((x0 - view.centreX) * view.scale + width() / 2);
        const double top = snap((y0 - view.centreY) * view.scale + height() / 2);
        const double right = snap((x1 - view.centreX) * view.scale + width() / 2);
        const double bottom = snap((y1 - view.centreY) * view.scale + height() / 2);
        return QRectF(left, top, right - left, bottom - top);
    };
    const bool smooth = !m_moving;
    const QRectF whole(0, 0, tileSize, tileSize);

    std::vector<TileNode::Draw> parents, children, exact;
    for (int y = view.firstY; y <= view.lastY; ++y) {
        for (int x = view.firstX; x <= view.lastX; ++x) {
            const int wrapped = view.wrap(x);
            const QRectF target = screenRect(x * tileSize, y * tileSize, (x + 1) * tileSize, (y + 1) * tileSize);
            const quint64 key = tileKey(view.zoom, wrapped, y);
            if (m_images.contains(key)) {
                exact.push_back({key, whole, target, view.scale != 1.0 && smooth});
                continue;
            }
            // Stand-ins while the tile loads: loaded children above the nearest loaded parent.
            for (int child = 0; child < 4 && view.zoom < view.nativeMax; ++child) {
                const quint64 childKey = tileKey(view.zoom + 1, 2 * wrapped + (child & 1), 2 * y + (child >> 1));
                if (!m_images.find(childKey))
                    continue;
                const double half = tileSize / 2.0;
                const double x0 = x * tileSize + (child & 1) * half, y0 = y * tileSize + (child >> 1) * half;
                children.push_back({childKey, whole, screenRect(x0, y0, x0 + half, y0 + half), smooth});
            }
            for (int up = 1; up <= fallbackLevels && view.zoom - up >= std::max(m_options.minZoom, 0); ++up) {
                const quint64 parentKey = tileKey(view.zoom - up, wrapped >> up, y >> up);
                if (!m_images.find(parentKey))
                    continue;
                const double part = double(tileSize) / (1 << up);
                const QRectF source((wrapped % (1 << up)) * part, (y % (1 << up)) * part, part, part);
                parents.push_back({parentKey, source, target, smooth});
                break;
            }
        }
    }
    m_draws = std::move(parents);
    m_draws.insert(m_draws.end(), children.begin(), children.end());
    m_draws.insert(m_draws.end(), exact.begin(), exact.end());
}

QSGNode *MapTileLayer::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    auto *root = node ? static_cast<TileNode *>(node) : new TileNode;
    root->sync(window(), m_draws, [this](quint64 key) { return m_images.peek(key); });
    return root;
}
