#pragma once

#include "app_enums.h"
#include "connection_interface.h"
#include "connection_state.h"
#include "link_receiver.h"
#include "result.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>

// Makes and drops the vehicle link: builds the transport of the chosen kind from the
// stored link settings, hands every received chunk to the receiver it is given, keeps
// ConnectionState in step with the transport and tells the operator when a connect or
// disconnect fails. One operation at a time is expected (the page disables its buttons).
class ConnectionService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered by the home page's binding")
    Q_PROPERTY(ConnectionState *connectionState READ connectionState CONSTANT)

public:
    using Done = std::function<void()>;

    // `receiver` outlives the service; without one what arrives is dropped.
    ConnectionService(ConnectionState *connectionState, LinkReceiver *receiver, QObject *parent = nullptr);
    ~ConnectionService() override;

    ConnectionState *connectionState() const { return m_connectionState; }
    // The current transport; it stays after closing by itself until the next connect or
    // disconnect. Null when there is none.
    ConnectionInterface *connection() const { return m_connection; }

    // Each connect closes the page `pageId` on success when it is still on top (0: none);
    // `done` runs at the end, success or not.
    Q_INVOKABLE void connectTcp(int pageId = 0) { connectTcp(pageId, nullptr); }
    Q_INVOKABLE void connectUdp(int pageId = 0) { connectUdp(pageId, nullptr); }
    Q_INVOKABLE void connectSerial(int pageId = 0) { connectSerial(pageId, nullptr); }
    Q_INVOKABLE void disconnect() { disconnect(nullptr); }
    void connectTcp(int pageId, Done done);
    void connectUdp(int pageId, Done done);
    void connectSerial(int pageId, Done done);
    void disconnect(Done done);

    // Installs a transport (or none), replacing and disposing the installed one.
    void setConnection(ConnectionInterface *connection);

    Q_INVOKABLE void updateTcpHost(const QString &host);
    Q_INVOKABLE void updateTcpPort(const QString &port);
    Q_INVOKABLE void updateUdpHost(const QString &host);
    Q_INVOKABLE void updateUdpPort(const QString &port);
    Q_INVOKABLE void updateSerialPort(const QString &port);
    Q_INVOKABLE void updateSerialBaudRate(int baudRate);

private:
    void _connect(ConnectionType kind, int pageId, Done done);
    void _connectTransport(ConnectionType kind, int pageId, Done done);
    nimbrel::Result<ConnectionInterface *> _createTransport(ConnectionType kind);
    void _dropLink(Done then);
    void _releaseConnection();
    void _onLinkChanged(bool connected);

    ConnectionState *const m_connectionState;
    QPointer<ConnectionInterface> m_connection;
    LinkReceiver *const m_receiver;
};
