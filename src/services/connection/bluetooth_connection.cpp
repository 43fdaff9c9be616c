/*
 * Puts ConnectionInterface on top of the static BluetoothLe central, addressing it by the device
 * identifier. connect registers a data callback and a completion, while disconnect and sendData
 * forward to the central. Every callback goes through a QPointer, so a transport deleted meanwhile
 * is left untouched.
 */
#include "bluetooth_connection.h"

#include "bluetooth_le.h"
#include "console.h"

#include <QPointer>

using nimbrel::BluetoothLe;
using nimbrel::print;

BluetoothConnection::BluetoothConnection(QString device, QObject *parent)
    : ConnectionInterface(parent), m_device(std::move(device))
{
    BluetoothLe::setLogLevelNone();
}

void BluetoothConnection::connect(ConnectDone done)
{
    QPointer<BluetoothConnection> self(this);
    // Chunks that arrive after this transport is gone are dropped.
    const auto onData = [self](const QByteArray &chunk) {
        if (self)
            self->handleData(chunk);
    };
    BluetoothLe::connect(m_device, onData, [self, done](const nimbrel::Result<void> &connected) {
        // When the transport was deleted before the open finished, the caller still gets false,
        // exactly once.
        if (!self) {
            done(false);
            return;
        }
        if (connected) {
            self->setIsConnected(true);
            done(true);
            return;
        }
        print(QStringLiteral("蓝牙连接失败: ") + connected.error());
        // A failed open is closed before it is reported, so the central keeps nothing for the
        // device; done(false) waits for that close, whatever its result.
        self->disconnect([done](const nimbrel::Result<void> &) { done(false); });
    });
}

void BluetoothConnection::disconnect(DisconnectDone done)
{
    QPointer<BluetoothConnection> self(this);
    BluetoothLe::disconnect(m_device, [self, done](const nimbrel::Result<void> &result) {
        if (self)
            self->setIsConnected(false);
        if (done)
            done(result);
    });
}

nimbrel::Result<void> BluetoothConnection::sendData(const QByteArray &data)
{
    if (!isConnected()) {
        print(QStringLiteral("未连接，无法发送数据"));
        return nimbrel::success();
    }
    // The write's outcome comes later and is only printed. The returned success only means the
    // block was handed to the central.
    BluetoothLe::write(m_device, data, [](const nimbrel::Result<void> &written) {
        if (!written)
            print(QStringLiteral("蓝牙发送数据失败：") + written.error());
    });
    return nimbrel::success();
}
