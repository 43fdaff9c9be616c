#pragma once

#include "connection_interface.h"

#include <QHostAddress>

class QUdpSocket;

// A datagram socket bound to `port` on this machine, exchanging with host:port. The host
// must be a numeric IP address; datagrams from any other sender are dropped. The link
// counts as up once the socket is bound, whether or not anything listens.
class UdpConnection : public ConnectionInterface
{
    Q_OBJECT

public:
    UdpConnection(QString host, int port, QObject *parent = nullptr);

    QString host() const { return m_host; }
    int port() const { return m_port; }

    void connect(ConnectDone done) override;
    void disconnect(DisconnectDone done = nullptr) override;
    nimbrel::Result<void> sendData(const QByteArray &data) override;

private:
    void _readDatagrams();

    const QString m_host;
    const int m_port;
    QHostAddress m_peer;
    QUdpSocket *m_socket = nullptr;
};
