#include "waypoint_pin.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSGTexture>
#include <algorithm>

namespace {

using Look = WaypointPin::Look;

// The badge and the pin without a number, as every numbered picture starts.
QImage blankPin(const QSize &size, const QColor &color, double devicePixelRatio)
{
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const double left = (size.width() - WaypointPin::badgeSize) / 2.0;
    painter.drawEllipse(QRectF(left, 0, WaypointPin::badgeSize, WaypointPin::badgeSize));
    QFont icons(QStringLiteral("Material Icons"));
    icons.setPixelSize(WaypointPin::pinSize);
    painter.setFont(icons);
    painter.setPen(color);
    painter.drawText(QRectF(0, WaypointPin::badgeSize, size.width(), size.height() - WaypointPin::badgeSize),
                     Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("location_on"));
    return image;
}

// The number centred on the badge.
QImage numbered(QImage image, const Look &look)
{
    QPainter painter(&image);
    painter.setFont(look.font);
    painter.setPen(look.textColor);
    painter.drawText(QRectF(0, 0, look.size.width(), WaypointPin::badgeSize), Qt::AlignCenter, look.text);
    return image;
}

// The smallest rectangle holding every painted pixel: a picture is mostly clear around
// its badge and pin, and a software rasteriser pays for each pixel it blends, clear or not.
QRect paintedRect(const QImage &image)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A picture's painted part and where it stands in the marker, in logical pixels.
struct PinTexture
{
    QSGTexture *texture = nullptr;
    QRectF rect;
};

PinTexture makeTexture(QQuickWindow *window, const QImage &picture)
{
    // An empty picture still gets a texture: a node draws nothing without one.
    QRect painted = paintedRect(picture);
    if (painted.isEmpty())
        painted = QRect(0, 0, 1, 1);
    const double ratio = picture.devicePixelRatio();
    // Small images go to the atlas only when asked: that is what lets them batch.
    return {window->createTextureFromImage(picture.copy(painted), QQuickWindow::TextureCanUseAtlas),
            QRectF(QPointF(painted.topLeft()) / ratio, QSizeF(painted.size()) / ratio)};
}

// The textures of each window's scene graph by look, each with the count of the nodes
// showing it; made and dropped on the render thread, all dropped with the scene graph.
class PinTextures
{
public:
    static PinTexture acquire(QQuickWindow *window, const Look &look, const QString &key)
    {
        PinTextures &shared = instance();
        const QMutexLocker lock(&shared.m_mutex);
        auto found = shared.m_windows.find(window);
        if (found == shared.m_windows.end()) {
            found = shared.m_windows.insert(window, {});
            QObject::connect(window, &QQuickWindow::sceneGraphInvalidated, window, [window] { instance().drop(window); },
                             Qt::DirectConnection);
            QObject::connect(window, &QObject::destroyed, [window] { instance().drop(window); });
        }
        Entry &entry = (*found)[key];
        if (!entry.shown.texture)
            entry.shown = makeTexture(window, numbered(shared.blank(look, window->effectiveDevicePixelRatio()), look));
        ++entry.users;
        return entry.shown;
    }

    static void release(QQuickWindow *window, const QString &key, QSGTexture *texture)
    {
        PinTextures &shared = instance();
        const QMutexLocker lock(&shared.m_mutex);
        const auto found = shared.m_windows.find(window);
        if (found == shared.m_windows.end())
            return;
        const auto entry = found->find(key);
        // A texture of a scene graph since dropped is not counted here.
        if (entry == found->end() || entry->shown.texture != texture || --entry->users > 0)
            return;
        delete entry->shown.texture;
        found->erase(entry);
    }

private:
    struct Entry
    {
        PinTexture shown;
        int users = 0;
    };

    static PinTextures &instance()
    {
        static PinTextures shared;
        return shared;
    }

    const QImage &blank(const Look &look, double devicePixelRatio)
    {
        // The blank depends on the size and the colour alone.
        const QString key = Look{look.size, look.color, {}, {}, {}}.key(devicePixelRatio);
        QImage &image = m_blanks[key];
        if (image.isNull())
            image = blankPin(look.size, look.color, devicePixelRatio);
        return image;
    }

    void drop(QQuickWindow *window)
    {
        const QMutexLocker lock(&m_mutex);
        const auto textures = m_windows.take(window);
        for (const Entry &entry : textures)
            delete entry.shown.texture;
    }

    QMutex m_mutex;
    QHash<QQuickWindow *, QHash<QString, Entry>> m_windows;
    QHash<QString, QImage> m_blanks;
};

// A marker's node: holds its picture's texture while it shows it. Markers stand on whole
// device pixels, where nearest sampling draws the same picture as linear sampling and costs
// a software rasteriser less.
class PinNode : public QSGSimpleTextureNode
{
public:
    explicit PinNode(QQuickWindow *window) : m_window(window)
    {
        setOwnsTexture(false);
        setFiltering(QSGTexture::Nearest);
    }

    ~PinNode() override
    {
        if (m_texture)
            PinTextures::release(m_window, m_key, m_texture);
    }

    void show(const Look &look)
    {
        const QString key = look.key(m_window->effectiveDevicePixelRatio());
        if (key == m_key)
            return;
        const PinTexture shown = PinTextures::acquire(m_window, look, key);
        if (m_texture)
            PinTextures::release(m_window, m_key, m_texture);
        m_texture = shown.texture;
        m_key = key;
        setTexture(shown.texture);
        setRect(shown.rect);
    }

private:
    QQuickWindow *m_window;
    QString m_key;
    QSGTexture *m_texture = nullptr;
};

} // namespace

QString WaypointPin::Look::key(double devicePixelRatio) const
{
    return QStringLiteral("%1x%2 %3 %4 %5 %6 %7")
        .arg(size.width())
        .arg(size.height())
        .arg(color.rgba())
        .arg(textColor.rgba())
        .arg(devicePixelRatio)
        .arg(font.key(), text);
}

WaypointPin::WaypointPin(QQuickItem *parent) : MapMarker(parent)
{
    setFlag(ItemHasContents);
}

template <typename T> void WaypointPin::change(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    update();
    emit lookChanged();
}

void WaypointPin::setColor(const QColor &color)
{
    change(m_look.color, color);
}

void WaypointPin::setText(const QString &text)
{
    change(m_look.text, text);
}

void WaypointPin::setTextColor(const QColor &color)
{
    change(m_look.textColor, color);
}

void WaypointPin::setFont(const QFont &font)
{
    change(m_look.font, font);
}

void WaypointPin::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    MapMarker::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QImage WaypointPin::picture(const Look &look, double devicePixelRatio)
{
    return numbered(blankPin(look.size, look.color, devicePixelRatio), look);
}

QSGNode *WaypointPin::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    Look look = m_look;
    look.size = QSize(qRound(width()), qRound(height()));
    if (look.size.isEmpty() || !window()) {
        delete node;
        return nullptr;
    }
    auto *pin = static_cast<PinNode *>(node);
    if (!pin)
        pin = new PinNode(window());
    pin->show(look);
    return pin;
}
