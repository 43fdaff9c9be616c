#include "waypoint_pin.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

namespace {

// The textures of each window's scene graph, by size and colour, made on its render
// thread and dropped with its scene graph.
class PinTextures
{
public:
    static QSGTexture *texture(QQuickWindow *window, const QSize &size, const QColor &color)
    {
        static PinTextures shared;
        const QMutexLocker lock(&shared.m_mutex);
        auto found = shared.m_windows.find(window);
        if (found == shared.m_windows.end()) {
            found = shared.m_windows.insert(window, {});
            QObject::connect(window, &QQuickWindow::sceneGraphInvalidated, window, [window] { shared.drop(window); },
                             Qt::DirectConnection);
            QObject::connect(window, &QObject::destroyed, [window] { shared.drop(window); });
        }
        const QString key = QStringLiteral("%1x%2 %3").arg(size.width()).arg(size.height()).arg(color.rgba());
        QSGTexture *&texture = (*found)[key];
        if (!texture) {
            texture = window->createTextureFromImage(
                WaypointPin::picture(size, color, window->effectiveDevicePixelRatio()));
            texture->setFiltering(QSGTexture::Linear);
        }
        return texture;
    }

private:
    void drop(QQuickWindow *window)
    {
        const QMutexLocker lock(&m_mutex);
        const auto textures = m_windows.take(window);
        for (QSGTexture *texture : textures)
            delete texture;
    }

    QMutex m_mutex;
    QHash<QQuickWindow *, QHash<QString, QSGTexture *>> m_windows;
};

} // namespace

WaypointPin::WaypointPin(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void WaypointPin::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void WaypointPin::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QImage WaypointPin::picture(const QSize &size, const QColor &color, double devicePixelRatio)
{
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const double left = (size.width() - badgeSize) / 2.0;
    painter.drawEllipse(QRectF(left, 0, badgeSize, badgeSize));
    QFont icons(QStringLiteral("Material Icons"));
    icons.setPixelSize(pinSize);
    painter.setFont(icons);
    painter.setPen(color);
    painter.drawText(QRectF(0, badgeSize, size.width(), size.height() - badgeSize), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("location_on"));
    return image;
}

QSGNode *WaypointPin::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    const QSize size(qRound(width()), qRound(height()));
    if (size.isEmpty() || !window()) {
        delete node;
        return nullptr;
    }
    auto *image = static_cast<QSGImageNode *>(node);
    if (!image) {
        image = window()->createImageNode();
        image->setOwnsTexture(false);
        image->setFiltering(QSGTexture::Linear);
    }
    image->setTexture(PinTextures::texture(window(), size, m_color));
    image->setRect(QRectF(QPointF(0, 0), size));
    return image;
}
