#pragma once

#include <QImage>
#include <QRectF>
#include <QSGTransformNode>
#include <functional>
#include <unordered_map>
#include <vector>

class QQuickWindow;
class QSGOpacityNode;
class QSGTexture;

// A scene-graph node drawing images as tiles: one image node per tile, over textures kept
// only while their tile is drawn and made again when its image changes. A transform node
// at the root keeps the software renderer placing late children right.
class TileNode : public QSGTransformNode
{
public:
    struct Draw
    {
        quint64 key = 0;
        QRectF source; // in the image's pixels
        QRectF target; // in the item's pixels
        bool smooth = false; // filtered when drawn at another size

        bool operator==(const Draw &) const = default;
    };

    TileNode();
    ~TileNode() override;

    // `imageOf` answers the image of a key, or null to skip the draw.
    void sync(QQuickWindow *window, const std::vector<Draw> &draws,
              const std::function<const QImage *(quint64)> &imageOf, double opacity = 1);

private:
    struct Texture
    {
        QSGTexture *texture = nullptr;
        qint64 imageKey = 0;
    };

    QSGTexture *textureFor(QQuickWindow *window, quint64 key, const QImage &image,
                           std::unordered_map<quint64, Texture> &used);

    QSGOpacityNode *m_fade;
    std::unordered_map<quint64, Texture> m_textures;
};
