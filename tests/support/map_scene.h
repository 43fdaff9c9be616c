#pragma once

#include "manual_animation_clock.h"
#include "state_wait.h"

#include <QByteArray>
#include <QImage>
#include <QQuickView>
#include <memory>

class QQuickItem;
class SlippyMap;

// A QML map scene in an offscreen window, its map ("map") on a manual clock. The QML is
// the scene's root item; it imports what it uses.
class MapScene
{
public:
    MapScene(const QByteArray &qml, const QSize &size = {400, 300});
    ~MapScene();

    bool isReady() const { return m_root != nullptr; }
    QQuickView &view() { return m_view; }
    QQuickItem *root() const { return m_root; }
    SlippyMap *map() const { return m_map; }
    ManualAnimationClock &clock() { return m_clock; }

    template <typename T>
    T *find(const QString &objectName) const
    {
        return qobject_cast<T *>(findItem(m_root, objectName));
    }

    // Renders a frame and reads it back.
    QImage grab();
    // Waits (on the event loop) until every tile layer has its visible tiles.
    bool waitForTiles(int timeoutMs = nimbrel::test::kStateWaitMs);

private:
    static QObject *findItem(QQuickItem *item, const QString &objectName);

    QQuickView m_view;
    ManualAnimationClock m_clock;
    QQuickItem *m_root = nullptr;
    SlippyMap *m_map = nullptr;
};
