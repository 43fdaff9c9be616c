#pragma once

#include "socket_connection.h"
#include "receive_pacer.h"

#include <QAbstractSocket>
#include <QTimer>
#include <chrono>

class QTcpSocket;

// A TCP client to host:port; host names are resolved by the system. An attempt that
// reaches no answer within connectDeadline ends as timed out (the system's own wait
// runs to minutes, with no word to the operator). When a link that was up ends (the peer ends the stream,
// once its last bytes are handed on, or it fails), it is down and is tried again every
// retryInterval until disconnect: an aircraft that reboots or a bridge that restarts is
// taken back without the operator. Received bytes go to the callback a bounded chunk per
// turn; the socket holds at most maxBufferedBytes more, so a peer that sends faster than
// the station takes waits on the connection instead of filling memory.
class TcpConnection : public SocketConnection
{
    Q_OBJECT

public:
    static constexpr qint64 maxBufferedBytes = 1024 * 1024;
    static constexpr std::chrono::milliseconds defaultRetryInterval{2000};
    static constexpr std::chrono::milliseconds defaultConnectDeadline{5000};

    TcpConnection(QString host, int port, QObject *parent = nullptr);

    void setRetryInterval(std::chrono::milliseconds interval) { m_retry.setInterval(interval); }
    void setConnectDeadline(std::chrono::milliseconds deadline) { m_deadline.setInterval(deadline); }
    // A lost link is being tried again.
    bool isRetrying() const { return m_keepTrying && !isConnected(); }
    bool reconnects() const override { return isRetrying(); }

    void connect(ConnectDone done) override;
    void disconnect(DisconnectDone done = nullptr) override;
    nimbrel::Result<void> sendData(const QByteArray &data) override;

    // The translation key of the reason shown for a socket error that ends a connect.
    static QString failureKeyOf(QAbstractSocket::SocketError error);

private:
    void _open();
    void _lose();
    void _onConnected();
    void _onSocketError();
    void _onDeadline();
    void _onStreamEnded();
    void _closeSocket();
    void _finishConnect(bool connected);
    std::optional<qint64> _take(qint64 budget);

    QTcpSocket *m_socket = nullptr;
    ConnectDone m_pendingConnect;
    ReceivePacer m_intake;
    QTimer m_retry;
    QTimer m_deadline; // of the attempt under way
    bool m_keepTrying = false; // from the first connect until the operator's disconnect
};
