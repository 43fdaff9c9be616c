#include "database_service.h"
#include "file_modes_bind.h"
#include "file_size_limit.h"
#include "raw_store.h"
#include "registry.h"
#include "test_environment.h"
#include "test_suite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <cmath>
#include <limits>
#include <memory>

using namespace std::chrono_literals;
using nimbrel::Result;

namespace {

const QDateTime kStart{QDate(2024, 5, 1), QTime(10, 0)};

FlightDataPoint sample(int index)
{
    FlightDataPoint point;
    point.timestamp = kStart.addMSecs(100 * index);
    point.position = QGeoCoordinate(47.3977418 + index * 1e-6, 8.5455939 - index * 1e-6);
    point.satelliteCount = 12;
    point.absoluteAltitude = 588.25 + index;
    point.relativeAltitude = 120.5 + index;
    point.groundSpeed = 72.125;
    point.airSpeed = 75.5;
    point.heading = 271.5;
    point.pitch = -2.25;
    point.roll = 15.75;
    point.yaw = -88.5;
    point.batteryVoltage = 16.45;
    point.current = 12.3;
    point.batteryLevel = 81;
    point.flightMode = QStringLiteral("AUTO");
    point.armed = true;
    point.rssi = 67;
    point.linkQuality = 98;
    point.verticalSpeed = -0.75;
    point.distance = 1234.5;
    return point;
}

// The outcome a queued write reported, once it did.
struct Outcome
{
    std::optional<Result<void>> result;
    int calls = 0;
    DatabaseService::Done done()
    {
        return [this](const Result<void> &r) {
            result = r;
            ++calls;
        };
    }
};

// A store on the test's data folder, writing its queue only when asked.
struct StoreRig
{
    TestEnvironment env;
    std::unique_ptr<DatabaseService> store = make();

    static std::unique_ptr<DatabaseService> make(DatabaseService::Timings timings = {.flushInterval = 1h,
                                                                                     .batchSize = 1000})
    {
        auto store = std::make_unique<DatabaseService>();
        store->setTimings(timings);
        return store;
    }
    void create(const QString &id, const QDateTime &start = kStart) { QVERIFY(store->createFlightRecord(id, start)); }
};

} // namespace

