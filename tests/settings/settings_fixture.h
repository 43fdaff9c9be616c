#pragma once

#include "app_state.h"
#include "connection_service.h"
#include "connection_state.h"
#include "loopback_tile_server.h"
#include "main_controller.h"
#include "registry.h"
#include "router.h"
#include "state_wait.h"
#include "test_environment.h"
#include "ui_util.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace fixtures {

// Every tile host of the maps on a server of 127.0.0.1, one path per service.
struct LocalTileHosts
{
    LoopbackTileServer server;

    LocalTileHosts()
    {
        if (!server.listen())
            qFatal("the tile server does not listen");
        for (const auto &[variable, path] : hosts())
            qputenv(variable, (server.origin() + QLatin1String(path)).toUtf8());
    }
    ~LocalTileHosts()
    {
        for (const auto &[variable, path] : hosts())
            qunsetenv(variable);
    }
    static QList<std::pair<const char *, const char *>> hosts()
    {
        return {{"NIMBREL_TIANDITU_HOST", "/tianditu"},
                {"NIMBREL_GOOGLE_TILE_HOST", "/google"},
                {"NIMBREL_GOOGLE_TILE_MIRROR", "/google"},
                {"NIMBREL_OPENTOPOMAP_HOST", "/opentopomap"}};
    }
};

// The real window on the home page, as after the privacy consent, in `language`, with the
// settings hub pushed on top. Pages are found and tapped on the page stack's top page.
struct SettingsHub
{
    LocalTileHosts tiles;
    TestEnvironment env;
    QSignalSpy toasts{UiUtil::instance(), &UiUtil::toastRequested};

    explicit SettingsHub(AppEnums::Language language = AppEnums::Language::english, bool openHub = true)
    {
        env.openStore();
        env.startWindow(QStringLiteral("/home"));
        if (!QTest::qWaitFor([] {
                auto *main = nimbrel::Registry::find<MainController>();
                return main && main->isReady();
            }, nimbrel::test::kStateWaitMs))
            qFatal("the home page did not get ready");
        appState()->updateLanguage(language);
        if (openHub) {
            nimbrel::Router::instance()->push(QStringLiteral("/settings"));
            settle();
        }
    }

    static AppState *appState() { return AppState::instance(); }
    static ConnectionState *connectionState() { return nimbrel::Registry::find<ConnectionState>(); }
    static ConnectionService *connection() { return nimbrel::Registry::find<ConnectionService>(); }
    static nimbrel::Router *router() { return nimbrel::Router::instance(); }

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(env.window()); }

    QObject *stack() const
    {
        for (QObject *child : window()->findChildren<QObject *>())
            if (child->inherits("QQuickStackView"))
                return child;
        return nullptr;
    }
    // Waits until no page transition runs.
    bool settle() const
    {
        QObject *pages = stack();
        return pages && QTest::qWaitFor([pages] { return !pages->property("busy").toBool(); },
                                        nimbrel::test::kStateWaitMs);
    }
    QQuickItem *page() const
    {
        settle();
        return stack()->property("currentItem").value<QQuickItem *>();
    }
    // The page beneath the top one (the hub, under one of its pages).
    QQuickItem *pageBelow() const
    {
        QQuickItem *below = nullptr;
        QMetaObject::invokeMethod(stack(), "get", Q_RETURN_ARG(QQuickItem *, below),
                                  Q_ARG(int, stack()->property("depth").toInt() - 2));
        return below;
    }
    // The item named `name` in the page's visual tree (Repeater delegates are not the
    // page's QObject children).
    QQuickItem *item(const QString &name, QQuickItem *within = nullptr) const
    {
        return find(within ? within : page(), name);
    }
    static QQuickItem *find(QQuickItem *root, const QString &name)
    {
        if (!root || root->objectName() == name)
            return root;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = find(child, name))
                return found;
        return nullptr;
    }
    // The text of the item named `name`, or of its child named `child`.
    QString text(const QString &name, const QString &child = {}, QQuickItem *within = nullptr) const
    {
        QQuickItem *found = item(name, within);
        if (found && !child.isEmpty())
            found = find(found, child);
        return found ? found->property("text").toString() : QStringLiteral("<no %1 %2>").arg(name, child);
    }
    // A tap on the item's centre, as the operator's.
    bool tap(const QString &name) const { return tap(item(name)); }
    bool tap(QQuickItem *target) const
    {
        if (!target || !target->isVisible() || !target->isEnabled())
            return false;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return true;
    }
    // Replaces a field's text the way the operator does: a tap, select all, the keys; with
    // `confirm`, then Enter.
    bool type(QQuickItem *field, const QString &text, bool confirm = true) const
    {
        if (!tap(field))
            return false;
        QTest::keySequence(window(), QKeySequence::SelectAll);
        QTest::keyClick(window(), Qt::Key_Backspace);
        for (const QChar character : text)
            QTest::keyClick(window(), character.toLatin1());
        if (confirm)
            QTest::keyClick(window(), Qt::Key_Return);
        return true;
    }
    QStringList toastMessages() const
    {
        QStringList messages;
        for (const QList<QVariant> &toast : toasts)
            messages << toast.at(2).toString();
        return messages;
    }
};

} // namespace fixtures
