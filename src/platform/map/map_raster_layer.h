#pragma once

#include "map_layer.h"
#include "web_mercator.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <functional>

class QPainter;

// A layer drawn with QPainter into an image that covers the visible part of its content
// plus a margin, at the camera's zoom. Pans within the margin only move the image; a new
// zoom, a pan past the margin or a change of the content paints it again. Content that
// only grows (a track) is painted onto the image in place. Works alike on every scene
// graph backend, the software one included.
class MapRasterLayer : public MapLayer
{
    Q_OBJECT

public:
    explicit MapRasterLayer(QQuickItem *parent = nullptr);

    // How far a pan may go before the image is painted again, in logical pixels.
    static constexpr double panMargin = 256;

protected:
    struct Frame
    {
        double zoom = 0;
        double worldSize = 0;
        QPointF origin;  // the image's top left corner in world pixels at `zoom`
        QRectF region;   // what the image covers, in world units
        QPointF toPixels(const nimbrel::map::WorldPoint &point) const
        {
            return {point.x * worldSize - origin.x(), point.y * worldSize - origin.y()};
        }
    };

    // The content's box in world units (empty for nothing to draw), and how far the
    // drawing reaches beyond it, in logical pixels.
    virtual QRectF contentBounds() const = 0;
    virtual double paintMargin() const = 0;
    // Room kept around content that grows, so that growth is painted in place.
    virtual double growthMargin() const { return 0; }
    virtual void paintContent(QPainter &painter, const Frame &frame) const = 0;
    // The image is drawn with this opacity as a whole.
    virtual double rasterOpacity() const { return 1; }

    // The content changed: paint it again.
    void invalidate();
    // The content grew within `grownBounds` (world units): `paintGrowth` paints the new
    // part onto the image when the image covers it; otherwise the image is painted again.
    void extend(const QRectF &grownBounds, const std::function<void(QPainter &, const Frame &)> &paintGrowth);

    void cameraChanged() override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    QRectF pixelRect(const QRectF &worldUnits, double worldSize) const;
    void beginPainting(QPainter &painter);

    QImage m_image;
    Frame m_frame;
    QRectF m_imagePixels; // world pixels at m_frame.zoom covered by the image
    QRectF m_target;      // where the image goes, in the layer's pixels
    bool m_valid = false;
    bool m_shown = false;
    bool m_textureDirty = false;
};
