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

    // Reads every setting; a stored value that is not of its kind, or an enumeration
    // index out of range, gives the load default (and is logged).
    static void load(QObject *owner, std::span<const PersistedSetting> settings);
    // On every change of a setting, starts writing its stored form under its key.
    static void persistChanges(QObject *owner, std::span<const PersistedSetting> settings);

    static QVariant storedForm(const QVariant &value);
};
