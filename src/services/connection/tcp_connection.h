#pragma once

#include "connection_interface.h"

class QTcpSocket;

// A TCP client to host:port; host names are resolved by the system. The attempt lasts
// as long as the system's own. Closes itself when the peer ends the stream or it fails.
class TcpConnection : public ConnectionInterface
{
    Q_OBJECT

public:
    TcpConnection(QString host, int port, QObject *parent = nullptr);

    QString host() const { return m_host; }
    int port() const { return m_port; }

    void connect(ConnectDone done) override;
    void disconnect(DisconnectDone done = nullptr) override;
    nimbrel::Result<void> sendData(const QByteArray &data) override;

private:
    void _onConnected();
    void _onSocketError();
    void _onStreamEnded();
    void _closeSocket();
    void _finishConnect(bool connected);

    const QString m_host;
    const int m_port;
    QTcpSocket *m_socket = nullptr;
    ConnectDone m_pendingConnect;
};
