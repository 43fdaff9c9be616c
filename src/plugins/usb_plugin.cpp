/*
 * Asks the native side of the USB channel for the device count through a method channel made for
 * this one call. The answer is then turned into a Result<int>: native failures get a prefix, every
 * other error keeps its message and code, and a non-integer answer becomes a "type" error.
 */
#include "usb_plugin.h"

#include "method_channel.h"

void UsbPlugin::getUsbDeviceCount(QObject *context, std::function<void(nimbrel::Result<int>)> callback)
{
    nimbrel::MethodChannel(channelName)
        .invoke(QStringLiteral("getUsbDeviceCount"), {}, context,
                [callback = std::move(callback)](const nimbrel::Result<QVariant> &answer) {
                    if (!answer) {
                        // Only errors coded "native" are prefixed; others, such as "missing", pass
                        // their message and code through unchanged.
                        if (answer.code() == QLatin1String("native"))
                            callback(nimbrel::Error{QStringLiteral("获取 USB 设备数量失败: ") + answer.error(),
                                                    answer.code()});
                        else
                            callback(nimbrel::Error{answer.error(), answer.code()});
                        return;
                    }
                    const QVariant &value = answer.value();
                    // Only Int and LongLong answers count: a double such as 2.0 is still reported
                    // as a "type" error, with its text in the message.
                    const bool integral = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong;
                    if (!integral)
                        callback(nimbrel::Error{QStringLiteral("USB 设备数量不是整数: ") + value.toString(),
                                                QStringLiteral("type")});
                    else
                        callback(value.toInt());
                });
}
