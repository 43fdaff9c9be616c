#pragma once

#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <memory>

// A fresh settings store in a temporary folder, and a clean registry and router, for
// one test case. Restores nothing global beyond those.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString configDir() const { return m_dir.path(); }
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

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
