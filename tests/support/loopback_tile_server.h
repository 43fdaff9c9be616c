#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <functional>

class QTcpSocket;

// A tile server on 127.0.0.1 speaking just enough HTTP/1.1: it records every request
// (target bytes and headers) and answers through a handler, by default with a generated
// tile image. It can hold answers back, and stop listening so that requests are refused.
class LoopbackTileServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray target;
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };
    struct Answer
    {
        int status = 200;
        QByteArray contentType = "image/png";
        QByteArray body;
    };
    using Handler = std::function<Answer(const Request &)>;

    explicit LoopbackTileServer(QObject *parent = nullptr);

    bool listen();
    void refuse();
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    QString origin() const;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // While holding, answers wait until release().
    void setHolding(bool holding);

    int requestCount() const { return int(m_requests.size()); }
    // Requests whose client hung up before the answer went out.
    int abandonedCount() const { return m_abandoned; }
    const QList<Request> &requests() const { return m_requests; }

    // A 256 x 256 PNG: a solid colour, with a grid line and `label` when given.
    static QByteArray tileImage(const QColor &color, const QString &label = {});
    // A colour for each tile of "/{z}/{x}/{y}.png" paths, the same the handler serves.
    static QColor tileColor(int z, int x, int y);
    // The default answer: tiles of tileColor for "/{z}/{x}/{y}.png", labelled.
    static Answer generatedTile(const Request &request);

signals:
    void requestReceived();

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Answer &answer);

    QTcpServer m_server;
    quint16 m_port = 0;
    Handler m_handler = generatedTile;
    QList<Request> m_requests;
    bool m_holding = false;
    int m_abandoned = 0;
    QList<std::pair<QTcpSocket *, Answer>> m_held;
};
