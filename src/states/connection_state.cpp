/*
 * Loads the six link settings from the store and writes each later change back. On a pause it
 * hands a live TCP or UDP link to the background facility. The hand-over has two steps: prepare
 * asks for permission, and the granted callback then starts the link from the current type, host
 * and port. A QPointer guards that callback against the state being destroyed first.
 */
#include "connection_state.h"

#include "persisted_settings.h"

#include <QGuiApplication>
#include <QPointer>
#include <array>

namespace {

const std::array<PersistedSetting, 6> &connectionSettings()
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

QString ConnectionState::statusKey(bool connected, bool silent, bool reconnecting)
{
    // reconnecting counts only while not connected, and silent only while connected. For example,
    // statusKey(false, true, true) gives status_reconnecting.
    if (!connected)
        return reconnecting ? QStringLiteral("connection.settings.status_reconnecting")
                            : QStringLiteral("connection.settings.status_disconnected");
    return silent ? QStringLiteral("connection.settings.status_silent")
                  : QStringLiteral("connection.settings.status_connected");
}

ConnectionState::ConnectionState(BackgroundLink *background, QObject *parent)
    : QObject(parent), m_background(background)
{
}

void ConnectionState::onInit()
{
    _loadSettings();
    _setupListeners();
    // qobject_cast yields null when the application object is not a QGuiApplication, and then no
    // lifecycle is followed.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { didChangeAppLifecycleState(nimbrel::lifecycleStateOf(state)); });
}

void ConnectionState::reset()
{
    // Stopped first, so the background link is never left running while the state reports no link.
    if (m_background)
        m_background->stop();
    setIsConnected(false);
    setIsConnecting(false);
    setIsReconnecting(false);
    setConnectionType(AppEnums::ConnectionType::none);
    setConnectedDevice(QVariant());
}

void ConnectionState::_loadSettings()
{
    PersistedSettings::load(this, connectionSettings());
}

void ConnectionState::_setupListeners()
{
    PersistedSettings::persistChanges(this, connectionSettings());
}

void ConnectionState::didChangeAppLifecycleState(nimbrel::AppLifecycleState state)
{
    if (state == nimbrel::AppLifecycleState::paused)
        _ensureForegroundService();
}

void ConnectionState::_ensureForegroundService()
{
    // No hand-over without a live link or a facility to take it.
    if (!isConnected() || !m_background)
        return;
    m_background->prepare([self = QPointer(this)] {
        if (self)
            self->_startForegroundLink();
    });
}

void ConnectionState::_startForegroundLink()
{
    bool ok = false;
    switch (connectionType()) {
    case ConnectionType::tcp: {
        // Ports are kept as typed, so a non-numeric one such as "14a50" fails toInt and nothing
        // starts. Serial and other link kinds are never handed over.
        const int port = tcpPort().toInt(&ok, 10);
        if (ok)
            m_background->startTcp(tcpHost(), port);
        break;
    }
    case ConnectionType::udp: {
        const int port = udpPort().toInt(&ok, 10);
        if (ok)
            m_background->startUdp(udpHost(), port);
        break;
    }
    default:
        break;
    }
}
