#include "usb_test_controller.h"

#include "usb_plugin.h"

UsbTestController::UsbTestController(QObject *parent) : QObject(parent) {}

void UsbTestController::checkUsbDevices()
{
    setErrorMessage(QString());
    UsbPlugin::getUsbDeviceCount(this, [this](const nimbrel::Result<int> &count) {
        if (count) {
            setDeviceCount(*count);
            return;
        }
        // A failure of the native side reads as an exception of the wrapper.
        setErrorMessage(count.code() == QLatin1String("native") ? QStringLiteral("Exception: ") + count.error()
                                                                 : count.error());
    });
}
