#pragma once

#include <QObject>
#include <QVariant>
#include <span>

// One property of a settings object kept in the store under `key`.
struct PersistedSetting
{
    const char *property;
    const char *key;
    QVariant loadDefault;
};

// Loads and stores the properties of a settings object by their meta-data, so each
// setting is one table row. Stored forms: bool, text, integer, double, list of texts;
// a colour as its 32-bit ARGB integer and an enumeration as its index.
class PersistedSettings
{
public:
    PersistedSettings() = delete;

    // Reads every setting; a stored value that is not of its kind, an enumeration index
    // out of range, or an integer that an int cannot hold gives the load default (and is
    // logged).
    static void load(QObject *owner, std::span<const PersistedSetting> settings);
    // On every change of a setting, starts writing its stored form under its key.
    static void persistChanges(QObject *owner, std::span<const PersistedSetting> settings);
    // Writes the stored form of `value` under `key` now; a failed write is printed.
    static void store(const QString &key, const QVariant &value);

    static QVariant storedForm(const QVariant &value);
};
