#include "connection_state.h"

#include "connection_foreground_service.h"
#include "persisted_settings.h"

#include <QGuiApplication>
#include <QPointer>
#include <array>

namespace {

const std::array<PersistedSetting, 6> &settings()
{
    static const std::array<PersistedSetting, 6> table{{
        {"tcpHost", "connection_tcp_host", QStringLiteral("192.168.1.1")},
        {"tcpPort", "connection_tcp_port", QStringLiteral("14550")},
        {"udpHost", "connection_udp_host", QStringLiteral("192.168.1.1")},
        {"udpPort", "connection_udp_port", QStringLiteral("14550")},
        {"serialPort", "connection_serial_port", QString()},
        {"serialBaudRate", "connection_serial_baudrate", 115200},
    }};
    return table;
}

} // namespace

ConnectionState::ConnectionState(QObject *parent) : QObject(parent) {}

void ConnectionState::onInit()
{
    _loadSettings();
    _setupListeners();
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { didChangeAppLifecycleState(nimbrel::lifecycleStateOf(state)); });
}

void ConnectionState::reset()
{
    ConnectionForegroundService::stopService();
    setIsConnected(false);
    setIsConnecting(false);
    setConnectionType(AppEnums::ConnectionType::none);
    setConnectedDevice(QVariant());
}

void ConnectionState::_loadSettings()
{
    PersistedSettings::load(this, settings());
}

void ConnectionState::_setupListeners()
{
    PersistedSettings::persistChanges(this, settings());
}

void ConnectionState::didChangeAppLifecycleState(nimbrel::AppLifecycleState state)
{
    if (state == nimbrel::AppLifecycleState::paused)
        _ensureForegroundService();
}

void ConnectionState::_ensureForegroundService()
{
    if (!isConnected())
        return;
    QPointer<ConnectionState> self(this);
    ConnectionForegroundService::init([self] {
        ConnectionForegroundService::requestPermissions([self](const nimbrel::Result<void> &granted) {
            if (self && granted)
                self->_startForegroundLink();
        });
    });
}

void ConnectionState::_startForegroundLink()
{
    bool ok = false;
    switch (connectionType()) {
    case ConnectionType::tcp: {
        const int port = tcpPort().toInt(&ok, 10);
        if (ok)
            ConnectionForegroundService::startTcpService(tcpHost(), port);
        break;
    }
    case ConnectionType::udp: {
        const int port = udpPort().toInt(&ok, 10);
        if (ok)
            ConnectionForegroundService::startUdpService(udpHost(), port);
        break;
    }
    default:
        break;
    }
}
