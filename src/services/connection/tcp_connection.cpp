/*
 * A TCP client whose connect() clears any earlier link, checks the port, keeps the caller's
 * callback and opens a socket under a deadline; the connected, error and deadline handlers settle
 * that callback through _finishConnect. Once a link has been up, m_keepTrying turns an error, the
 * deadline or the end of the stream into a closed socket and a retry that calls _open again, until
 * disconnect(). The ReceivePacer pulls bytes through _take.
 */
#include "tcp_connection.h"

#include "console.h"

#include <QTcpSocket>

using nimbrel::print;

TcpConnection::TcpConnection(QString host, int port, QObject *parent)
    : SocketConnection(std::move(host), port, parent),
      m_intake(this, [this](qint64 budget) { return _take(budget); })
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(defaultRetryInterval);
    QObject::connect(&m_retry, &QTimer::timeout, this, &TcpConnection::_open);
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(defaultConnectDeadline);
    QObject::connect(&m_deadline, &QTimer::timeout, this, &TcpConnection::_onDeadline);
}

void TcpConnection::connect(ConnectDone done)
{
    // Drops any socket and pending retry first; a connect still waiting is answered false before
    // the new callback replaces it.
    disconnect();
    if (!portFits(QStringLiteral("TCP"))) {
        setFailureKey(QStringLiteral("connection.reason.port_range"));
        done(false);
        return;
    }
    // Kept while the attempt is under way; the error and deadline handlers test it to tell an
    // operator's connect from a retry.
    m_pendingConnect = std::move(done);
    setFailureKey({});
    _open();
}

void TcpConnection::_open()
{
    m_socket = new QTcpSocket(this);
    // Bounded so that at 1 MiB buffered the socket stops reading from the system, and TCP's own
    // flow control holds the peer back.
    m_socket->setReadBufferSize(maxBufferedBytes);
    QObject::connect(m_socket, &QTcpSocket::connected, this, &TcpConnection::_onConnected);
    QObject::connect(m_socket, &QTcpSocket::errorOccurred, this, &TcpConnection::_onSocketError);
    m_socket->connectToHost(m_host, quint16(m_port));
    m_deadline.start();
}

QString TcpConnection::failureKeyOf(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("connection.reason.refused");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("connection.reason.host_not_found");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("connection.reason.timed_out");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("connection.reason.network");
    default:
        return QStringLiteral("connection.reason.other");
    }
}

void TcpConnection::_onConnected()
{
    m_deadline.stop();
    // The data and end-of-stream handlers are attached only once connected, so the pacer never
    // sees an attempt that failed.
    QObject::connect(m_socket, &QTcpSocket::readyRead, &m_intake, &ReceivePacer::dataWaiting);
    QObject::connect(m_socket, &QTcpSocket::disconnected, this, &TcpConnection::_onStreamEnded);
    // Set only on success: a first connect that fails is reported and not retried.
    m_keepTrying = true;
    setIsConnected(true);
    _finishConnect(true);
}

// Down, and tried again after the interval.
void TcpConnection::_lose()
{
    m_intake.stop();
    _closeSocket();
    setIsConnected(false);
    m_retry.start();
}

void TcpConnection::_onSocketError()
{
    if (m_pendingConnect) {
        print(QStringLiteral("TCP连接失败：") + m_socket->errorString());
        setFailureKey(failureKeyOf(m_socket->error()));
        _closeSocket();
        _finishConnect(false);
        return;
    }
    if (isRetrying()) {
        _closeSocket();
        m_retry.start();
        return;
    }
    // The peer's close is reported as an error too; the end of the stream handles it.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    print(QStringLiteral("TCP连接错误: ") + m_socket->errorString());
    _lose();
}

// A host that never answers (a wrong address, a firewall that drops) is a failure the
// operator hears of; a retry that hangs is given up and tried again.
void TcpConnection::_onDeadline()
{
    if (!m_socket)
        return;
    _closeSocket();
    if (m_pendingConnect) {
        print(QStringLiteral("TCP connection to %1:%2 failed: no answer within %3 ms")
                  .arg(m_host)
                  .arg(m_port)
                  .arg(m_deadline.interval()));
        setFailureKey(failureKeyOf(QAbstractSocket::SocketTimeoutError));
        _finishConnect(false);
        return;
    }
    // Here isConnected() is false, so this retries whenever a link had been up before and no
    // disconnect came since.
    if (isRetrying())
        m_retry.start();
}

std::optional<qint64> TcpConnection::_take(qint64 budget)
{
    // Looked at anew each time: the callback may have closed the link.
    if (!m_socket)
        return std::nullopt;
    // At most `budget` bytes: with budget 4096 and 10000 buffered, 4096 are handed on and 4096
    // answered; an empty read answers nullopt.
    const QByteArray chunk = m_socket->read(budget);
    if (chunk.isEmpty())
        return std::nullopt;
    handleData(chunk);
    return chunk.size();
}

void TcpConnection::_onStreamEnded()
{
    // What arrived just before the close is still delivered, in order, then the link closes.
    QObject::disconnect(m_socket, &QTcpSocket::readyRead, &m_intake, &ReceivePacer::dataWaiting);
    m_intake.whenDrained([this] {
        print(QStringLiteral("TCP连接已关闭"));
        _lose();
    });
}

void TcpConnection::disconnect(DisconnectDone done)
{
    // Cleared first, so isRetrying() is false from here and a later error or deadline starts no
    // retry.
    m_keepTrying = false;
    m_retry.stop();
    m_intake.stop();
    _closeSocket();
    setIsConnected(false);
    if (m_pendingConnect)
        _finishConnect(false);
    if (done)
        done(nimbrel::success());
}

void TcpConnection::_closeSocket()
{
    m_deadline.stop();
    if (!m_socket)
        return;
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    // Detached before abort(), so the signals aborting may emit do not re-enter this object's
    // handlers.
    QObject::disconnect(socket, nullptr, this, nullptr);
    // flush() hands buffered bytes to the system before abort() drops the rest; deleteLater()
    // because this may run inside a socket signal.
    socket->flush();
    socket->abort();
    socket->deleteLater();
}

void TcpConnection::_finishConnect(bool connected)
{
    // Cleared before the call, so each callback is answered once even if it connects or
    // disconnects again from inside.
    if (ConnectDone done = std::exchange(m_pendingConnect, nullptr))
        done(connected);
}

nimbrel::Result<void> TcpConnection::sendData(const QByteArray &data)
{
    if (!readyToSend(m_socket))
        return nimbrel::success();
    // A short write or -1 is a failure; flush() pushes the block out now.
    if (m_socket->write(data) != data.size()) {
        const QString error = m_socket->errorString();
        print(QStringLiteral("TCP发送数据失败：") + error);
        return nimbrel::Error{error};
    }
    m_socket->flush();
    return nimbrel::success();
}
