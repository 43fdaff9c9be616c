#pragma once

#include "app_enums.h"
#include "observable.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The observable state of the link (connected, connecting, kind) and the persisted link
// settings. The connection service sets the link fields; the ports are kept as typed.
class ConnectionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered by the home page's binding")

    NIMBREL_OBSERVABLE_P(OnChange, bool, isConnected, setIsConnected, false)
    NIMBREL_OBSERVABLE_P(OnChange, bool, isConnecting, setIsConnecting, false)
    NIMBREL_OBSERVABLE_P(OnChange, AppEnums::ConnectionType, connectionType, setConnectionType,
                         AppEnums::ConnectionType::none)
    // The Bluetooth device of a Bluetooth link; nothing sets it on this platform.
    NIMBREL_OBSERVABLE_P(OnChange, QVariant, connectedDevice, setConnectedDevice)
    NIMBREL_OBSERVABLE_P(OnChange, QString, tcpHost, setTcpHost)
    NIMBREL_OBSERVABLE_P(OnChange, QString, tcpPort, setTcpPort)
    NIMBREL_OBSERVABLE_P(OnChange, QString, udpHost, setUdpHost)
    NIMBREL_OBSERVABLE_P(OnChange, QString, udpPort, setUdpPort)
    NIMBREL_OBSERVABLE_P(OnChange, QString, serialPort, setSerialPort)
    NIMBREL_OBSERVABLE_P(OnChange, int, serialBaudRate, setSerialBaudRate, 115200)

public:
    explicit ConnectionState(QObject *parent = nullptr);

    // Registry step: load the six settings, then store every later change.
    void onInit();

    // Back to not connected, not connecting, no link kind; the settings stay.
    void reset();

private:
    void _loadSettings();
    void _setupListeners();
};
