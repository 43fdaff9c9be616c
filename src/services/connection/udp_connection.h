#pragma once

#include "socket_connection.h"
#include "receive_pacer.h"

#include <QHostAddress>

class QUdpSocket;

// A datagram socket bound to `port` on this machine, exchanging with the aircraft at
// `host`. The host must be a numeric IP address; datagrams from any other sender are
// dropped. Frames go to the port the last accepted datagram came from (an autopilot sends
// from a port of its own), and to `port` until one has come. The link counts as up once
// the socket is bound, whether or not anything listens. Datagrams go to the callback a
// bounded number of bytes per turn; what waits beyond stays with the system.
class UdpConnection : public SocketConnection
{
    Q_OBJECT

public:
    // Asked of the system for datagrams not yet taken (it may grant less).
    static constexpr int receiveBufferBytes = 1024 * 1024;

    UdpConnection(QString host, int port, QObject *parent = nullptr);

    void connect(ConnectDone done) override;
    void disconnect(DisconnectDone done = nullptr) override;
    nimbrel::Result<void> sendData(const QByteArray &data) override;

private:
    std::optional<qint64> _takeDatagram();

    QHostAddress m_peer;
    quint16 m_peerPort = 0;
    QUdpSocket *m_socket = nullptr;
    ReceivePacer m_intake;
};
