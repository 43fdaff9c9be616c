#pragma once

#include "result.h"

#include <QStringList>
#include <QVariant>
#include <functional>

// The only door to the persisted preferences: typed reads with a default and typed
// writes, by key. Entries live in a JSON settings file in the user's configuration
// folder; reads are served from memory, a write changes memory at once and then
// persists. A value of the wrong kind reads as the default (and is logged).
class StorageUtil
{
public:
    StorageUtil() = delete;

    static nimbrel::Result<void> init();
    static bool isOpen();
    // The settings file (for diagnostics and tests).
    static QString fileName();
    // Waits for the writes in flight, then closes the store; the next init() opens it again.
    static void close();
    // Waits until every value given to store() is in the file.
    static void flush();

    static bool getBool(const QString &key, bool defaultValue = false);
    static QString getString(const QString &key, const QString &defaultValue = QString());
    static qint64 getInt(const QString &key, qint64 defaultValue);
    static double getDouble(const QString &key, double defaultValue);
    static QStringList getStringList(const QString &key);
    static bool contains(const QString &key);

    // Each write answers the store's success flag, or the error of opening the store.
    static nimbrel::Result<bool> setBool(const QString &key, bool value);
    static nimbrel::Result<bool> setString(const QString &key, const QString &value);
    static nimbrel::Result<bool> setInt(const QString &key, qint64 value);
    static nimbrel::Result<bool> setDouble(const QString &key, double value);
    static nimbrel::Result<bool> setStringList(const QString &key, const QStringList &value);

    // Told on the GUI thread, later, whether the write that carried a value reached the file.
    using Done = std::function<void(const nimbrel::Result<void> &)>;

    // Changes memory at once and writes the file on a worker, so that a caller on the GUI
    // thread never waits for the disk; a failed write is logged there, and `done` learns
    // the outcome.
    static void store(const QString &key, const QVariant &value, Done done = {});
    // Puts back in memory the value the file holds, after a write of another one failed.
    static void restore(const QString &key, const QVariant &value);

private:
    static std::optional<QVariant> read(const QString &key, QMetaType::Type type);
    static nimbrel::Result<bool> write(const QString &key, const QVariant &value);
};
