#pragma once

#include "connection_interface.h"

// A Bluetooth LE link to a telemetry module, made only by the background connection
// service. It rests on the platform's Bluetooth LE central, which carries the data path;
// without one (this platform) every connect fails.
class BluetoothConnection : public ConnectionInterface
{
    Q_OBJECT

public:
    // `device`: the module's remote identifier.
    explicit BluetoothConnection(QString device, QObject *parent = nullptr);

    QString device() const { return m_device; }

    void connect(ConnectDone done) override;
    // The central's failure still leaves the transport clean, and reaches the caller.
    void disconnect(DisconnectDone done = nullptr) override;
    nimbrel::Result<void> sendData(const QByteArray &data) override;

private:
    const QString m_device;
};
