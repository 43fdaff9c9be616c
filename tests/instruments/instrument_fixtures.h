#pragma once

#include "app_state.h"
#include "app_theme.h"
#include "live_link.h"
#include "registry.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_environment.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace fixtures {

// The instruments as the home page gives them their inputs: a registered telemetry
// service on a link that has brought data, settings of their own (the application's
// AppState is left alone), the light theme, in the real window.
struct Instruments
{
    TestEnvironment env;
    AppState settings;
    TelemetryService *service = nullptr;

    explicit Instruments(const QString &locale = QStringLiteral("en_US"))
    {
        AppTheme::instance()->setDark(false);
        env.openStore();
        // A window without a page: the home page would register its own services and bar.
        env.startWindow(QString());
        env.useLocale(locale);
        service = nimbrel::Registry::put(new TelemetryService, {.permanent = true});
        makeLinkLive(*service);
    }
    ~Instruments() { AppTheme::instance()->setDark(false); }

    TelemetryData *record() const { return service->telemetryData(); }
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(env.window()); }

    // A QML snippet made in the window; `service` and `settings` are its properties.
    QObject *create(const QByteArray &body) const
    {
        return const_cast<TestEnvironment &>(env).createInWindow(
            "import QtQuick\nimport Nimbrel\nimport Nimbrel.Core\n" + body,
            {{QStringLiteral("service"), QVariant::fromValue(service)},
             {QStringLiteral("settings"), QVariant::fromValue(const_cast<AppState *>(&settings))}});
    }
    QQuickItem *item(const QString &name) const { return env.findItem(name); }
    bool shows(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    // The items of the window named `name`, popups included.
    QList<QQuickItem *> all(const QString &name) const
    {
        QList<QQuickItem *> found;
        collect(window()->contentItem(), name, found);
        return found;
    }

private:
    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
    {
        if (item->objectName() == name)
            found << item;
        for (QQuickItem *child : item->childItems())
            collect(child, name, found);
    }
};

// A status bar over the window, as the home page places it.
inline const QByteArray kStatusBar = R"qml(
Item {
    id: root
    property var service
    property var settings
    anchors.fill: parent
    StatusBar {
        objectName: "statusBar"
        width: vertical ? implicitWidth : parent.width
        height: vertical ? parent.height : implicitHeight
        telemetryService: root.service
        appState: root.settings
    }
}
)qml";

inline bool click(QQuickItem *item)
{
    return item && QMetaObject::invokeMethod(item, "clicked");
}

} // namespace fixtures
