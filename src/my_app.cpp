/*
 * Wires the application together before showing anything. It sets up the translator with its
 * tables, fallback and device locale. Next it sets up the router's routes and QML base, then loads
 * the root QML window. Only once that window exists is it shown, full screen or not, and the
 * router sent to the initial route.
 */
#include "my_app.h"

#include "app_translations.h"
#include "device_locale.h"
#include "routes.h"
#include "system_chrome.h"
#include "translator.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

bool MyApp::build(QQmlApplicationEngine &engine) const
{
    auto &translator = nimbrel::Translator::instance();
    // The tables and fallback are set before installation and before any locale, so the first
    // lookup already has something to fall back on.
    translator.setTables(AppTranslations::keys());
    translator.setFallbackLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    QCoreApplication::installTranslator(&translator);
    // Connected before setLocale, so this locale change and every later one re-evaluate the
    // engine's bindings.
    QObject::connect(&translator, &nimbrel::Translator::localeChanged, &engine, &QQmlEngine::retranslate);
    // The application's own locale is the device's until the settings apply the stored language.
    translator.setLocale(nimbrel::deviceLocale());

    auto *router = nimbrel::Router::instance();
    router->setRoutes(AppPages::routes());
    router->setViewBase(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/")));

    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Nimbrel/AppWindow.qml")));
    // No root object means the QML failed to load; the router is then left without a route.
    if (engine.rootObjects().isEmpty())
        return false;
    // The root must be a window, since the title and show calls below need one.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return false;
    window->setTitle(QStringLiteral("Nimbrel"));
    // The variable only has to be non-empty to keep a windowed view on a full-screen system.
    if (nimbrel::SystemChrome::fullScreen() && qEnvironmentVariableIsEmpty("NIMBREL_WINDOWED"))
        window->showFullScreen();
    else
        window->show();
    // Navigation starts only after the window is visible, replacing any route stack with the
    // single initial one.
    router->replaceAll(initialRoute);
    return true;
}
