#pragma once

#include "app_enums.h"
#include "app_lifecycle.h"
#include "background_link.h"
#include "observable.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The observable state of the link (connected, connecting, kind) and the persisted link
// settings. The connection service sets the link fields; the ports are kept as typed.
// When the application is paused with a TCP or UDP link up, the link's settings are
// handed to the background link it is given.
class ConnectionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered by the home page's binding")

    NIMBREL_OBSERVABLE_P(OnChange, bool, isConnected, setIsConnected, false)
    NIMBREL_OBSERVABLE_P(OnChange, bool, isConnecting, setIsConnecting, false)
    // The link was lost and its transport is opening it again; the link kind stays.
    NIMBREL_OBSERVABLE_P(OnChange, bool, isReconnecting, setIsReconnecting, false)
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
    // `background` outlives the state; without one nothing is handed over.
    explicit ConnectionState(BackgroundLink *background = nullptr, QObject *parent = nullptr);

    // The translation key of the link's state in words: not connected, reconnecting,
    // connected, or connected while the aircraft is silent. The menu and the connection
    // page both say it.
    static QString statusKey(bool connected, bool silent, bool reconnecting = false);

    // Registry step: load the six settings, then store every later change; follow the
    // application's lifecycle.
    void onInit();

    // Stops the background link, then back to not connected, not connecting, no link
    // kind; the settings stay.
    void reset();

    // Only paused does anything: the hand-over to the background service.
    void didChangeAppLifecycleState(nimbrel::AppLifecycleState state);

private:
    void _loadSettings();
    void _setupListeners();
    void _ensureForegroundService();
    void _startForegroundLink();

    BackgroundLink *const m_background;
};
