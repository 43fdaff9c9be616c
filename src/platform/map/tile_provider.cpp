/*
 * Hands out TileReply objects and limits how many run a network request at once for each host key.
 * It keeps a count of active requests and a queue of waiting replies for each host.
 */
#include "tile_provider.h"

#include "tile_cache_store.h"
#include "tile_reply.h"

#include <QUrl>

TileProvider::TileProvider(std::shared_ptr<TileCacheStore> store, QObject *parent)
    : QObject(parent), m_store(std::move(store))
{
}

TileProvider::~TileProvider() = default;

TileReply *TileProvider::fetch(const TileRequest &request, QObject *owner)
{
    auto *reply = new TileReply(this, request, owner);
    reply->start();
    return reply;
}

void TileProvider::queueForHost(TileReply *reply, const QString &host)
{
    // An absent host counts as 0, so the first request to a host starts at once.
    if (m_active.value(host) < m_maxRequestsPerHost) {
        ++m_active[host];
        reply->startRequest();
        return;
    }
    reply->m_queued = true;
    m_waiting[host].append(reply);
}

void TileProvider::leaveHost(TileReply *reply, const QString &host)
{
    // A reply that is still waiting never held a slot, so it only leaves the queue.
    if (reply->m_queued) {
        reply->m_queued = false;
        m_waiting[host].removeAll(reply);
        return;
    }
    if (m_active.value(host) > 0)
        --m_active[host];
    // Later, so that a layer aborting many tiles at once never starts one it aborts next.
    QMetaObject::invokeMethod(this, [this, host] { startWaiting(host); }, Qt::QueuedConnection);
}

void TileProvider::startWaiting(const QString &host)
{
    auto &waiting = m_waiting[host];
    while (!waiting.isEmpty() && m_active.value(host) < m_maxRequestsPerHost) {
        QPointer<TileReply> next = waiting.takeFirst();
        // Replies deleted while waiting are null here and are skipped.
        if (!next)
            continue;
        next->m_queued = false;
        ++m_active[host];
        next->startRequest();
    }
}
