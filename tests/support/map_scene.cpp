/*
 * Builds an offscreen QML scene from a string, attaches the manual clock to the map named "map",
 * and offers lookup of objects by name, window grabs and a wait for tile layers to finish loading.
 * On a QML error the constructor only warns and leaves the root null, which isReady() reports.
 */
#include "map_scene.h"

#include "map_tile_layer.h"
#include "slippy_map.h"
#include "state_wait.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

MapScene::MapScene(const QByteArray &qml, const QSize &size)
{
    // Lets the QML import modules compiled into the application's resources.
    m_view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // An empty size falls back to 400x300 for the window.
    m_view.resize(size.isEmpty() ? QSize(400, 300) : size);
    QQmlComponent component(m_view.engine());
    // The URL gives the component a base for resolving relative references; no file is read.
    component.setData(qml, QUrl(QStringLiteral("file:///map_scene.qml")));
    // Null when the QML fails to compile or its root is not an item; the warning carries the QML
    // errors and the scene stays not ready.
    m_root = qobject_cast<QQuickItem *>(component.create());
    if (!m_root) {
        qWarning().noquote() << component.errorString();
        return;
    }
    m_root->setParentItem(m_view.contentItem());
    m_root->setSize(size);
    // Looked up after the root is in the scene; without a "map" object no clock is attached.
    m_map = find<SlippyMap>(QStringLiteral("map"));
    if (m_map)
        m_map->setClock(&m_clock);
    m_view.show();
    if (!QTest::qWaitForWindowExposed(&m_view, nimbrel::test::kStateWaitMs))
        qWarning("the map scene was not exposed");
    QCoreApplication::processEvents(); // the map's queued ready
}

MapScene::~MapScene()
{
    // The root has no QObject parent, so it is deleted here, before the view member is destroyed
    // after this body.
    delete m_root;
}

QImage MapScene::grab()
{
    return m_view.grabWindow();
}

bool MapScene::waitForTiles(int timeoutMs)
{
    // True when any item under the root, at any depth, is a tile layer with tiles still pending.
    const auto pending = [this] {
        std::function<bool(QQuickItem *)> walk = [&walk](QQuickItem *item) {
            if (auto *layer = qobject_cast<MapTileLayer *>(item); layer && layer->pendingTiles() > 0)
                return true;
            const QList<QQuickItem *> children = item->childItems();
            return std::any_of(children.begin(), children.end(), walk);
        };
        return walk(m_root);
    };
    // Let a polish run first, so that the visible tiles have been asked for.
    QTest::qWait(0);
    // The grab pushes a full frame through the scene graph before polling starts.
    m_view.grabWindow();
    // Spins the event loop until no layer has pending tiles; false on timeout.
    return QTest::qWaitFor([&] { return !pending(); }, timeoutMs);
}

QObject *MapScene::findItem(QQuickItem *item, const QString &objectName)
{
    if (!item)
        return nullptr;
    // Depth-first over the visual tree; the first match in pre-order wins.
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QObject *found = findItem(child, objectName))
            return found;
    // Falls back to the item's QObject children, which also finds named objects that are not
    // visual items.
    return item->findChild<QObject *>(objectName);
}
