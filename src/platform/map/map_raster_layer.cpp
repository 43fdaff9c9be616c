#include "map_raster_layer.h"

#include "slippy_map.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <QSGTransformNode>
#include <cmath>

namespace {

// The layer's node; it owns the texture of the image it shows. A transform node at the
// root keeps the software renderer placing late children right.
class RasterNode : public QSGTransformNode
{
public:
    explicit RasterNode(QQuickWindow *window) : m_image(window->createImageNode())
    {
        m_fade.appendChildNode(m_image);
        m_fade.setFlag(OwnedByParent, false);
        appendChildNode(&m_fade);
    }
    ~RasterNode() override
    {
        removeChildNode(&m_fade);
        delete m_texture;
    }

    void setTexture(QSGTexture *texture)
    {
        m_image->setTexture(texture);
        delete m_texture;
        m_texture = texture;
    }
    QSGImageNode *image() const { return m_image; }
    QSGOpacityNode &fade() { return m_fade; }

private:
    QSGOpacityNode m_fade;
    QSGImageNode *m_image;
    QSGTexture *m_texture = nullptr;
};

} // namespace

MapRasterLayer::MapRasterLayer(QQuickItem *parent) : MapLayer(parent)
{
    setFlag(ItemHasContents);
}

void MapRasterLayer::invalidate()
{
    m_valid = false;
    polish();
}

void MapRasterLayer::extend(const QRectF &grownBounds,
                            const std::function<void(QPainter &, const Frame &)> &paintGrowth)
{
    polish();
    if (!m_valid)
        return;
    const double margin = paintMargin();
    const QRectF grown = pixelRect(grownBounds, m_frame.worldSize).adjusted(-margin, -margin, margin, margin);
    if (!grown.intersects(m_imagePixels))
        return; // nothing of it falls on the image; a later pan or zoom paints it
    if (!m_imagePixels.contains(grown)) {
        m_valid = false;
        return;
    }
    QPainter painter;
    beginPainting(painter);
    paintGrowth(painter, m_frame);
    m_textureDirty = true;
    update();
}

void MapRasterLayer::cameraChanged()
{
    polish();
}

QRectF MapRasterLayer::pixelRect(const QRectF &worldUnits, double worldSize) const
{
    return QRectF(worldUnits.x() * worldSize, worldUnits.y() * worldSize, worldUnits.width() * worldSize,
                  worldUnits.height() * worldSize);
}

void MapRasterLayer::beginPainting(QPainter &painter)
{
    painter.begin(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(m_image.devicePixelRatio(), m_image.devicePixelRatio());
}

void MapRasterLayer::updatePolish()
{
    update();
    m_shown = false;
    const std::optional<MapCamera> camera = map() ? map()->camera() : std::nullopt;
    const QRectF bounds = contentBounds();
    if (!camera || bounds.isNull())
        return;

    const double worldSize = camera->worldSize();
    const double margin = paintMargin();
    const QRectF content = pixelRect(bounds, worldSize).adjusted(-margin, -margin, margin, margin);
    const QPointF viewOrigin(camera->centreWorld.x * worldSize - width() / 2,
                             camera->centreWorld.y * worldSize - height() / 2);
    const QRectF view(viewOrigin, size());
    const QRectF needed = view.intersected(content);
    if (needed.isEmpty())
        return;

    if (!m_valid || camera->zoom != m_frame.zoom || !m_imagePixels.contains(needed)) {
        const double grow = growthMargin();
        QRectF covered = view.adjusted(-panMargin, -panMargin, panMargin, panMargin)
                             .intersected(content.adjusted(-grow, -grow, grow, grow));
        // Whole device pixels, so that the image lands pixel for pixel.
        const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        const double left = std::floor(covered.left() * ratio) / ratio;
        const double top = std::floor(covered.top() * ratio) / ratio;
        covered = QRectF(QPointF(left, top),
                         QPointF(std::ceil(covered.right() * ratio) / ratio, std::ceil(covered.bottom() * ratio) / ratio));
        const QSize pixels(int(std::lround(covered.width() * ratio)), int(std::lround(covered.height() * ratio)));
        if (m_image.size() != pixels || m_image.devicePixelRatio() != ratio) {
            m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            m_image.setDevicePixelRatio(ratio);
        }
        m_image.fill(Qt::transparent);
        m_frame = {camera->zoom, worldSize, covered.topLeft(),
                   QRectF(covered.x() / worldSize, covered.y() / worldSize, covered.width() / worldSize,
                          covered.height() / worldSize)};
        m_imagePixels = covered;
        QPainter painter;
        beginPainting(painter);
        paintContent(painter, m_frame);
        m_valid = true;
        m_textureDirty = true;
    }
    const double ratio = m_image.devicePixelRatio();
    const QPointF at = m_imagePixels.topLeft() - viewOrigin;
    m_target = QRectF(QPointF(std::round(at.x() * ratio) / ratio, std::round(at.y() * ratio) / ratio),
                      m_imagePixels.size());
    m_shown = true;
}

QSGNode *MapRasterLayer::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    if (!m_shown || m_image.isNull()) {
        delete node;
        return nullptr;
    }
    auto *root = static_cast<RasterNode *>(node);
    if (!root) {
        root = new RasterNode(window());
        m_textureDirty = true;
    }
    if (m_textureDirty) {
        root->setTexture(window()->createTextureFromImage(m_image, QQuickWindow::TextureHasAlphaChannel));
        m_textureDirty = false;
    }
    QSGImageNode *image = root->image();
    image->setRect(m_target);
    image->setSourceRect(QRectF(QPointF(0, 0), m_image.size()));
    image->setFiltering(QSGTexture::Nearest);
    root->fade().setOpacity(rasterOpacity());
    return root;
}
