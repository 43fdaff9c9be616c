/*
 * Serves tiles over a loopback QTcpServer. Each socket's partial bytes wait in a dynamic property
 * until a full head arrives; the request is then parsed into a target and lower-cased headers,
 * recorded and signalled, and the handler's answer is written at once, or queued while holding.
 * Releasing the hold answers the queued sockets in arrival order; a client that hangs up first is
 * counted as abandoned and dropped from the queue. The default handler reads z, x and y from the
 * path and renders a labelled PNG.
 */
#include "loopback_tile_server.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTcpSocket>

LoopbackTileServer::LoopbackTileServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackTileServer::onConnection);
}

bool LoopbackTileServer::listen()
{
    // m_port starts at 0, so the first listen takes a system-chosen port; a listen after refuse()
    // asks for that same port again.
    if (!m_server.listen(QHostAddress::LocalHost, m_port))
        return false;
    m_port = m_server.serverPort();
    return true;
}

void LoopbackTileServer::refuse()
{
    m_server.close();
}

QString LoopbackTileServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void LoopbackTileServer::setHolding(bool holding)
{
    m_holding = holding;
    if (holding)
        return;
    // The queue is emptied before any answer goes out, so the loop walks a list that the
    // disconnect handler's removals cannot touch.
    const auto held = std::exchange(m_held, {});
    for (const auto &[socket, reply] : held)
        answer(socket, reply);
}

void LoopbackTileServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            const auto held = std::find_if(m_held.begin(), m_held.end(),
                                           [socket](const auto &entry) { return entry.first == socket; });
            if (held != m_held.end()) {
                ++m_abandoned;
                m_held.erase(held);
            }
            socket->deleteLater();
        });
    }
}

void LoopbackTileServer::onReadable(QTcpSocket *socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    // Bytes after the blank line stay buffered as the start of the next request on this socket.
    socket->setProperty("buffer", buffer.mid(end + 4));
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    Request request;
    // The target is the second space-separated field of the request line; trimming first strips
    // the "\r" left by splitting on "\n".
    request.target = lines.value(0).trimmed().split(' ').value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // Lines with no colon, or with one in the first place, are skipped; a repeated header name
        // keeps its last value, because insert replaces.
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    m_requests.append(request);
    emit requestReceived();
    const Answer reply = m_handler(request);
    if (m_holding)
        m_held.append({socket, reply});
    else
        answer(socket, reply);
}

void LoopbackTileServer::answer(QTcpSocket *socket, const Answer &reply)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status == 200 ? " OK" : " Error") +
                      "\r\nContent-Type: " + reply.contentType +
                      "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head + reply.body);
    socket->disconnectFromHost();
}

QByteArray LoopbackTileServer::tileImage(const QColor &color, const QString &label)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(color);
    if (!label.isEmpty()) {
        QPainter painter(&image);
        painter.setPen(color.darker(130));
        painter.drawRect(0, 0, 255, 255);
        painter.drawText(QRect(0, 0, 256, 256), Qt::AlignCenter, label);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// E.g. z 1, x 2, y 3 gives (134 + 453 + 31) % 360 = 258 as the hue, with fixed saturation and
// value.
QColor LoopbackTileServer::tileColor(int z, int x, int y)
{
    // Distinct, light colours: neighbours differ in hue.
    const int hue = (x * 67 + y * 151 + z * 31) % 360;
    return QColor::fromHsv(hue, 70, 235);
}

LoopbackTileServer::Answer LoopbackTileServer::generatedTile(const Request &request)
{
    // Only the last three segments count, once the query is cut off; e.g. "/5/10/12.png?v=1"
    // splits into "", "5", "10", "12.png", giving z 5, x 10, y 12, while a path with fewer
    // segments gives 404.
    const QList<QByteArray> parts = request.target.split('?').first().split('/');
    if (parts.size() < 4)
        return {404, "text/plain", "no such tile"};
    bool ok = true, okX = true, okY = true;
    const int z = parts.at(parts.size() - 3).toInt(&ok);
    const int x = parts.at(parts.size() - 2).toInt(&okX);
    QByteArray last = parts.last();
    // The ".png" suffix is optional; any other suffix makes toInt fail, and the answer is 404.
    last.chop(last.endsWith(".png") ? 4 : 0);
    const int y = last.toInt(&okY);
    if (!ok || !okX || !okY)
        return {404, "text/plain", "no such tile"};
    return {200, "image/png", tileImage(tileColor(z, x, y), QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y))};
}
