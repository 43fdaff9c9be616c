/*
 * Answers every Bluetooth LE call on this platform by calling `done` right away with the same
 * not-supported error. The data handler is never called.
 */
#include "bluetooth_le.h"

namespace nimbrel {

namespace {

Error bluetoothUnsupported()
{
    return Error{QStringLiteral("当前平台不支持蓝牙")};
}

} // namespace

void BluetoothLe::connect(const QString &, DataHandler, Done done)
{
    done(bluetoothUnsupported());
}

void BluetoothLe::disconnect(const QString &, Done done)
{
    done(bluetoothUnsupported());
}

void BluetoothLe::write(const QString &, const QByteArray &, Done done)
{
    done(bluetoothUnsupported());
}

} // namespace nimbrel
