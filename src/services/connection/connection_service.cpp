/*
 * Each connect goes through _connect, which clears the receiver, raises isConnecting and drops any
 * live link through _dropLink before _createTransport builds a new transport. setConnection
 * installs that transport, routes its chunks to the receiver and sends its isConnected changes to
 * _onLinkChanged. A connect completion compares m_connection with the transport it was started
 * for, so a transport that was replaced meanwhile never writes ConnectionState. _releaseConnection
 * unhooks and disposes the old transport before any new one is stored.
 */
#include "connection_service.h"

#include "connection_state.h"
#include "console.h"
#include "router.h"
#include "serial_connection.h"
#include "tcp_connection.h"
#include "translator.h"
#include "udp_connection.h"
#include "ui_util.h"

using nimbrel::Error;
using nimbrel::Result;

namespace {

// The toast of a transport that refused, and of an error on the way, by link kind.
struct Failure
{
    // Shown when the built transport's connect reports false.
    const char *refusedKey;
    // Shown when no transport could be built, such as when the port text is not a number.
    const char *errorKey;
};

// Serial and every kind not listed fall to the default branch; TCP and UDP use the same key for
// both cases.
Failure failureOf(ConnectionType kind)
{
    switch (kind) {
    case ConnectionType::tcp:
        return {"connection.tcp.connect_failed", "connection.tcp.connect_failed"};
    case ConnectionType::udp:
        return {"connection.udp.connect_failed", "connection.udp.connect_failed"};
    default:
        return {"connection.serial.connect_failed", "connection.serial.connect_error"};
    }
}

// Without a reason key, only the translated failure is shown. Otherwise both translations are
// filled into the failure_reason template under the names failure and reason.
void showError(const char *key, const QString &reasonKey = {})
{
    const QString failure = nimbrel::tr(key);
    UiUtil::showErrorSnackBar(reasonKey.isEmpty() ? failure
                                                  : nimbrel::fill(nimbrel::tr(QStringLiteral("connection.failure_reason")),
                                                                  {{QStringLiteral("failure"), failure},
                                                                   {QStringLiteral("reason"), nimbrel::tr(reasonKey)}}));
}

// Base 10 only: "5760" gives 5760, while "0x10" or an empty text give an error. The range is not
// checked, so "99999" comes back as 99999.
Result<int> parsePort(const QString &text)
{
    bool ok = false;
    const int port = text.toInt(&ok, 10);
    if (!ok)
        return Error{QStringLiteral("端口不是整数: ") + text};
    return port;
}

// Only the three classes built here map back to a kind; any other transport gives nullopt, and
// setConnection then leaves the connection type as it was.
std::optional<ConnectionType> kindOf(const ConnectionInterface *connection)
{
    if (qobject_cast<const TcpConnection *>(connection))
        return ConnectionType::tcp;
    if (qobject_cast<const UdpConnection *>(connection))
        return ConnectionType::udp;
    if (qobject_cast<const SerialConnection *>(connection))
        return ConnectionType::serial;
    return std::nullopt;
}

} // namespace

ConnectionService::ConnectionService(ConnectionState *connectionState, LinkReceiver *receiver, QObject *parent)
    : QObject(parent), m_connectionState(connectionState), m_receiver(receiver)
{
    // A null receiver is allowed: setConnection then installs no data callback, so transports drop
    // their chunks.
    if (!m_receiver)
        nimbrel::print(QStringLiteral("遥测服务未注册，收到的数据将被丢弃"));
}

ConnectionService::~ConnectionService() = default;

void ConnectionService::connectTcp(int pageId, Done done)
{
    _connect(ConnectionType::tcp, pageId, std::move(done));
}

void ConnectionService::connectUdp(int pageId, Done done)
{
    _connect(ConnectionType::udp, pageId, std::move(done));
}

void ConnectionService::connectSerial(int pageId, Done done)
{
    _connect(ConnectionType::serial, pageId, std::move(done));
}

void ConnectionService::_connect(ConnectionType kind, int pageId, Done done)
{
    // The operator's new link may reach another aircraft: nothing of the last one stays.
    if (m_receiver)
        m_receiver->clearData();
    // Raised before anything asynchronous starts, so the page sees the operation from its very
    // start.
    m_connectionState->setIsConnecting(true);
    if (!m_connectionState->isConnected()) {
        _connectTransport(kind, pageId, std::move(done));
        return;
    }
    // isConnecting is raised again after the drop because the drop's ConnectionState reset runs in
    // between.
    _dropLink([this, kind, pageId, done = std::move(done)] {
        m_connectionState->setIsConnecting(true);
        _connectTransport(kind, pageId, done);
    });
}

void ConnectionService::_connectTransport(ConnectionType kind, int pageId, Done done)
{
    // Every path through here ends in finish, except a replaced transport, whose completion runs
    // done alone.
    const auto finish = [this, done] {
        m_connectionState->setIsConnecting(false);
        if (done)
            done();
    };
    const auto transport = _createTransport(kind);
    if (!transport) {
        nimbrel::print(QStringLiteral("连接失败: ") + transport.error());
        // Clearing releases any leftover transport and sets the state to disconnected with no
        // connection type.
        setConnection(nullptr);
        showError(failureOf(kind).errorKey);
        finish();
        return;
    }
    // Guarded: if the transport is deleted before its connect completes, connection reads null in
    // the completion.
    QPointer<ConnectionInterface> connection = *transport;
    // Installed before connect so the isConnectedChanged hookup already exists when a transport
    // raises isConnected inside its own connect, as the serial one does.
    setConnection(connection);
    connection->connect([this, connection, kind, pageId, finish, done](bool connected) {
        // A later operation replaced this transport meanwhile; that one owns the state.
        if (m_connection != connection) {
            if (done)
                done();
            return;
        }
        if (connected) {
            m_connectionState->setConnectionType(kind);
            if (pageId != 0)
                nimbrel::Router::instance()->closePage(pageId);
        } else {
            // The reason is read before setConnection(nullptr) disposes the transport.
            const QString reason = connection ? connection->failureKey() : QString();
            setConnection(nullptr);
            showError(failureOf(kind).refusedKey, reason);
        }
        finish();
    });
}

