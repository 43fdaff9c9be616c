#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The file store behind the tile cache: one file per tile, named by a hash of the tile's
// URL with its "tk" access key taken out, holding the tile's bytes with the time they
// were stored and their expiry. The folder belongs to the user alone. Files are written
// atomically, so a crash never leaves half a tile. The clock is injectable for tests.
// The file functions touch no shared state and may run on worker threads.
class TileCacheStore
{
public:
    static constexpr qint64 lifetimeMs = 30LL * 24 * 60 * 60 * 1000;

    struct Entry
    {
        QByteArray bytes;
        qint64 storedMs = 0;
        qint64 expiresMs = 0;
    };
    enum class ReadStatus { missing, corrupt, found };
    struct ReadResult
    {
        ReadStatus status = ReadStatus::missing;
        Entry entry;
    };

    // Creates the folder (mode 0700) when absent; refuses a link, a non-folder, or a
    // folder of another user.
    static nimbrel::Result<std::shared_ptr<TileCacheStore>> open(const QString &directory);

    const QString &directory() const { return m_directory; }
    QString pathFor(const QByteArray &url) const;
    // The URL with every "tk" query item removed, the rest verbatim.
    static QByteArray withoutAccessKey(const QByteArray &url);

    // Milliseconds since the epoch: the system clock, or the one a test sets.
    qint64 now() const { return m_clock ? m_clock() : defaultNow(); }
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    static ReadResult read(const QString &path);
    static bool write(const QString &path, const Entry &entry);
    static void remove(const QString &path);

private:
    explicit TileCacheStore(QString directory) : m_directory(std::move(directory)) {}
    static qint64 defaultNow();

    QString m_directory;
    std::function<qint64()> m_clock;
};
