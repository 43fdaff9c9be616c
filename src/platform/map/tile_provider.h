#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <memory>
#include <utility>

class TileCacheStore;
class TileReply;

struct TileRequest
{
    QByteArray url; // sent verbatim
    QList<std::pair<QByteArray, QByteArray>> headers;
};

// Fetches tile images over HTTP, at most a few requests per host at once (the rest wait
// in order), and, with a store, through the tile cache: a fresh stored tile is served
// without asking the server; an expired one is offered at once while the server is
// asked; a fetched image answer with status 200 is stored; any other answer or a failed
// request serves the stored copy, however old, and leaves it as it is.
class TileProvider : public QObject
{
    Q_OBJECT

public:
    explicit TileProvider(std::shared_ptr<TileCacheStore> store = {}, QObject *parent = nullptr);
    ~TileProvider() override;

    // A reply owned by `owner`; it reports finished() once, unless aborted first.
    TileReply *fetch(const TileRequest &request, QObject *owner);

    bool isCaching() const { return m_store != nullptr; }
    const std::shared_ptr<TileCacheStore> &store() const { return m_store; }
    int maxRequestsPerHost() const { return m_maxRequestsPerHost; }
    void setMaxRequestsPerHost(int count) { m_maxRequestsPerHost = qMax(1, count); }

    static constexpr int defaultMaxRequestsPerHost = 6;
    static constexpr int transferTimeoutMs = 15000;

private:
    friend class TileReply;
    QNetworkAccessManager &network() { return m_network; }
    // The reply starts its request once a slot of its host is free.
    void queueForHost(TileReply *reply, const QString &host);
    void leaveHost(TileReply *reply, const QString &host);
    void startWaiting(const QString &host);

    QNetworkAccessManager m_network;
    std::shared_ptr<TileCacheStore> m_store;
    int m_maxRequestsPerHost = defaultMaxRequestsPerHost;
    QHash<QString, int> m_active;
    QHash<QString, QList<QPointer<TileReply>>> m_waiting;
};
