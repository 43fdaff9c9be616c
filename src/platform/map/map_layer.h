#pragma once

#include "slippy_map.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A layer of a SlippyMap: an item that covers the whole map and follows its camera. As a
// plain container it holds markers, lines and circles, drawn in declaration order; the
// drawing layers derive from it. It finds its map among its ancestors.
class MapLayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MapLayer(QQuickItem *parent = nullptr);

    SlippyMap *map() const { return m_map; }

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    // The camera or the viewport of the map changed (also when a map is first found).
    virtual void cameraChanged() {}
    // Asks for a polish, the layer dirtied at once rather than in it: the window draws one
    // more frame for an item dirtied while it polishes.
    void relayOut();
    virtual void mapChanged() {}

private:
    void findMap();
    void fitToParent();

    QPointer<SlippyMap> m_map;
    QMetaObject::Connection m_cameraConnection;
    QList<QMetaObject::Connection> m_parentConnections;
};
