#pragma once

#include "storage_util.h"

#include <QObject>
#include <QVariant>
#include <optional>
#include <span>

// One property of a settings object kept in the store under `key`.
struct PersistedSetting
{
    // The numbers the setting's page lets the operator choose, both included.
    struct Allowed
    {
        double min;
        double max;
    };

    const char *property;
    const char *key;
    QVariant loadDefault;
    // A stored number outside loads the default; none: any number of the kind.
    std::optional<Allowed> allowed{};
};

// Loads and stores the properties of a settings object by their meta-data, so each
// setting is one table row. Stored forms: bool, text, integer, double, list of texts;
// a colour as its 32-bit ARGB integer and an enumeration as its index.
class PersistedSettings
{
public:
    PersistedSettings() = delete;

    // Reads every setting; a stored value that is not of its kind, an enumeration index
    // out of range, an integer that an int cannot hold, or a number outside what the
    // setting allows gives the load default (and is logged).
    static void load(QObject *owner, std::span<const PersistedSetting> settings);
    // On every change of a setting, starts writing its stored form under its key.
    static void persistChanges(QObject *owner, std::span<const PersistedSetting> settings);
    // Writes the stored form of `value` under `key` now; a failed write is printed, and
    // `done` learns the outcome.
    static void store(const QString &key, const QVariant &value, StorageUtil::Done done = {});

    static QVariant storedForm(const QVariant &value);
};