class TestDatabaseService : public QObject
{
    Q_OBJECT

private slots:
    // The file is made in the data folder with the schema, and a second opening (the
    // next start of the program) finds what the first stored.
    void storeLivesInTheDataFolderAndOutlivesItsService()
    {
        StoreRig rig;
        QVERIFY(!rig.store->isInitialized());
        QVERIFY(rig.store->init());
        QVERIFY(rig.store->isInitialized());
        const QString path = DatabaseService::databasePath();
        QVERIFY(path.startsWith(rig.env.dataHome()));
        QVERIFY(path.endsWith(QStringLiteral("/flight_records.db")));
        QVERIFY(QFile::exists(path));
        rig.create(QStringLiteral("a"));
        rig.store->insertDataPoint(QStringLiteral("a"), sample(0));
        rig.store.reset(); // writes its queue

        RawStore raw(path);
        QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), DatabaseService::kSchemaVersion);
        QCOMPARE(raw.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(raw.count(QStringLiteral("flight_data_points")), 1);

        rig.store = StoreRig::make();
        auto again = rig.store->getFlightRecord(QStringLiteral("a"));
        QVERIFY(again && again.value());
        QCOMPARE(again.value()->points, QList<FlightDataPoint>{sample(0)});
    }

    // Every field of every sample comes back unchanged and in the order taken, NaN and an
    // empty mode included; the record's statistics are those of its last update.
    void samplesAndStatisticsRoundTrip()
    {
        StoreRig rig;
        rig.create(QStringLiteral("flight"));
        QList<FlightDataPoint> points;
        for (int i = 0; i < 250; ++i) {
            FlightDataPoint point = sample(i);
            if (i == 7)
                point.airSpeed = std::numeric_limits<double>::quiet_NaN();
            if (i == 8)
                point.flightMode.clear();
            points.append(point);
            rig.store->insertDataPoint(QStringLiteral("flight"), point);
            if (i == 100)
                QVERIFY(rig.store->flush()); // two transactions
        }
        rig.store->updateFlightMetadata(QStringLiteral("flight"), kStart.addSecs(10), 9, 1.0, 2.0, 3.0);
        rig.store->updateFlightMetadata(QStringLiteral("flight"), kStart.addSecs(25), 24, 130.5, 80.25, 512.75);

        auto loaded = rig.store->getFlightRecord(QStringLiteral("flight"));
        QVERIFY(loaded && loaded.value());
        const FlightRecord &record = *loaded.value();
        QCOMPARE(record.id, QStringLiteral("flight"));
        QCOMPARE(record.startTime, kStart);
        QCOMPARE(record.endTime, kStart.addSecs(25));
        QCOMPARE(record.durationSeconds, 24);
        QCOMPARE(record.maxAltitude, 130.5);
        QCOMPARE(record.maxSpeed, 80.25);
        QCOMPARE(record.totalDistance, 512.75);
        QCOMPARE(record.points.size(), points.size());
        QVERIFY(std::isnan(record.points.at(7).airSpeed));
        QCOMPARE(record.points, points);
    }

    // A value not known (NaN) or no reading at all (an infinity) is stored empty, never as
    // a number, and comes back as not known.
    void unknownValuesAreStoredEmpty()
    {
        const std::pair<const char *, double FlightDataPoint::*> columns[] = {
            {"battery_voltage", &FlightDataPoint::batteryVoltage}, {"current", &FlightDataPoint::current},
            {"battery_level", &FlightDataPoint::batteryLevel},     {"rssi", &FlightDataPoint::rssi},
            {"link_quality", &FlightDataPoint::linkQuality},       {"ground_speed", &FlightDataPoint::groundSpeed},
            {"pitch", &FlightDataPoint::pitch},                    {"vertical_speed", &FlightDataPoint::verticalSpeed},
        };
        StoreRig rig;
        rig.create(QStringLiteral("f"));
        FlightDataPoint point = sample(0);
        bool infinite = false;
        for (const auto &[column, field] : columns) {
            point.*field = infinite ? std::numeric_limits<double>::infinity() : std::nan("");
            infinite = !infinite;
        }
        rig.store->insertDataPoint(QStringLiteral("f"), point);
        QVERIFY(rig.store->flush());

        RawStore raw(DatabaseService::databasePath());
        for (const auto &[column, field] : columns)
            QVERIFY2(raw.value(QStringLiteral("SELECT %1 IS NULL FROM flight_data_points").arg(QLatin1String(column)))
                         .toBool(),
                     column);
        QCOMPARE(raw.value(QStringLiteral("SELECT satellite_count FROM flight_data_points")).toInt(), 12);
        auto loaded = rig.store->getFlightRecord(QStringLiteral("f"));
        QVERIFY(loaded && loaded.value());
        for (const auto &[column, field] : columns)
            QVERIFY2(std::isnan(loaded.value()->points.at(0).*field), column);
    }

    // A store of the first schema, whose battery level, RSSI and link quality could not be
    // empty, keeps its samples and takes unknown values from then on.
    void aFirstSchemaStoreIsBroughtUpToDate()
    {
        StoreRig rig;
        const QString path = DatabaseService::databasePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        {
            RawStore old(path);
            QVERIFY(old.exec(QStringLiteral(
                "CREATE TABLE flight_records (id TEXT PRIMARY KEY NOT NULL, start_time INTEGER NOT NULL,"
                " end_time INTEGER NOT NULL, duration_seconds INTEGER NOT NULL DEFAULT 0, max_altitude REAL DEFAULT 0,"
                " max_speed REAL DEFAULT 0, total_distance REAL DEFAULT 0)")));
            QVERIFY(old.exec(QStringLiteral(
                "CREATE TABLE flight_data_points (seq INTEGER PRIMARY KEY, record_id TEXT NOT NULL REFERENCES"
                " flight_records(id) ON DELETE CASCADE, timestamp INTEGER NOT NULL, latitude REAL NOT NULL,"
                " longitude REAL NOT NULL, satellite_count INTEGER NOT NULL, absolute_altitude REAL,"
                " relative_altitude REAL, ground_speed REAL, air_speed REAL, heading REAL, pitch REAL, roll REAL,"
                " yaw REAL, battery_voltage REAL, current REAL, battery_level INTEGER NOT NULL, flight_mode TEXT,"
                " armed INTEGER NOT NULL, rssi INTEGER NOT NULL, link_quality INTEGER NOT NULL,"
                " vertical_speed REAL, distance REAL)")));
            QVERIFY(old.exec(QStringLiteral(
                "CREATE INDEX flight_data_points_by_record ON flight_data_points(record_id, seq)")));
            QVERIFY(old.exec(QStringLiteral("INSERT INTO flight_records VALUES ('old', %1, %1, 0, 0, 0, 0)")
                                 .arg(kStart.toMSecsSinceEpoch())));
            QVERIFY(old.exec(QStringLiteral("INSERT INTO flight_data_points VALUES (1, 'old', %1, 47.5, 8.5, 12, 500,"
                                            " 100, 72, 75, 270, -2, 15, -88, 16.4, 12.3, 81, 'AUTO', 1, 67, 98, -0.5,"
                                            " 1234)")
                                 .arg(kStart.toMSecsSinceEpoch())));
            QVERIFY(old.exec(QStringLiteral("PRAGMA user_version = 1")));
        }
        auto loaded = rig.store->getFlightRecord(QStringLiteral("old"));
        QVERIFY(loaded && loaded.value());
        QCOMPARE(loaded.value()->points.size(), 1);
        const FlightDataPoint &kept = loaded.value()->points.at(0);
        QCOMPARE(kept.batteryLevel, 81.0);
        QCOMPARE(kept.rssi, 67.0);
        QCOMPARE(kept.linkQuality, 98.0);
        QCOMPARE(kept.flightMode, QStringLiteral("AUTO"));

        FlightDataPoint unknown = sample(1);
        unknown.batteryLevel = unknown.rssi = unknown.linkQuality = std::nan("");
        rig.store->insertDataPoint(QStringLiteral("old"), unknown);
        QVERIFY(rig.store->flush());
        auto again = rig.store->getFlightRecord(QStringLiteral("old"));
        QVERIFY(again && again.value());
        QCOMPARE(again.value()->points.size(), 2);
        QCOMPARE(again.value()->points.at(1), unknown);
        RawStore raw(path);
        QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), DatabaseService::kSchemaVersion);
    }

    // The read on a worker sees what is still queued, answers later on the caller's thread,
    // and does not answer a caller that is gone.
    void recordReadOffTheGuiThread()
    {
        StoreRig rig;
        rig.create(QStringLiteral("flight"));
        QList<FlightDataPoint> points;
        for (int i = 0; i < 30; ++i) {
            points.append(sample(i));
            rig.store->insertDataPoint(QStringLiteral("flight"), points.last());
        }
        QVERIFY(rig.store->pendingWrites() > 0);

        QObject context;
        std::optional<DatabaseService::RecordResult> found, unknown;
        rig.store->getFlightRecordInBackground(QStringLiteral("flight"), &context,
                                               [&](DatabaseService::RecordResult r) {
                                                   QCOMPARE(QThread::currentThread(), context.thread());
                                                   found = std::move(r);
                                               });
        rig.store->getFlightRecordInBackground(QStringLiteral("other"), &context,
                                               [&](DatabaseService::RecordResult r) { unknown = std::move(r); });
        QVERIFY(!found && !unknown);
        QTRY_VERIFY(found && unknown);
        QVERIFY(*found && found->value());
        QCOMPARE(found->value()->points, points);
        QVERIFY(*unknown && !unknown->value());

        bool called = false;
        {
            QObject gone;
            rig.store->getFlightRecordInBackground(QStringLiteral("flight"), &gone,
                                                   [&](DatabaseService::RecordResult) { called = true; });
        }
        QTest::qWait(200);
        QVERIFY(!called);
    }

    // A store that cannot be opened answers the read with its error, later.
    void recordReadOffTheGuiThreadFromAnUnopenableStore()
    {
        StoreRig rig;
        const QString folder = QFileInfo(DatabaseService::databasePath()).absolutePath();
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QObject context;
        std::optional<DatabaseService::RecordResult> read;
        rig.store->getFlightRecordInBackground(QStringLiteral("flight"), &context,
                                               [&](DatabaseService::RecordResult r) { read = std::move(r); });
        QVERIFY(!read);
        QTRY_VERIFY(read);
        QVERIFY(!*read);
        QVERIFY2(read->error().contains(QStringLiteral("cannot create the data folder")), qPrintable(read->error()));
    }

    void emptyStoreAndUnknownRecord()
    {
        StoreRig rig;
        auto all = rig.store->getAllFlightRecords();
        QVERIFY(all);
        QVERIFY(all.value().isEmpty());
        auto none = rig.store->getFlightRecord(QStringLiteral("nothing"));
        QVERIFY(none);
        QVERIFY(!none.value().has_value());
        QVERIFY(rig.store->deleteFlightRecord(QStringLiteral("nothing")));
    }

    // Newest first; a created record starts and ends at the given start, statistics 0.
    void recordsListNewestFirstWithoutSamples()
    {
        StoreRig rig;
        rig.create(QStringLiteral("old"), kStart);
        rig.create(QStringLiteral("new"), kStart.addDays(1));
        rig.create(QStringLiteral("mid"), kStart.addSecs(60));
        rig.store->insertDataPoint(QStringLiteral("new"), sample(0));
        auto all = rig.store->getAllFlightRecords();
        QVERIFY(all);
        QStringList ids;
        for (const FlightRecord &record : all.value()) {
            ids << record.id;
            QVERIFY(record.points.isEmpty());
        }
        QCOMPARE(ids, (QStringList{"new", "mid", "old"}));
        const FlightRecord &old = all.value().at(2);
        QCOMPARE(old.endTime, kStart);
        QCOMPARE(old.durationSeconds, 0);
        QCOMPARE(old.totalDistance, 0.0);

        auto slice = rig.store->getAllFlightRecords(1, 1);
        QVERIFY(slice);
        QCOMPARE(slice.value().size(), 1);
        QCOMPARE(slice.value().constFirst().id, QStringLiteral("mid"));
    }

    // Values reach SQL only as bound parameters: an id made of SQL stays an id.
    void idsAreDataNotSql()
    {
        StoreRig rig;
        const QString id = QStringLiteral("x'); DROP TABLE flight_records; --\"");
        rig.create(id);
        rig.store->insertDataPoint(id, sample(1));
        auto loaded = rig.store->getFlightRecord(id);
        QVERIFY(loaded && loaded.value());
        QCOMPARE(loaded.value()->points.size(), 1);
        QVERIFY(rig.store->deleteFlightRecord(id));
        QVERIFY(!rig.store->getFlightRecord(id).value().has_value());
    }

    // Deleting a record removes its samples with it.
    void deleteRemovesTheSamples()
    {
        StoreRig rig;
        rig.create(QStringLiteral("gone"));
        rig.create(QStringLiteral("kept"));
        for (int i = 0; i < 3; ++i) {
            rig.store->insertDataPoint(QStringLiteral("gone"), sample(i));
            rig.store->insertDataPoint(QStringLiteral("kept"), sample(i));
        }
        QVERIFY(rig.store->deleteFlightRecord(QStringLiteral("gone")));
        RawStore raw(DatabaseService::databasePath());
        QCOMPARE(raw.count(QStringLiteral("flight_records")), 1);
        QCOMPARE(raw.value(QStringLiteral("SELECT COUNT(*) FROM flight_data_points WHERE record_id = ?"),
                           {QStringLiteral("kept")})
                     .toInt(),
                 3);
        QCOMPARE(raw.count(QStringLiteral("flight_data_points")), 3);
    }

    // Queued writes wait for the batch: nothing is on disk before it, all of it after,
    // and each write is told its outcome once, when its transaction has ended.
    void samplesAreWrittenInBatches()
    {
        StoreRig rig;
        rig.store = StoreRig::make({.flushInterval = 1h, .batchSize = 3});
        rig.create(QStringLiteral("f"));
        RawStore raw(DatabaseService::databasePath());
        Outcome first, second, third;
        rig.store->insertDataPoint(QStringLiteral("f"), sample(0), first.done());
        rig.store->insertDataPoint(QStringLiteral("f"), sample(1), second.done());
        QCOMPARE(raw.count(QStringLiteral("flight_data_points")), 0);
        QCOMPARE(first.calls, 0);
        QCOMPARE(rig.store->pendingWrites(), 2);
        rig.store->insertDataPoint(QStringLiteral("f"), sample(2), third.done());
        QCOMPARE(raw.count(QStringLiteral("flight_data_points")), 3);
        for (const Outcome *outcome : {&first, &second, &third}) {
            QCOMPARE(outcome->calls, 1);
            QVERIFY(*outcome->result);
        }
        QCOMPARE(rig.store->pendingWrites(), 0);
    }

    // A queue that is not full is written by the flush timer.
    void flushTimerWritesTheQueue()
    {
        StoreRig rig;
        rig.store = StoreRig::make({.flushInterval = 1ms, .batchSize = 1000});
        rig.create(QStringLiteral("f"));
        rig.store->insertDataPoint(QStringLiteral("f"), sample(0));
        rig.store->updateFlightMetadata(QStringLiteral("f"), kStart.addSecs(3), 3, 1, 2, 3);
        RawStore raw(DatabaseService::databasePath());
        QTRY_COMPARE(raw.count(QStringLiteral("flight_data_points")), 1);
        QCOMPARE(raw.value(QStringLiteral("SELECT duration_seconds FROM flight_records")).toInt(), 3);
        QCOMPARE(rig.store->pendingWrites(), 0);
    }

    // The log is copied into the database file by a worker: the file alone (as a copy
    // without its log) then holds what was written.
    void logIsCopiedIntoTheFileOffTheGuiThread()
    {
        StoreRig rig;
        rig.store = StoreRig::make({.flushInterval = 1h, .batchSize = 1000, .checkpointEvery = 2});
        rig.create(QStringLiteral("f"));
        rig.store->insertDataPoint(QStringLiteral("f"), sample(0));
        QVERIFY(rig.store->flush());
        QVERIFY(!rig.store->isCheckpointing());
        rig.store->insertDataPoint(QStringLiteral("f"), sample(1));
        QVERIFY(rig.store->flush());
        QVERIFY(rig.store->isCheckpointing());
        QTRY_VERIFY(!rig.store->isCheckpointing());

        const QString copy = rig.env.configDir() + QStringLiteral("/copy.db");
        QVERIFY(QFile::copy(DatabaseService::databasePath(), copy));
        RawStore raw(copy);
        QCOMPARE(raw.count(QStringLiteral("flight_data_points")), 2);
    }

    // Statistics updates of one record that wait together become one write of the last
    // values; every caller still hears the outcome.
    void queuedStatisticsKeepTheLast()
    {
        StoreRig rig;
        rig.create(QStringLiteral("f"));
        Outcome a, b;
        rig.store->updateFlightMetadata(QStringLiteral("f"), kStart.addSecs(1), 1, 10, 20, 30, a.done());
        rig.store->updateFlightMetadata(QStringLiteral("f"), kStart.addSecs(2), 2, 11, 21, 31, b.done());
        QCOMPARE(rig.store->pendingWrites(), 1);
        QVERIFY(rig.store->flush());
        QCOMPARE(a.calls, 1);
        QCOMPARE(b.calls, 1);
        QVERIFY(*a.result && *b.result);
        const FlightRecord record = *rig.store->getFlightRecord(QStringLiteral("f")).value();
        QCOMPARE(record.durationSeconds, 2);
        QCOMPARE(record.maxAltitude, 11.0);
        QCOMPARE(record.totalDistance, 31.0);
    }

    // A write that cannot be carried out fails alone; the rest of its batch is stored.
    void aFailedWriteFailsAlone()
    {
        StoreRig rig;
        rig.create(QStringLiteral("f"));
        Outcome good, orphan, missing;
        rig.store->insertDataPoint(QStringLiteral("f"), sample(0), good.done());
        rig.store->insertDataPoint(QStringLiteral("no such record"), sample(1), orphan.done());
        rig.store->updateFlightMetadata(QStringLiteral("no such record"), kStart, 1, 1, 1, 1, missing.done());
        QVERIFY(rig.store->flush());
        QVERIFY(*good.result);
        QVERIFY(!*orphan.result);
        QVERIFY2(orphan.result->error().contains(QStringLiteral("FOREIGN KEY")), qPrintable(orphan.result->error()));
        QVERIFY(!*missing.result);
        QCOMPARE(missing.result->code(), QStringLiteral("not_found"));
        QCOMPARE(rig.store->getFlightRecord(QStringLiteral("f")).value()->points.size(), 1);
    }

    // What stands in the way of opening, where no store can be made: every operation fails
    // with the cause, queued writes at once, the operator is told, and the file found
    // there is left exactly as it was. (A file that is no database is moved aside and
    // replaced: see aDamagedStoreIsMovedAsideAndReplaced.)
    void unopenableStoreFailsEveryOperation_data()
    {
        QTest::addColumn<QByteArray>("contents"); // of the database file; empty: the folder is a file
        QTest::addColumn<QString>("cause");
        QTest::newRow("data folder is a file") << QByteArray() << QStringLiteral("cannot create the data folder");
    }
    void unopenableStoreFailsEveryOperation()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, cause);
        StoreRig rig;
        const QString path = DatabaseService::databasePath();
        const QString blocked = contents.isEmpty() ? QFileInfo(path).absolutePath() : path;
        QVERIFY(QDir().mkpath(QFileInfo(blocked).absolutePath()));
        {
            QFile file(blocked);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }

        const auto check = [&](const Result<void> &result) {
            QVERIFY(!result);
            QVERIFY2(result.error().contains(cause), qPrintable(result.error()));
        };
        rig.store->onInit();
        QVERIFY(!rig.store->isInitialized());
        check(rig.store->ensureInitialized());
        check(rig.store->createFlightRecord(QStringLiteral("f"), kStart));
        Outcome queued;
        rig.store->insertDataPoint(QStringLiteral("f"), sample(0), queued.done());
        QCOMPARE(queued.calls, 1);
        check(*queued.result);
        rig.store->updateFlightMetadata(QStringLiteral("f"), kStart, 0, 0, 0, 0, queued.done());
        check(*queued.result);
        QCOMPARE(rig.store->pendingWrites(), 0);
        auto all = rig.store->getAllFlightRecords();
        QVERIFY(!all);
        QVERIFY(!rig.store->getFlightRecord(QStringLiteral("f")));
        check(rig.store->deleteFlightRecord(QStringLiteral("f")));
        QVERIFY(!rig.store->isInitialized());
        QVERIFY2(rig.store->storeFailure().contains(cause), qPrintable(rig.store->storeFailure()));

        QFile file(blocked);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), contents);
    }

    // A store that cannot be used is moved aside with its bytes as they were, and a new
    // one takes its place at once: recording goes on, and the operator is told why.
    // (Recovering the records of the one kept aside is described in the README.)
    void aDamagedStoreIsMovedAsideAndReplaced_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("cause"); // a part of what the operator is told
        QTest::newRow("truncated") << "truncated" << "";
        QTest::newRow("header overwritten") << "header" << "not a database";
        QTest::newRow("random bytes mid-file") << "middle" << "";
        QTest::newRow("a folder in its place") << "folder" << "folder";
        QTest::newRow("read-only file") << "read-only file" << "read-only";
    }
    void aDamagedStoreIsMovedAsideAndReplaced()
    {
        QFETCH(QString, damage);
        QFETCH(QString, cause);
        const FileModesBind modes;
        QVERIFY(modes.holds());
        StoreRig rig;
        const QString path = DatabaseService::databasePath();
        rig.create(QStringLiteral("kept"));
        for (int i = 0; i < 3000; ++i)
            rig.store->insertDataPoint(QStringLiteral("kept"), sample(i));
        QVERIFY(rig.store->flush());
        rig.store.reset(); // closed: the log is copied into the file and removed
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));

        if (damage == QLatin1String("folder")) {
            QVERIFY(QFile::remove(path));
            QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 size = file.size();
            QVERIFY(size > 64 * 1024);
            if (damage == QLatin1String("truncated"))
                QVERIFY(file.resize(size / 3));
            else if (damage == QLatin1String("header"))
                file.write(QByteArray(100, '\xA5'));
            else if (damage == QLatin1String("middle")) {
                QVERIFY(file.seek(size / 2));
                QByteArray noise(16 * 1024, '\0');
                quint32 state = 12345;
                for (char &byte : noise)
                    byte = char((state = state * 1103515245u + 12345u) >> 24);
                file.write(noise);
            }
            file.close();
            if (damage == QLatin1String("read-only file"))
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        const QByteArray damaged = QFileInfo(path).isFile() ? [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }() : QByteArray();

        rig.store = StoreRig::make();
        QSignalSpy replaced(rig.store.get(), &DatabaseService::storeReplaced);
        QVERIFY(rig.store->init());
        QCOMPARE(replaced.count(), 1);
        QVERIFY(!rig.store->storeFailure().isEmpty());
        QVERIFY2(rig.store->storeFailure().contains(cause), qPrintable(rig.store->storeFailure()));
        // Recording goes on in the new store.
        rig.create(QStringLiteral("next"));
        rig.store->insertDataPoint(QStringLiteral("next"), sample(0));
        QVERIFY(rig.store->flush());
        const auto records = rig.store->getAllFlightRecords();
        QVERIFY(records);
        QCOMPARE(records.value().size(), 1);
        QCOMPARE(records.value().constFirst().id, QStringLiteral("next"));

        // The damaged one is kept beside it, as it was.
        const QFileInfoList aside = QFileInfo(path).dir().entryInfoList(
            {QFileInfo(path).fileName() + QStringLiteral(".damaged-*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(aside.size(), 1);
        if (damage == QLatin1String("folder")) {
            QVERIFY(aside.constFirst().isDir());
        } else {
            QFile kept(aside.constFirst().filePath());
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), damaged);
        }
        // Told once: the operator's dismissal clears it, and a sound store says nothing more.
        rig.store->dismissStoreFailure();
        rig.store = StoreRig::make();
        QVERIFY(rig.store->init());
        QVERIFY(rig.store->storeFailure().isEmpty());
        QCOMPARE(rig.store->getAllFlightRecords().value().size(), 1);
    }

    // A folder where a store cannot be made nor moved says so with its reason, and opens
    // once the folder takes writes again.
    void aReadOnlyFolderIsToldAndRetried()
    {
        const FileModesBind modes;
        QVERIFY(modes.holds());
        StoreRig rig;
        const QString folder = QFileInfo(DatabaseService::databasePath()).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QVERIFY(!rig.store->init());
        QVERIFY(!rig.store->storeFailure().isEmpty());
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(rig.store->createFlightRecord(QStringLiteral("f"), kStart));
    }

    // A full disk fails the writes that reach it, and tells the operator once however
    // many fail; the store stays where it is, whole, and writing resumes with the first
    // write that succeeds, into the same record.
    void aFullDiskIsToldOnceAndWritingResumes()
    {
        StoreRig rig;
        const QString path = DatabaseService::databasePath();
        rig.create(QStringLiteral("f"));
        for (int i = 0; i < 200; ++i)
            rig.store->insertDataPoint(QStringLiteral("f"), sample(i));
        QVERIFY(rig.store->flush());
        QSignalSpy told(rig.store.get(), &DatabaseService::storeFailureChanged);
        std::vector<Outcome> lost(3);
        {
            const FileSizeLimit full(1);
            QVERIFY(full.isSet());
            for (std::size_t i = 0; i < lost.size(); ++i) {
                // Refused at the queue, or by the transaction (the store may not reopen meanwhile).
                rig.store->insertDataPoint(QStringLiteral("f"), sample(300 + int(i)), lost[i].done());
                (void)rig.store->flush();
                QVERIFY(lost[i].result && !*lost[i].result);
                if (i == 0) { // told, read and closed by the operator: not told again while it lasts
                    QVERIFY(!rig.store->storeFailure().isEmpty());
                    rig.store->dismissStoreFailure();
                }
            }
        }
        QCOMPARE(told.count(), 2);
        QVERIFY(rig.store->storeFailure().isEmpty());
        QVERIFY(QFileInfo(path).isFile());
        QVERIFY(QFileInfo(path).dir().entryList({QFileInfo(path).fileName() + QStringLiteral(".damaged-*")},
                                                QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

        Outcome resumed;
        rig.store->insertDataPoint(QStringLiteral("f"), sample(400), resumed.done());
        QVERIFY(rig.store->flush());
        QVERIFY(*resumed.result);
        const FlightRecord record = *rig.store->getFlightRecord(QStringLiteral("f")).value();
        QCOMPARE(record.points.size(), 201);
        QCOMPARE(record.points.last().timestamp, sample(400).timestamp);
    }

    // Once the cause is gone, the next operation opens the store, with no restart.
    void openingIsRetriedByTheNextOperation()
    {
        StoreRig rig;
        const QString folder = QFileInfo(DatabaseService::databasePath()).absolutePath();
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QVERIFY(!rig.store->init());
        QVERIFY(QFile::remove(folder));
        QVERIFY(rig.store->createFlightRecord(QStringLiteral("f"), kStart));
        QVERIFY(rig.store->isInitialized());
    }

    // The flights that closed before their first second go with their samples, in one
    // statement; the others stay.
    void deleteFlightRecordsWithoutDuration()
    {
        StoreRig rig;
        rig.create(QStringLiteral("empty with a sample"));
        rig.store->insertDataPoint(QStringLiteral("empty with a sample"), sample(0));
        rig.create(QStringLiteral("empty"), kStart.addSecs(60));
        rig.create(QStringLiteral("flown"), kStart.addSecs(120));
        rig.store->insertDataPoint(QStringLiteral("flown"), sample(1));
        rig.store->updateFlightMetadata(QStringLiteral("flown"), kStart.addSecs(125), 5, 10, 20, 30);
        const Result<int> deleted = rig.store->deleteFlightRecordsWithoutDuration();
        QVERIFY(deleted);
        QCOMPARE(deleted.value(), 2);
        const auto left = rig.store->getAllFlightRecords();
        QCOMPARE(left.value().size(), 1);
        QCOMPARE(left.value().constFirst().id, QStringLiteral("flown"));
        RawStore raw(DatabaseService::databasePath());
        QCOMPARE(raw.count(QStringLiteral("flight_data_points")), 1);
        QCOMPARE(rig.store->deleteFlightRecordsWithoutDuration().value(), 0);
    }

    // The record list reads its pages through an index by start time: a store of this
    // schema made without it gets it at its next opening, and keeps its records.
    void olderStoreGetsTheStartTimeIndex()
    {
        StoreRig rig;
        rig.create(QStringLiteral("f"));
        rig.store.reset();
        const QString index = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'flight_records_by_start'");
        {
            RawStore raw(DatabaseService::databasePath());
            QVERIFY(raw.exec(QStringLiteral("DROP INDEX flight_records_by_start")));
            QCOMPARE(raw.value(index).toInt(), 0);
        }
        rig.store = StoreRig::make();
        QCOMPARE(rig.store->getAllFlightRecords(0, 20).value().size(), 1);
        RawStore raw(DatabaseService::databasePath());
        QCOMPARE(raw.value(index).toInt(), 1);
    }

    // A store written by a newer version is not read and not changed.
    void newerSchemaIsLeftAlone()
    {
        StoreRig rig;
        QVERIFY(rig.store->init());
        rig.create(QStringLiteral("f"));
        rig.store.reset();
        const int newer = DatabaseService::kSchemaVersion + 1;
        {
            RawStore raw(DatabaseService::databasePath());
            QVERIFY(raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(newer)));
        }
        rig.store = StoreRig::make();
        auto all = rig.store->getAllFlightRecords();
        QVERIFY(!all);
        QVERIFY2(all.error().contains(QStringLiteral("schema %1").arg(newer)), qPrintable(all.error()));
        RawStore raw(DatabaseService::databasePath());
        QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), newer);
        QCOMPARE(raw.count(QStringLiteral("flight_records")), 1);
    }
};

NIMBREL_TEST_CLASS(TestDatabaseService)
#include "tst_database_service.moc"
