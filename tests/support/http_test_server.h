#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

class QTcpServer;
class QTcpSocket;
class QTimer;

// A minimal HTTP/1.1 server on 127.0.0.1 for the station's outside requests: it answers
// every request with one canned response, or never answers, or trickles the response a
// byte at a time so that only a total deadline can end the wait. Records each request.
//
//     HttpTestServer server;
//     server.respond(200, "application/json", R"({"buildNumber": "2"})");
//     qputenv("NIMBREL_UPDATE_URL", server.url().toUtf8());
class HttpTestServer : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Answer, Silent, Trickle };

    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        QByteArray head;   // the request line and headers
    };

    explicit HttpTestServer(QObject *parent = nullptr);
    ~HttpTestServer() override;

    // "http://127.0.0.1:<port>"; the port is chosen by the system.
    QString url() const;

    void respond(int status, const QByteArray &contentType, const QByteArray &body);
    void setMode(Mode mode) { m_mode = mode; }

    const QList<Request> &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket);
    QByteArray response() const;

    QTcpServer *m_server;
    Mode m_mode = Mode::Answer;
    int m_status = 200;
    QByteArray m_contentType;
    QByteArray m_body;
    QList<Request> m_requests;
};
