/*
 * Holds the host and port the TCP and UDP transports share, and checks, printing why on failure,
 * that the port fits 0 to 65535 and that a send has a connected link and a socket.
 */
#include "socket_connection.h"

#include "console.h"

using nimbrel::print;

SocketConnection::SocketConnection(QString host, int port, QObject *parent)
    : ConnectionInterface(parent), m_host(std::move(host)), m_port(port)
{
}

bool SocketConnection::portFits(const QString &kind) const
{
    if (m_port >= 0 && m_port <= 65535)
        return true;
    print(kind + QStringLiteral("连接失败：端口超出范围 ") + QString::number(m_port));
    return false;
}

bool SocketConnection::readyToSend(const QObject *socket) const
{
    if (!isConnected()) {
        print(QStringLiteral("未连接，无法发送数据"));
        return false;
    }
    if (!socket) {
        print(QStringLiteral("无法发送数据：Socket未初始化"));
        return false;
    }
    return true;
}
