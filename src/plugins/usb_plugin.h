#pragma once

#include "result.h"

#include <QObject>
#include <functional>

// The USB device count reported by the native side of "com.tarvek.nimbrel/usb".
class UsbPlugin
{
public:
    UsbPlugin() = delete;

    static inline const QString channelName = QStringLiteral("com.tarvek.nimbrel/usb");

    // Errors: the native side's ("native", wrapped as "获取 USB 设备数量失败: " + its
    // message), no native side ("missing"), an answer that is not an integer ("type").
    static void getUsbDeviceCount(QObject *context, std::function<void(nimbrel::Result<int>)> callback);
};
