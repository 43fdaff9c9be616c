/*
 * Keeps one file per tile in a folder that open() restricts to its owner. pathFor() names each
 * file by hashing the URL once every tk query item is removed, and read(), write() and remove()
 * work on those files. A file holds four magic bytes, the stored time and the expiry time as
 * big-endian 64-bit milliseconds, and then the tile's bytes. The file functions are static and
 * take a full path, so only now() and the folder name need the instance.
 */
#include "tile_cache_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr char magic[4] = {'N', 'M', 'T', '1'};
constexpr qsizetype headerSize = 4 + 8 + 8;
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions othersAccess = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// The link state is checked both before and after creating, so a link put in place of the folder
// is refused either way; refresh() is needed because QFileInfo keeps what it read first.
nimbrel::Result<void> ensurePrivateFolder(const QString &path)
{
    QFileInfo info(path);
    if (info.isSymLink())
        return nimbrel::Error{QStringLiteral("the tile cache folder %1 is a link").arg(path)};
    if (!info.exists() && !QDir().mkdir(path, ownerOnly))
        return nimbrel::Error{QStringLiteral("cannot create the tile cache folder %1").arg(path)};
    info.refresh();
    if (info.isSymLink() || !info.isDir())
        return nimbrel::Error{QStringLiteral("the tile cache folder %1 is not a folder").arg(path)};
#ifdef Q_OS_UNIX
    // On Unix a folder owned by another user is refused, whatever its permissions are.
    if (info.ownerId() != ::geteuid())
        return nimbrel::Error{QStringLiteral("the tile cache folder %1 belongs to another user").arg(path)};
#endif
    // Any group or other bits are stripped back to owner-only; a folder with none of them is left
    // as it is.
    if ((info.permissions() & othersAccess) && !QFile::setPermissions(path, ownerOnly))
        return nimbrel::Error{QStringLiteral("cannot restrict the tile cache folder %1").arg(path)};
    return nimbrel::success();
}

} // namespace

nimbrel::Result<std::shared_ptr<TileCacheStore>> TileCacheStore::open(const QString &directory)
{
    if (directory.isEmpty())
        return nimbrel::Error{QStringLiteral("no folder for the tile cache")};
    if (auto prepared = ensurePrivateFolder(directory); !prepared)
        return nimbrel::Error{prepared.error()};
    return std::shared_ptr<TileCacheStore>(new TileCacheStore(directory));
}

QByteArray TileCacheStore::withoutAccessKey(const QByteArray &url)
{
    // For example "t?a=1&tk=x&TK=y#f" becomes "t?a=1#f". An item with no '=' is compared whole,
    // and a query holding only tk items loses its '?' as well.
    const qsizetype queryStart = url.indexOf('?');
    if (queryStart < 0)
        return url;
    const qsizetype fragmentStart = url.indexOf('#', queryStart);
    const QByteArray query = url.mid(queryStart + 1, fragmentStart < 0 ? -1 : fragmentStart - queryStart - 1);
    QByteArrayList kept;
    for (const QByteArray &item : query.split('&')) {
        const QByteArray name = item.left(item.indexOf('='));
        if (name.compare("tk", Qt::CaseInsensitive) != 0)
            kept.append(item);
    }
    QByteArray result = url.left(queryStart);
    if (!kept.isEmpty())
        result += '?' + kept.join('&');
    if (fragmentStart >= 0)
        result += url.mid(fragmentStart);
    return result;
}

QString TileCacheStore::pathFor(const QByteArray &url) const
{
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(withoutAccessKey(url), QCryptographicHash::Sha256).toHex());
    // A level of 256 subfolders keeps each folder small over years of tiles.
    return m_directory + QDir::separator() + hash.left(2) + QDir::separator() + hash + QStringLiteral(".tile");
}

TileCacheStore::ReadResult TileCacheStore::read(const QString &path)
{
    QFile file(path);
    // A file that exists but cannot be opened counts as corrupt, so the lookup in TileReply
    // removes it and fetches the tile again.
    if (!file.open(QIODevice::ReadOnly))
        return {file.exists() ? ReadStatus::corrupt : ReadStatus::missing, {}};
    const QByteArray data = file.readAll();
    // A file no longer than the 20-byte header, or without the magic at its start, is corrupt; a
    // tile with no bytes therefore never reads back.
    if (data.size() <= headerSize || !data.startsWith(QByteArray::fromRawData(magic, sizeof magic)))
        return {ReadStatus::corrupt, {}};
    Entry entry;
    entry.storedMs = qFromBigEndian<qint64>(data.constData() + 4);
    entry.expiresMs = qFromBigEndian<qint64>(data.constData() + 12);
    entry.bytes = data.mid(headerSize);
    return {ReadStatus::found, entry};
}

bool TileCacheStore::write(const QString &path, const Entry &entry)
{
    const QString folder = QFileInfo(path).path();
    // mkdir also fails when the subfolder already exists, so only a failure that leaves no folder
    // stops the write.
    if (!QDir().mkdir(folder, ownerOnly) && !QFileInfo(folder).isDir())
        return false;
    QByteArray header(headerSize, Qt::Uninitialized);
    std::copy(magic, magic + sizeof magic, header.data());
    qToBigEndian<qint64>(entry.storedMs, header.data() + 4);
    qToBigEndian<qint64>(entry.expiresMs, header.data() + 12);
    // QSaveFile writes to a temporary file and renames it on commit(). commit() also returns false
    // if any write failed, so readers see either the old file or the whole new one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(header);
    file.write(entry.bytes);
    return file.commit();
}

void TileCacheStore::remove(const QString &path)
{
    QFile::remove(path);
}

qint64 TileCacheStore::defaultNow()
{
    return QDateTime::currentMSecsSinceEpoch();
}
