#pragma once

#include "connection_interface.h"
#include "state_wait.h"
#include "ui_util.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

// A byte stream whose every position is recognisable, so a lost, doubled or reordered
// byte shows in a comparison.
inline QByteArray patternBytes(int size, int seed = 0)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed + i / 251) & 0xFF);
    return bytes;
}

// A TCP server on 127.0.0.1 that takes one client at a time.
class TcpPeer
{
public:
    TcpPeer() { m_server.listen(QHostAddress::LocalHost); }

    quint16 port() const { return m_server.serverPort(); }
    // The newest client, waiting for it to arrive.
    QTcpSocket *client()
    {
        if (!m_client || m_client->state() != QAbstractSocket::ConnectedState) {
            if (!m_server.hasPendingConnections())
                m_server.waitForNewConnection(nimbrel::test::kStateWaitMs);
            if (m_server.hasPendingConnections())
                m_client = m_server.nextPendingConnection();
        }
        return m_client;
    }
    int pendingConnections() const { return m_server.hasPendingConnections() ? 1 : 0; }
    // Reads from the client until `size` bytes have come.
    QByteArray read(qsizetype size)
    {
        QByteArray received;
        QTcpSocket *socket = client();
        for (int i = 0; socket && received.size() < size && i < 500; ++i) {
            if (!socket->bytesAvailable())
                socket->waitForReadyRead(10);
            received += socket->readAll();
        }
        return received;
    }
    void close() { m_server.close(); }

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
};

// A port on 127.0.0.1 that nothing listens on.
inline quint16 closedTcpPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// A TCP port on 127.0.0.1 that never answers a new client, like a host behind a firewall
// that drops: its listener's backlog is filled by a client it never accepts, so the
// system drops every later SYN and the client waits.
class SilentTcpListener
{
public:
    SilentTcpListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_listener, 0) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_filler.connectToHost(QHostAddress::LocalHost, m_port);
        m_filler.waitForConnected(nimbrel::test::kStateWaitMs);
    }
    ~SilentTcpListener() { ::close(m_listener); }
    SilentTcpListener(const SilentTcpListener &) = delete;
    SilentTcpListener &operator=(const SilentTcpListener &) = delete;

    // 0 when no listener could be made.
    quint16 port() const { return m_filler.state() == QAbstractSocket::ConnectedState ? m_port : 0; }

private:
    int m_listener = -1;
    quint16 m_port = 0;
    QTcpSocket m_filler;
};

// A UDP port that is free right now.
inline quint16 freeUdpPort()
{
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

// The toasts shown while it lives, by message.
class ToastRecorder
{
public:
    ToastRecorder() : m_spy(UiUtil::instance(), &UiUtil::toastRequested) {}
    QStringList messages() const
    {
        QStringList list;
        for (const QList<QVariant> &call : m_spy)
            list << call.at(2).toString();
        return list;
    }

private:
    QSignalSpy m_spy;
};

// Connects and answers the outcome, driving the event loop until it comes.
inline bool connectNow(ConnectionInterface &connection)
{
    std::optional<bool> outcome;
    connection.connect([&](bool connected) { outcome = connected; });
    return QTest::qWaitFor([&] { return outcome.has_value(); }, nimbrel::test::kStateWaitMs) && *outcome;
}

// Closes and waits until the transport has closed.
inline bool disconnectNow(ConnectionInterface &connection)
{
    bool closed = false;
    connection.disconnect([&](const nimbrel::Result<void> &) { closed = true; });
    return QTest::qWaitFor([&] { return closed; }, nimbrel::test::kStateWaitMs);
}

// Collects every chunk a transport delivers.
struct Collector
{
    QByteArray bytes;
    int chunks = 0;
    ConnectionInterface::DataCallback callback()
    {
        return [this](const QByteArray &chunk) {
            bytes += chunk;
            ++chunks;
            return nimbrel::success();
        };
    }
};
