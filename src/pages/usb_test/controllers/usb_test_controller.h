#pragma once

#include "observable.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The USB device count of the native side, asked for when the page opens and on refresh.
class UsbTestController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    NIMBREL_OBSERVABLE_P(OnChange, int, deviceCount, setDeviceCount, 0)
    NIMBREL_OBSERVABLE_P(OnChange, QString, errorMessage, setErrorMessage)

public:
    explicit UsbTestController(QObject *parent = nullptr);

    // Clears the error, then shows the count or the failure's text when it arrives.
    // Requests may overlap; each answer is shown as it comes.
    Q_INVOKABLE void checkUsbDevices();
};
