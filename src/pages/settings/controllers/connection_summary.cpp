/*
 * Turns a ConnectionState into the hub's line. describe() picks the connected flag, the badge key
 * and the detail. The PropertyWatch reruns update() whenever a listed property changes, and
 * setConnectionState swaps the state being watched.
 */
#include "connection_summary.h"

#include "property_watch.h"

namespace {

QString joined(const QString &host, const QString &port)
{
    return host + QLatin1Char(':') + port;
}

} // namespace

ConnectionSummary::ConnectionSummary(QObject *parent)
    : QObject(parent), m_watch(new nimbrel::PropertyWatch(this, [this] { update(); }))
{
}

ConnectionSummary::Line ConnectionSummary::describe(const ConnectionState &state)
{
    if (!state.isConnected())
        return {false, QString::fromLatin1(notConnectedKey), QString()};
    switch (state.connectionType()) {
    case ConnectionType::bluetooth:
        return {true, QStringLiteral("settings.connection.bluetooth_connected"), QString()};
    case ConnectionType::tcp:
        return {true, QStringLiteral("settings.connection.tcp_connected"), joined(state.tcpHost(), state.tcpPort())};
    case ConnectionType::udp:
        return {true, QStringLiteral("settings.connection.udp_connected"), joined(state.udpHost(), state.udpPort())};
    case ConnectionType::serial:
        // The device as entered ("/dev/ttyUSB0", "COM3"), then its baud rate.
        return {true, QStringLiteral("connection.serial.serial_connected"),
                state.serialPort() + QStringLiteral(" (") + QString::number(state.serialBaudRate()) + QLatin1Char(')')};
    // A live link of kind none still counts as connected but falls through to the not-connected
    // badge.
    case ConnectionType::none:
        break;
    }
    return {true, QString::fromLatin1(notConnectedKey), QString()};
}

void ConnectionSummary::setConnectionState(ConnectionState *state)
{
    // The same state needs no new watch and no signal.
    if (m_state == state)
        return;
    m_state = state;
    // The list must name every property describe() reads; otherwise a change to an unlisted one
    // would leave the line stale.
    m_watch->watch(state, {"isConnected", "connectionType", "tcpHost", "tcpPort", "udpHost", "udpPort", "serialPort",
                           "serialBaudRate"});
    update();
    emit connectionStateChanged();
}

void ConnectionSummary::update()
{
    // A null state, or one destroyed since (the QPointer clears), reads as not connected.
    const Line line = m_state ? describe(*m_state) : Line{false, QString::fromLatin1(notConnectedKey), QString()};
    setConnected(line.connected);
    setBadgeKey(line.badgeKey);
    setDetail(line.detail);
}
