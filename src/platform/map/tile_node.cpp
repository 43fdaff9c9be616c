/*
 * Keeps the image nodes under one opacity node in step with each frame's list of draws, reusing
 * nodes in order and textures by key. A texture survives a sync only when its key is drawn again
 * with the same image; the others are deleted at the end of that sync.
 */
#include "tile_node.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <QSGTexture>

TileNode::TileNode() : m_fade(new QSGOpacityNode)
{
    appendChildNode(m_fade);
}

TileNode::~TileNode()
{
    for (auto &[key, texture] : m_textures)
        delete texture.texture;
}

void TileNode::sync(QQuickWindow *window, const std::vector<Draw> &draws,
                    const std::function<const QImage *(quint64)> &imageOf, double opacity)
{
    m_fade->setOpacity(opacity);
    std::unordered_map<quint64, Texture> used;
    QSGNode *child = m_fade->firstChild();
    for (const Draw &draw : draws) {
        const QImage *image = imageOf(draw.key);
        if (!image || image->isNull())
            continue;
        QSGTexture *texture = textureFor(window, draw.key, *image, used);
        // Only this loop adds children to the fade node, so each child is an image node and the
        // cast holds. A null child means the draws now outnumber the nodes.
        auto *node = static_cast<QSGImageNode *>(child);
        const bool added = !node;
        if (added)
            node = window->createImageNode();
        node->setTexture(texture);
        node->setSourceRect(draw.source);
        node->setRect(draw.target);
        node->setFiltering(draw.smooth ? QSGTexture::Linear : QSGTexture::Nearest);
        // A node joins the tree only with its texture, as the software renderer needs.
        if (added)
            m_fade->appendChildNode(node);
        child = node->nextSibling();
    }
    // Nodes left over from a frame with more tiles are removed and deleted.
    while (child) {
        QSGNode *next = child->nextSibling();
        m_fade->removeChildNode(child);
        delete child;
        child = next;
    }
    // By now m_textures holds only the textures no draw took this frame, because textureFor()
    // moves each reused one into used.
    for (auto &[key, texture] : m_textures)
        delete texture.texture;
    m_textures = std::move(used);
}

QSGTexture *TileNode::textureFor(QQuickWindow *window, quint64 key, const QImage &image,
                                 std::unordered_map<quint64, Texture> &used)
{
    if (const auto it = used.find(key); it != used.end())
        return it->second.texture;
    Texture texture;
    // A changed image under the same key gets a new texture; the old one stays in m_textures and
    // is deleted at the end of sync().
    if (const auto it = m_textures.find(key); it != m_textures.end() && it->second.imageKey == image.cacheKey()) {
        texture = it->second;
        m_textures.erase(it);
    } else {
        texture.texture = window->createTextureFromImage(
            image, image.hasAlphaChannel() ? QQuickWindow::TextureHasAlphaChannel : QQuickWindow::CreateTextureOptions());
        texture.imageKey = image.cacheKey();
    }
    used.emplace(key, texture);
    return texture.texture;
}
