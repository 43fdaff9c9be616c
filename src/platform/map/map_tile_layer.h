#pragma once

#include "lru_cache.h"
#include "map_layer.h"
#include "tile_layer_options.h"
#include "tile_node.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

class TileProvider;
class TileReply;

// A raster tile layer. Tiles are asked for centre first (visible ones plus a ring around
// them), requests for tiles that are no longer needed are aborted, and until a tile
// arrives its loaded parent or children stand in for it, scaled. Decoded tiles are kept
// in a bounded memory cache. A tile that fails leaves the map's background. While the
// server fails, one tile at a time (the nearest the centre) is asked again after a wait
// that doubles with each failure, and every other tile waits with it, those that come into
// view too: a server that refuses costs one request a wait, not one a tile. The wait starts
// again from the first when the view comes to rest after a move, and ends when a tile
// comes. Tiles drawn at another size are filtered only once the camera rests: unfiltered
// scaling keeps software rendering fast while the map moves.
class MapTileLayer : public MapLayer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TileLayerOptions options READ options WRITE setOptions NOTIFY optionsChanged)
    // Visible tiles still on their way (not counting those that failed).
    Q_PROPERTY(int pendingTiles READ pendingTiles NOTIFY pendingTilesChanged)

public:
    explicit MapTileLayer(QQuickItem *parent = nullptr);
    ~MapTileLayer() override;

    const TileLayerOptions &options() const { return m_options; }
    void setOptions(const TileLayerOptions &options);
    int pendingTiles() const { return m_pendingTiles; }
    std::size_t cachedTiles() const { return m_images.size(); }
    std::size_t loadingTiles() const { return m_loading.size(); }

    static constexpr int minimumCachedTiles = 64;
    static constexpr int restMs = 150; // without camera changes: the camera rests
    static constexpr int firstRetryMs = 2000;
    static constexpr int longestRetryMs = 60000;

signals:
    void optionsChanged();
    void pendingTilesChanged();

protected:
    void cameraChanged() override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    // The tiles of the camera's view at the zoom the tiles are taken from.
    struct TileView
    {
        int zoom = 0;
        int nativeMax = 0;
        double scale = 1; // screen pixels per tile pixel
        int count = 1;    // tiles across the world
        double centreX = 0, centreY = 0; // the camera's centre in tile pixels
        int firstX = 0, lastX = -1, firstY = 0, lastY = -1;
        int wrap(int x) const { return ((x % count) + count) % count; }
        bool isVisible(int x, int y) const { return x >= firstX && x <= lastX && y >= firstY && y <= lastY; }
    };

    std::optional<TileView> currentView() const;
    void requestTiles(const TileView &view);
    void forgetWait();
    void refreshRequests();
    void refresh();
    void layOut(const TileView &view);
    void request(quint64 key, int z, int x, int y);
    void noteFailure(quint64 key);
    bool waitingForServer() const;
    void scheduleRetry();
    void onTileFinished(quint64 key, TileReply *reply);
    void takeImage(quint64 key, const QImage &image);
    void abortAll();
    void setPendingTiles(int count);

    TileLayerOptions m_options;
    std::shared_ptr<TileProvider> m_provider;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    nimbrel::LruCache<quint64, QImage> m_images{minimumCachedTiles};
    QHash<quint64, TileReply *> m_loading;
    QSet<quint64> m_failed;       // needed tiles whose last answer was a failure
    quint64 m_probe = 0;          // the one tile asked while the server fails
    bool m_serverFailing = false; // the last answer was a failure
    int m_waitMs = 0;             // the server's last wait, 0 before its first failure
    qint64 m_retryAt = 0;         // when the server may be asked again
    qint64 m_retryTimerAt = 0;
    std::vector<TileNode::Draw> m_draws;
    bool m_imagesChanged = true; // an image drawn came or went since the last frame
    int m_pendingTiles = 0;
    bool m_moving = false;
    int m_moveToken = 0;
};
