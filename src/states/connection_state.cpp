#include "connection_state.h"

#include "persisted_settings.h"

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
}

void ConnectionState::reset()
{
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
