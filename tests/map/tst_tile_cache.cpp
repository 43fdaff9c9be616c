/*
 * Tests a disk tile cache behind TileProvider against a loopback HTTP server, with the store's
 * clock driven by the fixture. Entry age is set by adding milliseconds to `now`, so no test has to
 * wait. Most tests build a CacheFixture and fetch once to fill the store. They then change the
 * clock, the server's answer or the entry file, and check the returned pixel, the server's request
 * count and the stored bytes. The last tests open stores on prepared folders to see which are
 * refused, and drive MapCacheUtil through TMPDIR.
 */
#include "loopback_tile_server.h"
#include "map_cache_util.h"
#include "test_suite.h"
#include "state_wait.h"
#include "tile_cache_store.h"
#include "tile_provider.h"
#include "tile_reply.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Milliseconds in a day, the unit of the store's clock; the tests probe the 30-day limit on both
// sides of it.
constexpr qint64 day = 24LL * 60 * 60 * 1000;
// Owner read, write and execute only. The permission checks mask out the User bits, which
// QFileInfo reports for the running user next to the Owner bits, so any group or other bit makes
// the comparison fail.
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Members are constructed in declaration order, so the folder and the server exist before the
// constructor body uses them, and the provider shares the store.
struct CacheFixture
{
    CacheFixture()
    {
        server.listen();
        // open returns a result carrying an error string; value() takes the store, since a new
        // subfolder of a fresh temporary directory is expected to open.
        store = TileCacheStore::open(folder.filePath(QStringLiteral("MapTiles"))).value();
        // The lambda holds this fixture's address, so the store reads the current `now` on every
        // call and tests age entries by adding to f.now.
        store->setClock([this] { return now; });
        provider = std::make_unique<TileProvider>(store);
    }
    // The default path carries a tk parameter, so these tests go through the key-free naming of
    // entries.
    QByteArray url(const QByteArray &path = "/7/10/20.png?tk=secretkey") const
    {
        return server.origin().toUtf8() + path;
    }
    // Fetches one tile and waits for it; the top left pixel of the image, or 0 for none.
    QRgb fetch(const QByteArray &tileUrl)
    {
        // The reply is owned here and deleted on return, after its finished signal or the timeout.
        std::unique_ptr<TileReply> reply(provider->fetch({tileUrl, {}}, nullptr));
        QSignalSpy finished(reply.get(), &TileReply::finished);
        // A timeout returns 1, which differs from the 0 returned for a finished reply without an
        // image.
        if (!finished.wait(nimbrel::test::kStateWaitMs))
            return 1;
        return reply->image().isNull() ? 0 : reply->image().pixel(0, 0);
    }
    void answerWith(const QColor &color)
    {
        // The colour is captured by value, so every request gets the same image until the handler
        // is replaced.
        server.setHandler([color](const LoopbackTileServer::Request &) {
            return LoopbackTileServer::Answer{200, "image/png", LoopbackTileServer::tileImage(color)};
        });
    }
    // Used both to read entries and to check that no entry was written.
    QString entryFile(const QByteArray &tileUrl) const { return store->pathFor(tileUrl); }
    QByteArray entryBytes(const QByteArray &tileUrl) const
    {
        QFile file(entryFile(tileUrl));
        // A missing or unreadable file yields empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    LoopbackTileServer server;
    std::shared_ptr<TileCacheStore> store;
    std::unique_ptr<TileProvider> provider;
    // Start value of the store's clock in milliseconds; tests only add to it, so only differences
    // matter.
    qint64 now = 1'700'000'000'000;
};

// Two distinct colours, so a pixel shows whether an answer came from the store or from a new
// fetch.
const QColor stored(10, 120, 200);
const QColor newer(200, 60, 10);

} // namespace

