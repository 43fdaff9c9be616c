#pragma once

#include "app_enums.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class AppState;

// How the settings pages change the operator's preferences: they read AppState and
// change it only through this controller. One per state, owned by it.
class PreferencesController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed to the settings pages beside their state")

public:
    static PreferencesController *of(AppState *state);

    // Sets the preference that AppState holds as the property `name`; false when there is
    // no such preference or the value does not fit it.
    Q_INVOKABLE bool change(const QString &name, const QVariant &value);
    Q_INVOKABLE void changeLanguage(AppEnums::Language language);

private:
    explicit PreferencesController(AppState *state);

    AppState *m_state;
};
