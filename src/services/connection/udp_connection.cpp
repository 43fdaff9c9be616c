/*
 * A UDP link: connect() accepts only a numeric IP host and a valid port, binds a local socket on
 * that same port and keeps the aircraft's address. The ReceivePacer pulls datagrams through
 * _takeDatagram, which drops other senders and remembers the port replies go to, and sendData
 * writes to that address and port.
 */
#include "udp_connection.h"

#include "console.h"

#include <QNetworkDatagram>
#include <QVariant>
#include <QUdpSocket>

using nimbrel::print;

UdpConnection::UdpConnection(QString host, int port, QObject *parent)
    : SocketConnection(std::move(host), port, parent),
      m_intake(this, [this](qint64) { return _takeDatagram(); })
{
}

void UdpConnection::connect(ConnectDone done)
{
    disconnect();
    QHostAddress peer;
    // setAddress only parses numeric addresses, so a host name such as localhost is refused here.
    if (!peer.setAddress(m_host)) {
        print(QStringLiteral("UDP连接失败：主机不是有效的IP地址 ") + m_host);
        done(false);
        return;
    }
    if (!portFits(QStringLiteral("UDP"))) {
        done(false);
        return;
    }
    auto *socket = new QUdpSocket(this);
    // An IPv6 peer binds the any-address of both families, an IPv4 peer the IPv4 one only.
    const QHostAddress local = peer.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress(QHostAddress::Any)
                                                                                 : QHostAddress(QHostAddress::AnyIPv4);
    // Shared binding lets other programs on this machine bind the same port as well.
    if (!socket->bind(local, quint16(m_port), QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        print(QStringLiteral("UDP连接失败：") + socket->errorString());
        delete socket;
        done(false);
        return;
    }
    // Datagrams wait with the system between the turns that take them: room for bursts.
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, QVariant(receiveBufferBytes));
    m_peer = peer;
    m_peerPort = quint16(m_port);
    m_socket = socket;
    QObject::connect(m_socket, &QUdpSocket::readyRead, &m_intake, &ReceivePacer::dataWaiting);
    setIsConnected(true);
    done(true);
}

std::optional<qint64> UdpConnection::_takeDatagram()
{
    // The callback may close the link, so the socket is looked at anew for each datagram.
    if (!m_socket || !m_socket->hasPendingDatagrams())
        return std::nullopt;
    const QNetworkDatagram datagram = m_socket->receiveDatagram();
    if (datagram.senderAddress().isEqual(m_peer, QHostAddress::TolerantConversion)) {
        m_peerPort = quint16(datagram.senderPort());
        handleData(datagram.data());
    }
    // The size is answered for dropped datagrams too, so they count against the turn's budget.
    return datagram.data().size();
}

void UdpConnection::disconnect(DisconnectDone done)
{
    m_intake.stop();
    if (m_socket) {
        QObject::disconnect(m_socket, nullptr, this, nullptr);
        m_socket->close();
        std::exchange(m_socket, nullptr)->deleteLater();
    }
    setIsConnected(false);
    if (done)
        done(nimbrel::success());
}

nimbrel::Result<void> UdpConnection::sendData(const QByteArray &data)
{
    if (!readyToSend(m_socket))
        return nimbrel::success();
    const qint64 sent = m_socket->writeDatagram(data, m_peer, m_peerPort);
    if (sent > 0)
        return nimbrel::success();
    // Zero bytes sent gets its own message; a negative result carries the socket's error text.
    const QString error = sent == 0 ? QStringLiteral("数据包未发送") : m_socket->errorString();
    print(QStringLiteral("UDP发送数据失败：") + error);
    return nimbrel::Error{error};
}