class TestTileCache : public QObject
{
    Q_OBJECT

private slots:
    void freshTilesAreServedWithoutAsking()
    {
        CacheFixture f;
        f.answerWith(stored);
        QCOMPARE(f.fetch(f.url()), stored.rgb());
        QCOMPARE(f.server.requestCount(), 1);
        // One millisecond short of the 30 days at which expiredTilesAreFetchedAndReplaced sees a
        // refetch; a request count still at 1 shows the store answered.
        f.now += 30 * day - 1;
        QCOMPARE(f.fetch(f.url()), stored.rgb());
        QCOMPARE(f.server.requestCount(), 1);
    }

    void filesAreNamedByAHashWithoutTheKey()
    {
        CacheFixture f;
        f.answerWith(stored);
        QCOMPARE(f.fetch(f.url("/7/10/20.png?tk=first")), stored.rgb());
        // Another key is the same tile.
        QCOMPARE(f.fetch(f.url("/7/10/20.png?tk=second")), stored.rgb());
        QCOMPARE(f.server.requestCount(), 1);
        const QString file = f.entryFile(f.url("/7/10/20.png?tk=first"));
        QVERIFY(QFileInfo::exists(file));
        const QString name = QFileInfo(file).fileName();
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}\\.tile$")).match(name).hasMatch());
        QVERIFY(QFileInfo(file).path().startsWith(f.store->directory()));
        // Only the tk parameter and its separator go: from x=1&tk=abc&y=2 the result is x=1&y=2, a
        // lone ?tk=abc takes the ? with it, and a URL without a query keeps its & and = untouched.
        QCOMPARE(TileCacheStore::withoutAccessKey("https://h/a?x=1&tk=abc&y=2"), QByteArray("https://h/a?x=1&y=2"));
        QCOMPARE(TileCacheStore::withoutAccessKey("https://h/a?tk=abc"), QByteArray("https://h/a"));
        QCOMPARE(TileCacheStore::withoutAccessKey("https://h/vt/lyrs=y&x=1"), QByteArray("https://h/vt/lyrs=y&x=1"));
    }

    void expiredTilesAreFetchedAndReplaced()
    {
        CacheFixture f;
        f.answerWith(stored);
        QCOMPARE(f.fetch(f.url()), stored.rgb());
        // At exactly 30 days the entry already counts as expired.
        f.now += 30 * day;
        f.answerWith(newer);
        QCOMPARE(f.fetch(f.url()), newer.rgb());
        QCOMPARE(f.server.requestCount(), 2);
        // Stored again with a new 30-day limit.
        f.now += 29 * day;
        QCOMPARE(f.fetch(f.url()), newer.rgb());
        QCOMPARE(f.server.requestCount(), 2);
    }

    void otherAnswersServeTheStoredCopy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404") << 404 << QByteArray("text/plain") << QByteArray("no tile");
        QTest::newRow("403") << 403 << QByteArray("text/html") << QByteArray("<html>key refused</html>");
        QTest::newRow("429") << 429 << QByteArray("text/plain") << QByteArray("slow down");
        QTest::newRow("500") << 500 << QByteArray("text/plain") << QByteArray("oops");
        QTest::newRow("503") << 503 << QByteArray("image/png") << LoopbackTileServer::tileImage(newer);
        QTest::newRow("200 that is no image") << 200 << QByteArray("text/html") << QByteArray("<html>login</html>");
    }
    // Error statuses and a 200 carrying HTML all leave the entry bytes as they were and return the
    // stored image. The 503 row even sends a PNG body, yet the stored colour comes back, so a
    // failing status is rejected whatever the body holds.
    void otherAnswersServeTheStoredCopy()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        CacheFixture f;
        f.answerWith(stored);
        QCOMPARE(f.fetch(f.url()), stored.rgb());
        const QByteArray entry = f.entryBytes(f.url());
        f.now += 400 * day; // however old
        f.server.setHandler([=](const LoopbackTileServer::Request &) {
            return LoopbackTileServer::Answer{status, contentType, body};
        });
        QCOMPARE(f.fetch(f.url()), stored.rgb());
        QCOMPARE(f.server.requestCount(), 2);
        QCOMPARE(f.entryBytes(f.url()), entry);
    }

    void anExpiredCopyIsOfferedWhileTheServerIsAsked()
    {
        CacheFixture f;
        f.answerWith(stored);
        QCOMPARE(f.fetch(f.url()), stored.rgb());
        f.now += 31 * day;
        f.answerWith(newer);
        f.server.setHolding(true); // a slow link
        std::unique_ptr<TileReply> reply(f.provider->fetch({f.url(), {}}, nullptr));
        // The spies are set before the event loop runs, so neither signal can be missed.
        QSignalSpy stale(reply.get(), &TileReply::staleFound);
        QSignalSpy finished(reply.get(), &TileReply::finished);
        // While the server holds, staleFound brings the expired image with finished still unsent;
        // finished later carries the new one.
        QVERIFY(stale.wait(nimbrel::test::kStateWaitMs));
        QCOMPARE(reply->staleImage().pixel(0, 0), stored.rgb());
        QCOMPARE(finished.count(), 0);
        f.server.setHolding(false);
        QVERIFY(finished.wait(nimbrel::test::kStateWaitMs));
        QCOMPARE(reply->image().pixel(0, 0), newer.rgb());
    }

    void anUnreachableServerServesTheStoredCopy()
    {
        CacheFixture f;
        f.answerWith(stored);
        QCOMPARE(f.fetch(f.url()), stored.rgb());
        f.now += 90 * day;
        // With connections refused, a 90-day-old entry is still served.
        f.server.refuse();
        QCOMPARE(f.fetch(f.url()), stored.rgb());
        // Nothing stored and nobody answering: no image.
        QCOMPARE(f.fetch(f.url("/7/11/20.png")), QRgb(0));
    }

    void entriesThatNoLongerDecodeAreFetchedAgain_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("garbage") << QByteArray("not a tile at all");
        // The three rows are arbitrary bytes, a file that starts with the NMT1 header and 16 more
        // bytes but holds no image after them, and an empty file.
        QByteArray header("NMT1", 4);
        header.append(QByteArray(16, '\x7f'));
        QTest::newRow("a valid header over broken bytes") << header + "broken image bytes";
        QTest::newRow("empty") << QByteArray();
    }
    void entriesThatNoLongerDecodeAreFetchedAgain()
    {
        QFETCH(QByteArray, damage);
        CacheFixture f;
        f.answerWith(stored);
        QCOMPARE(f.fetch(f.url()), stored.rgb());
        QFile file(f.entryFile(f.url()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damage);
        file.close();
        f.answerWith(newer);
        QCOMPARE(f.fetch(f.url()), newer.rgb());
        QCOMPARE(f.server.requestCount(), 2);
        // The refetched tile is written back as a whole entry, and the next fetch answers from it
        // without a request.
        QVERIFY(f.entryBytes(f.url()).startsWith("NMT1"));
        QCOMPARE(f.fetch(f.url()), newer.rgb());
        QCOMPARE(f.server.requestCount(), 2);
    }

    void thePlainProviderNeverStores()
    {
        CacheFixture f;
        f.answerWith(stored);
        // Built without a store, the provider asks the server every time and leaves no entry file.
        TileProvider plain;
        std::unique_ptr<TileReply> first(plain.fetch({f.url(), {}}, nullptr));
        QSignalSpy firstDone(first.get(), &TileReply::finished);
        QVERIFY(firstDone.wait(nimbrel::test::kStateWaitMs));
        std::unique_ptr<TileReply> second(plain.fetch({f.url(), {}}, nullptr));
        QSignalSpy secondDone(second.get(), &TileReply::finished);
        QVERIFY(secondDone.wait(nimbrel::test::kStateWaitMs));
        QCOMPARE(f.server.requestCount(), 2);
        QVERIFY(!QFileInfo::exists(f.entryFile(f.url())));
    }

    void abortedRepliesStaySilent()
    {
        CacheFixture f;
        f.server.setHolding(true);
        std::unique_ptr<TileReply> reply(f.provider->fetch({f.url(), {}}, nullptr));
        QSignalSpy finished(reply.get(), &TileReply::finished);
        // Waiting until the server has counted the request puts the abort after the request went
        // out; the 50 ms wait after release must then pass without finished.
        QTRY_COMPARE(f.server.requestCount(), 1);
        reply->abort();
        f.server.setHolding(false);
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
    }

    void theFolderIsTheUsersOwn()
    {
        QTemporaryDir base;
        const QString created = base.filePath(QStringLiteral("MapTiles"));
        // Open creates a missing folder owner-only and narrows an existing folder with group or
        // other bits; symlinks, dangling links and plain files are refused.
        QVERIFY(TileCacheStore::open(created));
        QCOMPARE(QFileInfo(created).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), ownerOnly);

        const QString open = base.filePath(QStringLiteral("open"));
        QVERIFY(QDir().mkdir(open, ownerOnly | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(TileCacheStore::open(open));
        QCOMPARE(QFileInfo(open).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), ownerOnly);

        const QString link = base.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(created, link));
        QVERIFY(!TileCacheStore::open(link));
        QVERIFY(QFile::link(base.filePath(QStringLiteral("nowhere")), base.filePath(QStringLiteral("dangling"))));
        QVERIFY(!TileCacheStore::open(base.filePath(QStringLiteral("dangling"))));

        const QString file = base.filePath(QStringLiteral("file"));
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(!TileCacheStore::open(file));
#ifdef Q_OS_UNIX
        // Only root can hand the folder to another uid; open must then fail with an error naming
        // another user.
        if (::geteuid() == 0) {
            const QString foreign = base.filePath(QStringLiteral("foreign"));
            QVERIFY(QDir().mkdir(foreign, ownerOnly));
            QCOMPARE(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
            const auto refused = TileCacheStore::open(foreign);
            QVERIFY(!refused);
            QVERIFY(refused.error().contains(QLatin1String("another user")));
        }
#endif
    }

    void startUpOpensTheStoreOnce()
    {
        QTemporaryDir temporary;
        const QByteArray previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporary.path().toUtf8());
        // TMPDIR points MapCacheUtil at a temporary MapTiles folder, and reset clears any store
        // from earlier tests. Before init the provider getter returns null and logs the message
        // ignored here; a second init keeps the same store.
        MapCacheUtil::reset();
        QTest::ignoreMessage(QtInfoMsg, "_cacheStore == null=true");
        QVERIFY(!MapCacheUtil::getCachedTileProvider());
        QVERIFY(MapCacheUtil::init());
        QCOMPARE(MapCacheUtil::store()->directory(), temporary.path() + QDir::separator() + QStringLiteral("MapTiles"));
        const auto store = MapCacheUtil::store();
        QVERIFY(MapCacheUtil::init());
        QCOMPARE(MapCacheUtil::store(), store);
        QTest::ignoreMessage(QtInfoMsg, "_cacheStore == null=false");
        const auto provider = MapCacheUtil::getCachedTileProvider();
        QVERIFY(provider && provider->isCaching());
        MapCacheUtil::reset();
        qputenv("TMPDIR", previous);
    }

    void startUpFailsOnAForeignFolder()
    {
        QTemporaryDir temporary;
        const QByteArray previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporary.path().toUtf8());
        MapCacheUtil::reset();
        // A MapTiles symlink where the store would go makes init fail with an error about the
        // link, and no store stays set.
        QVERIFY(QFile::link(temporary.path(), temporary.filePath(QStringLiteral("MapTiles"))));
        const auto result = MapCacheUtil::init();
        QVERIFY(!result);
        QVERIFY(result.error().contains(QLatin1String("link")));
        QVERIFY(!MapCacheUtil::store());
        qputenv("TMPDIR", previous);
    }
};

NIMBREL_TEST_CLASS(TestTileCache)
#include "tst_tile_cache.moc"
