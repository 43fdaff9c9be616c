#pragma once

#include "observable.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The privacy-consent gate: agreeing stores "privacy_is_agreed" and opens the home page
// as the only page; disagreeing may end the application.
class PrivacyController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    NIMBREL_OBSERVABLE_P(OnChange, bool, busy, setBusy, false)

public:
    explicit PrivacyController(QObject *parent = nullptr);

    // Shows the page in the device's language (zh_CN for Chinese, else en_US); stores nothing.
    Q_INVOKABLE void applyDeviceLanguage();
    Q_INVOKABLE void agree();
    Q_INVOKABLE void exitApplication();
};
