#pragma once

#include "http_test_server.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <memory>

class QQmlComponent;

// A fresh settings store and data folder in a temporary folder, and a clean registry and
// router, for one test case. The station reaches nothing outside: unless the test named an
// update server, the update check asks one on 127.0.0.1 that has no manifest, and the
// ground station's location source stays silent until the test scripts it
// (ScriptedPositionSource::latest()). Restores nothing global beyond those.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString configDir() const { return m_dir.path(); }
    // XDG_DATA_HOME: the application's data folder (the flight record store) lies below it.
    QString dataHome() const { return m_dir.filePath(QStringLiteral("data")); }
    // Starts the store (StorageUtil::init) and the translation tables in `locale`.
    void openStore();
    void useLocale(const QString &locale);
    // The settings file's entries as stored on disk.
    QVariantMap storedEntries() const;

    // Loads the real window (AppWindow.qml) on `route`, as start-up does.
    QQmlApplicationEngine &startWindow(const QString &route);
    QObject *window() const;
    // The first object below the window named `objectName`.
    QObject *findObject(const QString &objectName) const;
    // The first item of the window's visual tree named `objectName`, popups included.
    QQuickItem *findItem(const QString &objectName) const;
    // Every text shown by a visible item of the window, popups included.
    QStringList visibleTexts() const;
    // Makes a QML object (a file of the views module, or QML text) inside the window, as a
    // page would hold it: popups find their overlay, items sit in the window. Owned by the
    // window; null (with a warning) when it cannot be made.
    QObject *createInWindow(const QUrl &url, const QVariantMap &properties = {});
    QObject *createInWindow(const QByteArray &qml, const QVariantMap &properties = {});

private:
    QObject *create(QQmlComponent &component, const QVariantMap &properties);

    QTemporaryDir m_dir;
    HttpTestServer m_updates;
    QByteArray m_updateUrl; // set by this environment, empty when the test named one
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
