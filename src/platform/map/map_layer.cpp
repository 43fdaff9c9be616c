/*
 * Keeps a MapLayer tied to the nearest SlippyMap above it and sized to its parent item. findMap
 * runs again whenever the parent may have changed. It drops the old connections, searches the
 * ancestors, listens again to the parent's size and the map's camera, and then calls the
 * mapChanged and cameraChanged hooks so that subclasses refresh even when the map stayed the same.
 */
#include "map_layer.h"

#include "slippy_map.h"

MapLayer::MapLayer(QQuickItem *parent) : QQuickItem(parent)
{
    // Virtual calls from the constructor reach MapLayer's own empty hooks, not a subclass's, so
    // subclasses are notified only by the later calls.
    findMap();
}

// QML gives an item its parent before that parent has its own, so the map is looked
// for again once the whole tree stands.
void MapLayer::componentComplete()
{
    QQuickItem::componentComplete();
    findMap();
}

void MapLayer::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemParentHasChanged)
        findMap();
}

void MapLayer::findMap()
{
    // Dropping the old connections first keeps a layer that moved between parents from following
    // both.
    for (const auto &connection : std::as_const(m_parentConnections))
        disconnect(connection);
    m_parentConnections.clear();
    disconnect(m_cameraConnection);

    SlippyMap *found = nullptr;
    // The nearest ancestor wins, so a layer inside nested maps belongs to the innermost one.
    for (QQuickItem *item = parentItem(); item && !found; item = item->parentItem())
        found = qobject_cast<SlippyMap *>(item);
    m_map = found;
    if (QQuickItem *parent = parentItem()) {
        m_parentConnections = {connect(parent, &QQuickItem::widthChanged, this, &MapLayer::fitToParent),
                               connect(parent, &QQuickItem::heightChanged, this, &MapLayer::fitToParent)};
    }
    // The size is brought up to date before the hooks run, so cameraChanged sees the layer's final
    // size.
    fitToParent();
    if (m_map)
        m_cameraConnection = connect(m_map, &SlippyMap::cameraChanged, this, [this] { cameraChanged(); });
    mapChanged();
    cameraChanged();
}

void MapLayer::relayOut()
{
    update();
    polish();
}

void MapLayer::fitToParent()
{
    if (QQuickItem *parent = parentItem()) {
        // Placed at the parent's top left corner with its size, so a layer pixel is a map pixel;
        // with no parent, geometry is left as it was.
        setPosition({0, 0});
        setSize(parent->size());
    }
}
