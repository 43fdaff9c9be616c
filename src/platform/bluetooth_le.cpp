#include "bluetooth_le.h"

namespace nimbrel {

namespace {

Error unsupported()
{
    return Error{QStringLiteral("当前平台不支持蓝牙")};
}

} // namespace

void BluetoothLe::connect(const QString &, DataHandler, Done done)
{
    done(unsupported());
}

void BluetoothLe::disconnect(const QString &, Done done)
{
    done(unsupported());
}

void BluetoothLe::write(const QString &, const QByteArray &, Done done)
{
    done(unsupported());
}

} // namespace nimbrel
