/*
 * Carries one tile from the store lookup to finished(). With a store, a thread-pool task reads and
 * decodes the file, and a fresh image finishes at once. Otherwise the reply waits for a host slot,
 * sends the request, and decodes and stores a 200 answer on the pool. m_finished and m_aborted
 * make finish() and abort() one-shot, so work that returns after an abort is dropped.
 */
#include "tile_reply.h"

#include "tile_cache_store.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Tiles in the two formats the scene graph draws fastest.
QImage decodeTile(const QByteArray &bytes)
{
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return {};
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

} // namespace

TileReply::TileReply(TileProvider *provider, const TileRequest &request, QObject *owner)
    : QObject(owner), m_provider(provider), m_request(request)
{
    const QUrl url = QUrl::fromEncoded(request.url, QUrl::StrictMode);
    // The host key includes the port, 443 by default for https and 80 otherwise, so an https URL
    // without a port counts under host:443.
    m_host = url.host() + QLatin1Char(':') + QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
    if (provider->store())
        m_path = provider->store()->pathFor(request.url);
    connect(&m_lookup, &QFutureWatcher<Decoded>::finished, this, [this] { onLookedUp(m_lookup.result()); });
    connect(&m_decode, &QFutureWatcher<QImage>::finished, this, [this] { onAnswerDecoded(m_decode.result()); });
}

TileReply::~TileReply()
{
    abort();
}

void TileReply::start()
{
    if (m_path.isEmpty()) {
        m_provider->queueForHost(this, m_host);
        return;
    }
    // The time is read here rather than in the task, so the clock is only called on this thread.
    const qint64 now = m_provider->store()->now();
    m_lookup.setFuture(QtConcurrent::run([path = m_path, now] {
        TileCacheStore::ReadResult stored = TileCacheStore::read(path);
        if (stored.status != TileCacheStore::ReadStatus::found) {
            if (stored.status == TileCacheStore::ReadStatus::corrupt)
                TileCacheStore::remove(path);
            return Decoded{};
        }
        // Fresh means before expiry: a tile stored at 0 expires at 2 592 000 000, the 30-day
        // lifetime, and is stale from that millisecond on.
        Decoded decoded{decodeTile(stored.entry.bytes), now < stored.entry.expiresMs};
        // A stored tile that no longer decodes is dropped and fetched again.
        if (decoded.image.isNull())
            TileCacheStore::remove(path);
        return decoded;
    }));
}

void TileReply::onLookedUp(const Decoded &stored)
{
    if (m_aborted || !m_provider)
        return;
    if (stored.fresh && !stored.image.isNull()) {
        finish(stored.image);
        return;
    }
    m_stale = stored.image;
    m_provider->queueForHost(this, m_host);
    // staleFound is emitted after queueing, so a receiver that aborts finds the reply already
    // queued or running and frees its host slot.
    if (!m_stale.isNull())
        emit staleFound();
}

void TileReply::startRequest()
{
    QNetworkRequest request(QUrl::fromEncoded(m_request.url, QUrl::StrictMode));
    for (const auto &[name, value] : std::as_const(m_request.headers))
        request.setRawHeader(name, value);
    request.setTransferTimeout(TileProvider::transferTimeoutMs);
    m_networkReply = m_provider->network().get(request);
    connect(m_networkReply, &QNetworkReply::finished, this, &TileReply::onNetworkFinished);
}

void TileReply::onNetworkFinished()
{
    QNetworkReply *reply = m_networkReply;
    m_networkReply = nullptr;
    // deleteLater keeps the reply readable for the rest of this call.
    reply->deleteLater();
    // The slot is given back before the answer is decoded, so the next waiting tile can start.
    if (m_provider)
        m_provider->leaveHost(this, m_host);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Any error, or any status other than 200, serves the stale copy, which is null when the store
    // had none.
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        finish(m_stale);
        return;
    }
    const QByteArray body = reply->readAll();
    const QString path = m_path;
    // Without a store the path is empty, so nothing is written and the time goes unused.
    const qint64 now = m_provider && m_provider->store() ? m_provider->store()->now() : 0;
    m_decode.setFuture(QtConcurrent::run([body, path, now] {
        QImage image = decodeTile(body);
        // Only an image answer replaces what the store holds.
        if (!image.isNull() && !path.isEmpty())
            TileCacheStore::write(path, {body, now, now + TileCacheStore::lifetimeMs});
        return image;
    }));
}

void TileReply::onAnswerDecoded(const QImage &image)
{
    if (!m_aborted)
        finish(image.isNull() ? m_stale : image);
}

void TileReply::finish(const QImage &image)
{
    if (m_aborted || m_finished)
        return;
    m_finished = true;
    m_image = image;
    // The stale copy is dropped once the reply finishes, so staleImage() is null afterwards.
    m_stale = {};
    emit finished();
}

void TileReply::abort()
{
    if (m_aborted || m_finished)
        return;
    // During the store lookup or the decoding the reply holds no slot, so setting the flag is all
    // abort does; the callbacks then discard their results.
    m_aborted = true;
    if (m_networkReply) {
        QNetworkReply *reply = m_networkReply;
        m_networkReply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        // The request ends once: a failure the network thread has already sent on (no
        // server, say) must not reach it after the abort, where Qt takes it for a second
        // end and reports an internal error. Deleted now, it is never delivered.
        if (reply->error() == QNetworkReply::NoError)
            reply->abort();
        delete reply;
        if (m_provider)
            m_provider->leaveHost(this, m_host);
    } else if (m_queued && m_provider) {
        m_provider->leaveHost(this, m_host);
    }
}
