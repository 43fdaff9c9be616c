/*
 * Gives each test case a private config and data folder, a local update server answering 404, a
 * scripted position source, and a reset registry and router. The destructor undoes the global
 * parts in roughly the reverse order. Once startWindow has built the real window through MyApp,
 * the lookup helpers search it by object name or by visible text. create and createInWindow build
 * QML objects parented to the window's content item.
 */
#include "state_wait.h"
#include "test_environment.h"

#include "app_translations.h"
#include "location_util.h"
#include "my_app.h"
#include "qml_plugins.h"
#include "registry.h"
#include "router.h"
#include "scripted_position_source.h"
#include "storage_util.h"
#include "translator.h"

#include <QFile>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

TestEnvironment::TestEnvironment()
{
    StorageUtil::close();
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("NIMBREL_WINDOWED", "1");
    // A URL the test set itself is left in place; otherwise the local server answers with status
    // 404 and its URL is remembered, so the destructor can unset only the value it put there.
    if (qEnvironmentVariableIsEmpty("NIMBREL_UPDATE_URL")) {
        m_updates.respond(404, {}, {});
        m_updateUrl = m_updates.url().toUtf8();
        qputenv("NIMBREL_UPDATE_URL", m_updateUrl);
    }
    LocationUtil::setSourceFactory(ScriptedPositionSource::factory());
    nimbrel::Registry::reset();
    nimbrel::Router::instance()->reset();
}

TestEnvironment::~TestEnvironment()
{
    // Tear-down runs opposite to setup: the engine and its window go before the router and
    // registry are reset and the store is closed.
    m_engine.reset();
    nimbrel::Router::instance()->reset();
    nimbrel::Registry::reset();
    StorageUtil::close();
    // Unsets the variable only while it still holds this environment's own URL, so a value set by
    // the test or changed since stays.
    if (!m_updateUrl.isEmpty() && qgetenv("NIMBREL_UPDATE_URL") == m_updateUrl)
        qunsetenv("NIMBREL_UPDATE_URL");
}

void TestEnvironment::openStore()
{
    if (!StorageUtil::init())
        qFatal("the test store does not open");
}

void TestEnvironment::useLocale(const QString &locale)
{
    auto &translator = nimbrel::Translator::instance();
    translator.setTables(AppTranslations::keys());
    translator.setLocale(QLocale(locale));
}

QVariantMap TestEnvironment::storedEntries() const
{
    // Flushed first so that entries still held in memory reach the file before it is read.
    StorageUtil::flush();
    QFile file(StorageUtil::fileName());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing file, invalid JSON or a top-level value that is not an object all give an empty
    // map.
    return QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
}

QQmlApplicationEngine &TestEnvironment::startWindow(const QString &route)
{
    // Each call replaces any earlier engine, destroying the engine and the root objects it owns.
    m_engine = std::make_unique<QQmlApplicationEngine>();
    if (!MyApp(route).build(*m_engine))
        qFatal("the window did not load");
    // Keys go to the active window only.
    if (auto *quickWindow = qobject_cast<QQuickWindow *>(window())) {
        quickWindow->requestActivate();
        if (!QTest::qWaitForWindowActive(quickWindow, nimbrel::test::kStateWaitMs))
            qWarning("the test window did not become active");
    }
    return *m_engine;
}

QObject *TestEnvironment::window() const
{
    // The first root object stands for the window; null before startWindow or when nothing loaded.
    return m_engine && !m_engine->rootObjects().isEmpty() ? m_engine->rootObjects().constFirst() : nullptr;
}

QObject *TestEnvironment::findObject(const QString &objectName) const
{
    QObject *root = window();
    if (!root)
        return nullptr;
    if (auto *quickWindow = qobject_cast<QQuickWindow *>(root))
        if (auto *found = quickWindow->contentItem()->findChild<QObject *>(objectName))
            return found;
    return root->findChild<QObject *>(objectName);
}

namespace {
// Depth-first over childItems, the visual parent links, rather than QObject children; an item is
// checked before its children, in their order.
QQuickItem *findInTree(QQuickItem *item, const QString &objectName)
{
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findInTree(child, objectName))
            return found;
    return nullptr;
}

void collectVisibleTexts(QQuickItem *item, QStringList &texts)
{
    // A hidden item's whole subtree is skipped.
    if (!item->isVisible())
        return;
    const QVariant text = item->property("text");
    // Only string-typed `text` properties count: items without one give an invalid variant, and
    // empty strings are left out.
    if (text.typeId() == QMetaType::QString && !text.toString().isEmpty())
        texts << text.toString();
    for (QQuickItem *child : item->childItems())
        collectVisibleTexts(child, texts);
}
} // namespace

QQuickItem *TestEnvironment::findItem(const QString &objectName) const
{
    auto *quickWindow = qobject_cast<QQuickWindow *>(window());
    return quickWindow ? findInTree(quickWindow->contentItem(), objectName) : nullptr;
}

QStringList TestEnvironment::visibleTexts() const
{
    QStringList texts;
    if (auto *quickWindow = qobject_cast<QQuickWindow *>(window()))
        collectVisibleTexts(quickWindow->contentItem(), texts);
    return texts;
}

QObject *TestEnvironment::create(QQmlComponent &component, const QVariantMap &properties)
{
    auto *quickWindow = qobject_cast<QQuickWindow *>(window());
    // A fatal error rather than a null return: without a window there is no content item to hold
    // the object.
    if (!quickWindow)
        qFatal("start the window first");
    // beginCreate, then parents and initial properties, then completeCreate: code run on
    // completion already sees the window and the given properties.
    QObject *object = component.beginCreate(m_engine->rootContext());
    if (!object) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    // The QObject parent makes the window's content item own and later delete the object; the
    // parent item places a visual item into the scene.
    object->setParent(quickWindow->contentItem());
    if (auto *item = qobject_cast<QQuickItem *>(object))
        item->setParentItem(quickWindow->contentItem());
    component.setInitialProperties(object, properties);
    component.completeCreate();
    return object;
}

QObject *TestEnvironment::createInWindow(const QUrl &url, const QVariantMap &properties)
{
    QQmlComponent component(m_engine.get(), url);
    return create(component, properties);
}

QObject *TestEnvironment::createInWindow(const QByteArray &qml, const QVariantMap &properties)
{
    QQmlComponent component(m_engine.get());
    // Inline QML needs a base URL; this one places it under the app's qrc module path.
    component.setData(qml, QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/test_scene.qml")));
    return create(component, properties);
}