Result<ConnectionInterface *> ConnectionService::_createTransport(ConnectionType kind)
{
    // The port settings are stored as text and parsed only here, so a bad port shows up as the
    // errorKey toast.
    const ConnectionState &state = *m_connectionState;
    switch (kind) {
    case ConnectionType::tcp: {
        const auto port = parsePort(state.tcpPort());
        if (!port)
            return Error{port.error()};
        // The service is made the parent, but a transport normally goes away through dispose() in
        // _releaseConnection.
        return static_cast<ConnectionInterface *>(new TcpConnection(state.tcpHost(), *port, this));
    }
    case ConnectionType::udp: {
        const auto port = parsePort(state.udpPort());
        if (!port)
            return Error{port.error()};
        return static_cast<ConnectionInterface *>(new UdpConnection(state.udpHost(), *port, this));
    }
    case ConnectionType::serial:
        return static_cast<ConnectionInterface *>(
            new SerialConnection(state.serialPort(), state.serialBaudRate(), this));
    default:
        return Error{QStringLiteral("不支持的连接类型")};
    }
}

void ConnectionService::disconnect(Done done)
{
    // Raised for the whole drop; it is lowered in the continuation even when the close failed.
    m_connectionState->setIsConnecting(true);
    _dropLink([this, done = std::move(done)] {
        m_connectionState->setIsConnecting(false);
        if (done)
            done();
    });
}

void ConnectionService::_dropLink(Done then)
{
    // On a failed close the transport stays installed and the state is not reset. then still runs,
    // so a pending connect goes ahead and setConnection replaces the old transport anyway.
    const auto closed = [this, then](const Result<void> &result) {
        if (!result) {
            nimbrel::print(QStringLiteral("断开连接失败: ") + result.error());
            showError("connection.disconnect_failed");
            then();
            return;
        }
        _releaseConnection();
        m_connectionState->reset();
        then();
    };
    // With no transport, closed runs at once with success, so the reset and then happen before
    // this returns.
    if (m_connection)
        m_connection->disconnect(closed);
    else
        closed(nimbrel::success());
}

void ConnectionService::setConnection(ConnectionInterface *connection)
{
    // The old transport is released before the pointer changes, so none of its signals reach
    // _onLinkChanged with the new link in place.
    _releaseConnection();
    m_connection = connection;
    if (!connection) {
        m_connectionState->setIsConnected(false);
        m_connectionState->setIsReconnecting(false);
        m_connectionState->setConnectionType(ConnectionType::none);
        m_connectionState->setConnectedDevice(QVariant());
        return;
    }
    if (LinkReceiver *receiver = m_receiver) {
        // The receiver is captured rather than the service; the header requires it to outlive the
        // service.
        connection->setOnDataReceived([receiver](const QByteArray &chunk) { return receiver->handleRawData(chunk); });
        receiver->setTransport(connection);
    }
    // With this as the context object, the lambda is removed once the service is destroyed or when
    // _releaseConnection disconnects the old transport.
    QObject::connect(connection, &ConnectionInterface::isConnectedChanged, this,
                     [this, connection] { _onLinkChanged(connection->isConnected()); });
    if (const auto kind = kindOf(connection))
        m_connectionState->setConnectionType(*kind);
}

void ConnectionService::_releaseConnection()
{
    // The old transport is unhooked first: its late close must not touch the new link's
    // state, and a connect it still had running ends as replaced.
    ConnectionInterface *old = std::exchange(m_connection, nullptr);
    if (!old)
        return;
    if (m_receiver)
        m_receiver->setTransport(nullptr);
    // Removes every connection from the old transport to this service, including the
    // isConnectedChanged hookup made in setConnection.
    QObject::disconnect(old, nullptr, this, nullptr);
    // m_connection is already null here, so a connect completion still pending from the old
    // transport takes the replaced branch.
    old->dispose();
}

void ConnectionService::_onLinkChanged(bool connected)
{
    m_connectionState->setIsConnected(connected);
    // A transport that opens its lost link again (TCP) keeps its kind, so that the operator
    // sees it trying and can disconnect it, and is that kind again once it is back.
    m_connectionState->setIsReconnecting(!connected && m_connection && m_connection->reconnects());
    if (connected) {
        // Protocol detection starts on every transition to connected, including a transport that
        // reconnected by itself.
        if (m_receiver)
            m_receiver->startProtocolDetection();
        return;
    }
    if (m_receiver)
        m_receiver->endProtocolDetection();
    if (m_connectionState->isReconnecting())
        return;
    m_connectionState->setConnectionType(ConnectionType::none);
    m_connectionState->setConnectedDevice(QVariant());
}

// These only store the text; it is checked only when the next connect builds a transport.
void ConnectionService::updateTcpHost(const QString &host) { m_connectionState->setTcpHost(host); }
void ConnectionService::updateTcpPort(const QString &port) { m_connectionState->setTcpPort(port); }
void ConnectionService::updateUdpHost(const QString &host) { m_connectionState->setUdpHost(host); }
void ConnectionService::updateUdpPort(const QString &port) { m_connectionState->setUdpPort(port); }
void ConnectionService::updateSerialPort(const QString &port) { m_connectionState->setSerialPort(port); }
void ConnectionService::updateSerialBaudRate(int baudRate) { m_connectionState->setSerialBaudRate(baudRate); }
