#pragma once

#include "map_layer.h"
#include "tile_node.h"
#include "web_mercator.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <limits>
#include <map>
#include <vector>

class QPainter;

// A layer drawn with QPainter into 256-pixel tiles of its own, laid on the world's pixel
// grid at the camera's zoom. Pans only move the tiles and paint those that come into
// view. Each frame paints tiles, nearest the centre first, until a budget of painted
// primitives is spent, so that a long track never stalls a frame; after a zoom the
// previous level stands in, scaled, until every visible tile of the new one is painted.
// Content that only grows (a track) is painted onto its tiles in place. A tile's image
// covers only the part of it the content's box reaches, so that small content (a loiter
// circle) costs a small image to keep and to blend, not whole tiles. Works alike on every
// scene graph backend, the software one included.
class MapRasterLayer : public MapLayer
{
    Q_OBJECT

public:
    explicit MapRasterLayer(QQuickItem *parent = nullptr);

    static constexpr int tileSize = 256;
    // Primitives (line segments, circles) painted per frame at most, once a tile is begun:
    // about 2 ms of software painting.
    static constexpr int defaultPaintBudget = 500;
    static int paintBudget() { return s_paintBudget; }
    static void setPaintBudget(int primitives) { s_paintBudget = std::max(1, primitives); }
    // True once every visible tile of the camera's zoom is painted.
    bool isComplete() const { return m_current.complete; }

protected:
    // One tile to paint: where it lies, and how world units map to its pixels.
    struct Frame
    {
        double zoom = 0;
        double worldSize = 0;
        QPointF origin; // the tile's top left corner in world pixels at `zoom`
        QRectF region;  // what the tile shows plus the paint margin, in world units
        QPointF toPixels(const nimbrel::map::WorldPoint &point) const
        {
            return {point.x * worldSize - origin.x(), point.y * worldSize - origin.y()};
        }
    };

    // The content's box in world units (null for nothing to draw), and how far the
    // drawing reaches beyond it, in logical pixels.
    virtual QRectF contentBounds() const = 0;
    virtual double paintMargin() const = 0;
    // The painter of one tile, opened on first use, so that empty tiles cost no image.
    using TilePainter = std::function<QPainter &()>;
    // Paints what falls on one tile; answers how many primitives it painted.
    virtual int paintContent(const TilePainter &painter, const Frame &frame) const = 0;
    // The tiles are drawn with this opacity as a whole.
    virtual double rasterOpacity() const { return 1; }

    // The content changed: every tile is painted again.
    void invalidate();
    // The content grew within `grownBounds` (world units): `paintGrowth` paints the new
    // part onto the painted tiles it touches; the others paint it when their turn comes.
    void extend(const QRectF &grownBounds, const std::function<int(const TilePainter &, const Frame &)> &paintGrowth);

    void cameraChanged() override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    struct Tile
    {
        QImage image; // null when nothing falls on it
        QRect area;   // the part of the tile the image covers, in tile pixels
        bool painted = false;
    };
    struct Level
    {
        double zoom = std::numeric_limits<double>::quiet_NaN();
        std::map<quint64, Tile> tiles;
        bool complete = false;
    };

    Frame frameFor(const Level &level, int x, int y) const;
    // The part of the tile at `frame` that the content's box and its margin reach.
    QRect areaOf(const Frame &frame) const;
    void widen(Tile &tile) const;
    void paintTile(const Level &level, int x, int y, Tile &tile, int &spent);
    // Runs `paint` with a painter over the tile's image, made for it when it has none.
    int paintOnto(Tile &tile, const std::function<int(const TilePainter &)> &paint) const;
    void requestMorePainting();
    void layOut();
    // Paints the tiles due within the budget, adding their keys to `painted`, and places
    // the tiles to draw.
    void paintAndPlace(std::vector<quint64> &painted);

    Level m_current;
    Level m_previous; // the last complete level, shown until the current one is complete
    std::vector<TileNode::Draw> m_draws;
    bool m_showingPrevious = false;
    bool m_morePaintingQueued = false;

    static inline int s_paintBudget = defaultPaintBudget;
};
