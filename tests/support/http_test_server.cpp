/*
 * Implements the canned HTTP server. Each accepted socket buffers its bytes until a blank line
 * ends the head; the request is then recorded, and the current mode decides whether to answer at
 * once and close, stay silent, or send the response one byte every 10 ms. The response is rebuilt
 * from whatever respond() last set, so a change applies to every later request.
 */
#include "http_test_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

HttpTestServer::HttpTestServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    if (!m_server->listen(QHostAddress::LocalHost))
        qFatal("the HTTP test server cannot listen");
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

HttpTestServer::~HttpTestServer() = default;

QString HttpTestServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

void HttpTestServer::respond(int status, const QByteArray &contentType, const QByteArray &body)
{
    m_status = status;
    m_contentType = contentType;
    m_body = body;
}

QByteArray HttpTestServer::response() const
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(m_status) + " Canned\r\n";
    if (!m_contentType.isEmpty())
        head += "Content-Type: " + m_contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n";
    return head + m_body;
}

void HttpTestServer::serve(QTcpSocket *socket)
{
    socket->setParent(this);
    // The buffer lives on the heap and is deleted when the socket is destroyed; the socket has
    // been reparented to the server, so at the latest that happens with it.
    auto *received = new QByteArray;
    connect(socket, &QObject::destroyed, this, [received] { delete received; });
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
        *received += socket->readAll();
        const qsizetype end = received->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = received->left(end);
        // Method and target are the first two space-separated fields of the first head line;
        // value() gives an empty array when a field is missing.
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        m_requests.append({requestLine.value(0), requestLine.value(1), head});
        // Clearing drops any bytes that followed the head, such as a request body.
        received->clear();

        switch (m_mode) {
        case Mode::Silent:
            break;
        case Mode::Answer:
            socket->write(response());
            socket->disconnectFromHost();
            break;
        case Mode::Trickle: {
            auto *timer = new QTimer(socket);
            const QByteArray bytes = response();
            // Each timeout writes the byte at *sent and advances it; after the last byte the timer
            // keeps firing but writes nothing, and the socket is never closed from this side.
            auto sent = std::make_shared<qsizetype>(0);
            connect(timer, &QTimer::timeout, socket, [socket, bytes, sent] {
                if (*sent < bytes.size())
                    socket->write(bytes.mid((*sent)++, 1));
            });
            timer->start(10);
            break;
        }
        }
    });
}
