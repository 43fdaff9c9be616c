#include "udp_connection.h"

#include "console.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

using nimbrel::print;

UdpConnection::UdpConnection(QString host, int port, QObject *parent)
    : ConnectionInterface(parent), m_host(std::move(host)), m_port(port)
{
}

void UdpConnection::connect(ConnectDone done)
{
    disconnect();
    QHostAddress peer;
    if (!peer.setAddress(m_host)) {
        print(QStringLiteral("UDP连接失败：主机不是有效的IP地址 ") + m_host);
        done(false);
        return;
    }
    if (m_port < 0 || m_port > 65535) {
        print(QStringLiteral("UDP连接失败：端口超出范围 ") + QString::number(m_port));
        done(false);
        return;
    }
    auto *socket = new QUdpSocket(this);
    const QHostAddress local = peer.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress(QHostAddress::Any)
                                                                                 : QHostAddress(QHostAddress::AnyIPv4);
    if (!socket->bind(local, quint16(m_port), QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        print(QStringLiteral("UDP连接失败：") + socket->errorString());
        delete socket;
        done(false);
        return;
    }
    m_peer = peer;
    m_socket = socket;
    QObject::connect(m_socket, &QUdpSocket::readyRead, this, &UdpConnection::_readDatagrams);
    setIsConnected(true);
    done(true);
}

void UdpConnection::_readDatagrams()
{
    // The callback may close the link, so the socket is looked at anew for each datagram.
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (datagram.senderAddress().isEqual(m_peer, QHostAddress::TolerantConversion))
            handleData(datagram.data());
    }
}

void UdpConnection::disconnect(DisconnectDone done)
{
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
    if (!isConnected()) {
        print(QStringLiteral("未连接，无法发送数据"));
        return nimbrel::success();
    }
    if (!m_socket) {
        print(QStringLiteral("无法发送数据：Socket未初始化"));
        return nimbrel::success();
    }
    const qint64 sent = m_socket->writeDatagram(data, m_peer, quint16(m_port));
    if (sent > 0)
        return nimbrel::success();
    const QString error = sent == 0 ? QStringLiteral("数据包未发送") : m_socket->errorString();
    print(QStringLiteral("UDP发送数据失败：") + error);
    return nimbrel::Error{error};
}
