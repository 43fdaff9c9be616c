#pragma once

#include "tile_provider.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkReply;

// One tile on its way: the store lookup, the request and the answer's decoding. Decoding
// and file work run on the thread pool; everything else on the GUI thread.
class TileReply : public QObject
{
    Q_OBJECT

public:
    ~TileReply() override;

    // Null when neither the server nor the store had an image.
    const QImage &image() const { return m_image; }
    // The expired copy from the store, told by staleFound() while the server is asked.
    const QImage &staleImage() const { return m_stale; }
    // Stops the work; finished() is not emitted.
    void abort();

signals:
    // An expired copy is at hand: it can be shown until the answer comes.
    void staleFound();
    void finished();

private:
    friend class TileProvider;
    TileReply(TileProvider *provider, const TileRequest &request, QObject *owner);

    struct Decoded
    {
        QImage image;
        bool fresh = false;
    };

    void start();
    void onLookedUp(const Decoded &stored);
    void startRequest();
    void onNetworkFinished();
    void onAnswerDecoded(const QImage &image);
    void finish(const QImage &image);

    QPointer<TileProvider> m_provider;
    TileRequest m_request;
    QString m_host;
    QString m_path; // the store's file, when caching
    QImage m_stale;
    QImage m_image;
    QPointer<QNetworkReply> m_networkReply;
    QFutureWatcher<Decoded> m_lookup;
    QFutureWatcher<QImage> m_decode;
    bool m_queued = false;
    bool m_finished = false;
    bool m_aborted = false;
};
