#include "database_service.h"

#include "worker.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

using nimbrel::Error;
using nimbrel::Result;

namespace {

const QString kDriver = QStringLiteral("QSQLITE");
const QString kFileName = QStringLiteral("flight_records.db");

// Times are stored as milliseconds since the epoch, so a change of time zone or of
// daylight saving time moves no record.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS flight_records ("
    " id TEXT PRIMARY KEY NOT NULL,"
    " start_time INTEGER NOT NULL,"
    " end_time INTEGER NOT NULL,"
    " duration_seconds INTEGER NOT NULL DEFAULT 0,"
    " max_altitude REAL DEFAULT 0,"
    " max_speed REAL DEFAULT 0,"
    " total_distance REAL DEFAULT 0)",
    // seq keeps the order in which the samples were taken.
    "CREATE TABLE IF NOT EXISTS flight_data_points ("
    " seq INTEGER PRIMARY KEY,"
    " record_id TEXT NOT NULL REFERENCES flight_records(id) ON DELETE CASCADE,"
    " timestamp INTEGER NOT NULL,"
    " latitude REAL NOT NULL,"
    " longitude REAL NOT NULL,"
    " satellite_count INTEGER NOT NULL,"
    " absolute_altitude REAL, relative_altitude REAL, ground_speed REAL, air_speed REAL,"
    " heading REAL, pitch REAL, roll REAL, yaw REAL,"
    " battery_voltage REAL, current REAL, battery_level REAL,"
    " flight_mode TEXT, armed INTEGER NOT NULL, rssi REAL, link_quality REAL,"
    " vertical_speed REAL, distance REAL)",
    "CREATE INDEX IF NOT EXISTS flight_data_points_by_record ON flight_data_points(record_id, seq)",
};

// Schema 1 kept the battery level, RSSI and link quality as integers that could not be
// empty, so a value not known had to be stored as a number. Its samples move to the table
// of schema 2 (kSchema[1], then its index) unchanged.
const char *const kUpgradeFrom1[] = {
    "ALTER TABLE flight_data_points RENAME TO flight_data_points_1",
    kSchema[1],
    "INSERT INTO flight_data_points SELECT * FROM flight_data_points_1",
    "DROP TABLE flight_data_points_1",
    kSchema[2],
};

// The sample's columns; bindSample and readSample follow this order.
const QString kSampleColumns = QStringLiteral(
    "timestamp, latitude, longitude, satellite_count, absolute_altitude, relative_altitude, ground_speed,"
    " air_speed, heading, pitch, roll, yaw, battery_voltage, current, battery_level, flight_mode, armed, rssi,"
    " link_quality, vertical_speed, distance");
constexpr int kSampleColumnCount = 21;

const QString kRecordColumns =
    QStringLiteral("id, start_time, end_time, duration_seconds, max_altitude, max_speed, total_distance");

// SQLite's own verdict on a file that is not a sound database (SQLITE_CORRUPT,
// SQLITE_NOTADB) is kept as "damaged": only such a store is moved aside. A full disk or an
// I/O error leaves the store as it is, to be tried again.
Error sqlError(const QSqlError &error)
{
    const int primary = error.nativeErrorCode().toInt() & 0xFF;
    const bool damaged = primary == 11 || primary == 26;
    return Error{error.text(), damaged ? QStringLiteral("damaged") : QStringLiteral("sql")};
}

Error errorOf(const Result<void> &result)
{
    return Error{result.error(), result.code()};
}

// SQLite keeps a NaN as NULL; it comes back as NaN.
double realOf(const QVariant &value)
{
    return value.isNull() ? std::numeric_limits<double>::quiet_NaN() : value.toDouble();
}

QDateTime timeOf(const QVariant &value)
{
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong());
}

// Local times of many samples: the system's zone is asked once per quarter of an hour
// (every zone's offset changes on quarter-hour instants) rather than once per sample.
class SampleTimes
{
public:
    QDateTime of(const QVariant &value)
    {
        const qint64 msecs = value.toLongLong();
        const qint64 quarter = msecs / kQuarterMs;
        if (quarter != m_quarter) {
            m_quarter = quarter;
            m_offset = QDateTime::fromMSecsSinceEpoch(msecs).offsetFromUtc();
        }
        return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, m_offset);
    }

private:
    static constexpr qint64 kQuarterMs = 15 * 60 * 1000;
    qint64 m_quarter = std::numeric_limits<qint64>::min();
    int m_offset = 0;
};

// A reading as stored: a value not known (NaN), or no reading at all (an infinity), is
// stored empty rather than as a number.
QVariant storedReal(double value)
{
    return std::isfinite(value) ? QVariant(value) : QVariant(QMetaType::fromType<double>());
}

// Binds the record id, then the sample's columns.
void bindSample(QSqlQuery &query, const QString &id, const FlightDataPoint &point)
{
    int i = 0;
    query.bindValue(i++, id);
    query.bindValue(i++, point.timestamp.toMSecsSinceEpoch());
    query.bindValue(i++, point.position.latitude());
    query.bindValue(i++, point.position.longitude());
    query.bindValue(i++, point.satelliteCount);
    for (double real : {point.absoluteAltitude, point.relativeAltitude, point.groundSpeed, point.airSpeed,
                        point.heading, point.pitch, point.roll, point.yaw, point.batteryVoltage, point.current,
                        point.batteryLevel})
        query.bindValue(i++, storedReal(real));
    query.bindValue(i++, point.flightMode);
    query.bindValue(i++, point.armed);
    for (double real : {point.rssi, point.linkQuality, point.verticalSpeed, point.distance})
        query.bindValue(i++, storedReal(real));
}

FlightDataPoint readSample(const QSqlQuery &query, SampleTimes &times)
{
    int i = 0;
    FlightDataPoint point;
    point.timestamp = times.of(query.value(i++));
    const double latitude = query.value(i++).toDouble();
    point.position = QGeoCoordinate(latitude, query.value(i++).toDouble());
    point.satelliteCount = query.value(i++).toInt();
    point.absoluteAltitude = realOf(query.value(i++));
    point.relativeAltitude = realOf(query.value(i++));
    point.groundSpeed = realOf(query.value(i++));
    point.airSpeed = realOf(query.value(i++));
    point.heading = realOf(query.value(i++));
    point.pitch = realOf(query.value(i++));
    point.roll = realOf(query.value(i++));
    point.yaw = realOf(query.value(i++));
    point.batteryVoltage = realOf(query.value(i++));
    point.current = realOf(query.value(i++));
    point.batteryLevel = realOf(query.value(i++));
    point.flightMode = query.value(i++).toString();
    point.armed = query.value(i++).toBool();
    point.rssi = realOf(query.value(i++));
    point.linkQuality = realOf(query.value(i++));
    point.verticalSpeed = realOf(query.value(i++));
    point.distance = realOf(query.value(i++));
    return point;
}

FlightRecord readRecord(const QSqlQuery &query)
{
    FlightRecord record;
    record.id = query.value(0).toString();
    record.startTime = timeOf(query.value(1));
    record.endTime = timeOf(query.value(2));
    record.durationSeconds = query.value(3).toInt();
    record.maxAltitude = realOf(query.value(4));
    record.maxSpeed = realOf(query.value(5));
    record.totalDistance = realOf(query.value(6));
    return record;
}

QString nextConnectionName()
{
    static int count = 0;
    return QStringLiteral("nimbrel.flight_records.%1").arg(++count);
}

Result<void> exec(QSqlQuery &query)
{
    if (!query.exec())
        return sqlError(query.lastError());
    return nimbrel::success();
}

Result<void> exec(QSqlDatabase &database, const QString &statement)
{
    QSqlQuery query(database);
    if (!query.exec(statement))
        return sqlError(query.lastError());
    return nimbrel::success();
}

// Runs `work` on a connection of the calling thread's own to the store at `path` (a
// worker's, beside the GUI thread's writer), closed again afterwards.
template <typename Work>
auto onOwnConnection(const QString &path, const char *purpose, Work work)
{
    const QString name = QStringLiteral("nimbrel.flight_records.%1.%2")
                             .arg(QLatin1String(purpose))
                             .arg(quintptr(QThread::currentThreadId()));
    std::optional<decltype(work(std::declval<QSqlDatabase &>()))> result;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(kDriver, name);
        database.setDatabaseName(path);
        if (database.open())
            result.emplace(work(database));
        else
            result.emplace(sqlError(database.lastError()));
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return std::move(*result);
}

// Copies what the log holds into the database file; a writer on another connection goes
// on meanwhile.
Result<void> checkpoint(const QString &path)
{
    return onOwnConnection(path, "checkpoint", [](QSqlDatabase &database) {
        return exec(database, QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    });
}

DatabaseService::RecordResult readFlightRecord(QSqlDatabase &database, const QString &id)
{
    QSqlQuery head(database);
    head.prepare(QStringLiteral("SELECT %1 FROM flight_records WHERE id = ?").arg(kRecordColumns));
    head.bindValue(0, id);
    if (auto result = exec(head); !result)
        return errorOf(result);
    if (!head.next())
        return std::optional<FlightRecord>();
    FlightRecord record = readRecord(head);
    head.finish();

    QSqlQuery samples(database);
    samples.setForwardOnly(true);
    samples.prepare(QStringLiteral("SELECT %1 FROM flight_data_points WHERE record_id = ? ORDER BY seq")
                        .arg(kSampleColumns));
    samples.bindValue(0, id);
    if (auto result = exec(samples); !result)
        return errorOf(result);
    SampleTimes times;
    while (samples.next())
        record.points.append(readSample(samples, times));
    return std::optional<FlightRecord>(std::move(record));
}

// Creates the schema in an empty store, or brings a store of schema 1 up to date.
Result<void> createSchema(QSqlDatabase &database, int from)
{
    if (!database.transaction())
        return sqlError(database.lastError());
    const std::span<const char *const> statements =
        from == 1 ? std::span<const char *const>(kUpgradeFrom1) : std::span<const char *const>(kSchema);
    for (const char *statement : statements)
        if (auto result = exec(database, QString::fromLatin1(statement)); !result) {
            database.rollback();
            return result;
        }
    if (auto result = exec(database, QStringLiteral("PRAGMA user_version = %1").arg(DatabaseService::kSchemaVersion));
        !result) {
        database.rollback();
        return result;
    }
    if (!database.commit())
        return sqlError(database.lastError());
    return nimbrel::success();
}

// A queued write and how it ended; told once the transaction has ended.
struct Outcome
{
    DatabaseService::Done done;
    Result<void> result;
};

} // namespace

DatabaseService::DatabaseService(QObject *parent) : QObject(parent), m_connectionName(nextConnectionName())
{
    m_flushTimer.setSingleShot(true);
    connect(&m_flushTimer, &QTimer::timeout, this, [this] { writeQueued(); });
}

DatabaseService::~DatabaseService()
{
    writeQueued();
    _close();
}

QString DatabaseService::databasePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + kFileName;
}

void DatabaseService::onInit()
{
    (void)init();
}

Result<void> DatabaseService::init()
{
    if (isInitialized())
        return nimbrel::success();
    if (!QSqlDatabase::isDriverAvailable(kDriver))
        return Error{QStringLiteral("no SQLite driver for the flight record store")};
    const QString path = databasePath();
    if (path.isEmpty())
        return Error{QStringLiteral("no data folder for the flight record store")};
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        const Error error{QStringLiteral("cannot create the data folder %1").arg(folder)};
        _tellFailure(error.message);
        return error;
    }
    Result<void> opened = _openChecked(path);
    bool replaced = false;
    // What is in the store's place cannot be used: kept aside, and a new store started.
    // A newer version's store is sound, and stays for that version; one that a full disk
    // or an I/O error keeps from opening stays too.
    const bool unusable = opened.code() == QLatin1String("damaged") || opened.code() == QLatin1String("read_only");
    if (!opened && unusable && QFileInfo::exists(path)) {
        const QString reason = opened.error();
        opened = _moveAside(path, reason);
        if (opened)
            opened = _openChecked(path);
        replaced = bool(opened);
        // A new store is news even while a failure is being told.
        if (replaced) {
            m_failureTold = true;
            setStoreFailure(reason);
        }
    }
    if (!opened) {
        _tellFailure(opened.error());
        return opened;
    }
    m_path = path;
    setIsInitialized(true);
    if (replaced)
        emit storeReplaced();
    return nimbrel::success();
}

Result<void> DatabaseService::_openChecked(const QString &path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return Error{QStringLiteral("a folder is in the place of %1").arg(path), QStringLiteral("damaged")};
    // SQLite would open a read-only file read-only, and every write would fail. Opened to
    // see: the system's access check answers for the real user, not for this process.
    if (QFile probe(path); file.exists() && !probe.open(QIODevice::ReadWrite))
        return Error{QStringLiteral("the store %1 is read-only").arg(path), QStringLiteral("read_only")};
    Result<void> opened = _open(path);
    if (opened) {
        QSqlQuery check(_database());
        if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next())
            opened = sqlError(check.lastError());
        else if (const QString verdict = check.value(0).toString(); verdict != QLatin1String("ok"))
            opened = Error{QStringLiteral("the store is damaged: ") + verdict, QStringLiteral("damaged")};
    }
    if (!opened)
        _close();
    return opened;
}

Result<void> DatabaseService::_moveAside(const QString &path, const QString &reason)
{
    const QString aside =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The log files first: a store renamed without its log would lose its last writes.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QString()}) {
        if (!QFileInfo::exists(path + suffix))
            continue;
        if (!QDir().rename(path + suffix, aside + suffix))
            return Error{QStringLiteral("%1, and it cannot be moved aside").arg(reason), QStringLiteral("move_failed")};
    }
    qWarning().noquote() << QStringLiteral("Flight record store %1 moved to %2: %3").arg(path, aside, reason);
    return nimbrel::success();
}

void DatabaseService::_tellFailure(const QString &reason)
{
    if (m_failureTold)
        return;
    m_failureTold = true;
    setStoreFailure(reason);
    qWarning().noquote() << QStringLiteral("Flight records could not be written: ") + reason;
}

void DatabaseService::_onWriteFailure(const Result<void> &failure)
{
    if (m_failureTold)
        return;
    _tellFailure(failure.error());
    // Reopened and checked: a damaged store is replaced now, a full disk is tried again
    // at the next write.
    _close();
    (void)init();
}

Result<void> DatabaseService::ensureInitialized()
{
    return isInitialized() ? nimbrel::success() : init();
}

QSqlDatabase DatabaseService::_database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

Result<void> DatabaseService::_open(const QString &path)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(kDriver, m_connectionName);
    database.setDatabaseName(path);
    if (!database.open())
        return sqlError(database.lastError());
    // A file that is not a database, or one of a newer schema, is left as it is.
    QSqlQuery version(database);
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next())
        return sqlError(version.lastError());
    const int schema = version.value(0).toInt();
    version.finish();
    if (schema > kSchemaVersion)
        return Error{QStringLiteral("the flight record store %1 has schema %2, newer than this version reads (%3)")
                         .arg(path)
                         .arg(schema)
                         .arg(kSchemaVersion),
                     QStringLiteral("newer_schema")};
    for (const char *pragma : {"PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"})
        if (auto result = exec(database, QString::fromLatin1(pragma)); !result)
            return result;
    if (schema < kSchemaVersion)
        if (auto created = createSchema(database, schema); !created)
            return created;
    // The record list reads its pages by start time; a store made before this index gets it here.
    return exec(database,
                QStringLiteral("CREATE INDEX IF NOT EXISTS flight_records_by_start ON flight_records(start_time)"));
}

void DatabaseService::_close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    _database().close();
    QSqlDatabase::removeDatabase(m_connectionName);
    setIsInitialized(false);
}

Result<void> DatabaseService::createFlightRecord(const QString &id, const QDateTime &startTime)
{
    writeQueued();
    if (auto opened = ensureInitialized(); !opened)
        return opened;
    const auto insert = [this, &id, &startTime] {
        QSqlQuery query(_database());
        query.prepare(QStringLiteral("INSERT INTO flight_records (id, start_time, end_time) VALUES (?, ?, ?)"));
        query.bindValue(0, id);
        query.bindValue(1, startTime.toMSecsSinceEpoch());
        query.bindValue(2, startTime.toMSecsSinceEpoch());
        Result<void> created = exec(query);
        // 19: a constraint (an id used twice), not the store.
        const bool storeFailed = !created && query.lastError().nativeErrorCode() != QLatin1String("19");
        return std::pair(std::move(created), storeFailed);
    };
    auto [created, storeFailed] = insert();
    if (storeFailed) {
        _onWriteFailure(created);
        // A damaged store was replaced: the record is made in the new one.
        if (isInitialized())
            created = insert().first;
    }
    if (created)
        m_failureTold = false;
    return created;
}

void DatabaseService::updateFlightMetadata(const QString &id, const QDateTime &endTime, int durationSeconds,
                                           double maxAltitude, double maxSpeed, double totalDistance, Done done)
{
    if (auto opened = ensureInitialized(); !opened) {
        if (done)
            done(opened);
        return;
    }
    auto queued = std::find_if(m_pendingStatistics.begin(), m_pendingStatistics.end(),
                               [&id](const PendingStatistics &pending) { return pending.id == id; });
    if (queued == m_pendingStatistics.end())
        queued = m_pendingStatistics.insert(queued, PendingStatistics{.id = id});
    queued->endTime = endTime;
    queued->durationSeconds = durationSeconds;
    queued->maxAltitude = maxAltitude;
    queued->maxSpeed = maxSpeed;
    queued->totalDistance = totalDistance;
    queued->dones.push_back(std::move(done));
    _scheduleFlush();
}

void DatabaseService::insertDataPoint(const QString &id, const FlightDataPoint &point, Done done)
{
    if (auto opened = ensureInitialized(); !opened) {
        if (done)
            done(opened);
        return;
    }
    m_pendingSamples.push_back({id, point, std::move(done)});
    if (int(m_pendingSamples.size()) >= m_timings.batchSize)
        writeQueued();
    else
        _scheduleFlush();
}

int DatabaseService::pendingWrites() const
{
    return int(m_pendingSamples.size() + m_pendingStatistics.size());
}

void DatabaseService::_scheduleFlush()
{
    if (!m_flushTimer.isActive())
        m_flushTimer.start(m_timings.flushInterval);
}

void DatabaseService::writeQueued()
{
    (void)flush();
}

Result<void> DatabaseService::flush()
{
    m_flushTimer.stop();
    if (m_pendingSamples.empty() && m_pendingStatistics.empty())
        return nimbrel::success();
    const std::vector<PendingSample> samples = std::exchange(m_pendingSamples, {});
    const std::vector<PendingStatistics> statistics = std::exchange(m_pendingStatistics, {});
    // One outcome per queued write: the samples, then every caller of each statistics write.
    std::vector<Outcome> outcomes;
    outcomes.reserve(samples.size() + statistics.size());
    for (const PendingSample &sample : samples)
        outcomes.push_back({sample.done, nimbrel::success()});
    for (const PendingStatistics &pending : statistics)
        for (const Done &done : pending.dones)
            outcomes.push_back({done, nimbrel::success()});

    const Result<void> result = [&]() -> Result<void> {
        if (auto opened = ensureInitialized(); !opened)
            return opened;
        QSqlDatabase database = _database();
        if (!database.transaction())
            return sqlError(database.lastError());
        auto outcome = outcomes.begin();
        QSqlQuery insert(database);
        insert.prepare(QStringLiteral("INSERT INTO flight_data_points (record_id, %1) VALUES (?%2)")
                           .arg(kSampleColumns, QStringLiteral(", ?").repeated(kSampleColumnCount)));
        for (const PendingSample &sample : samples) {
            bindSample(insert, sample.id, sample.point);
            (outcome++)->result = exec(insert);
        }
        QSqlQuery update(database);
        update.prepare(QStringLiteral("UPDATE flight_records SET end_time = ?, duration_seconds = ?,"
                                      " max_altitude = ?, max_speed = ?, total_distance = ? WHERE id = ?"));
        for (const PendingStatistics &pending : statistics) {
            update.bindValue(0, pending.endTime.toMSecsSinceEpoch());
            update.bindValue(1, pending.durationSeconds);
            update.bindValue(2, pending.maxAltitude);
            update.bindValue(3, pending.maxSpeed);
            update.bindValue(4, pending.totalDistance);
            update.bindValue(5, pending.id);
            Result<void> updated = exec(update);
            if (updated && update.numRowsAffected() == 0)
                updated = Error{QStringLiteral("no flight record %1").arg(pending.id), QStringLiteral("not_found")};
            for (std::size_t i = 0; i < pending.dones.size(); ++i)
                (outcome++)->result = updated;
        }
        insert.finish();
        update.finish();
        if (!database.commit()) {
            const Error error = sqlError(database.lastError());
            database.rollback();
            return error;
        }
        return nimbrel::success();
    }();

    if (result && ++m_transactionsSinceCheckpoint >= m_timings.checkpointEvery)
        _checkpointInBackground();
    if (result)
        m_failureTold = false;
    else if (isInitialized())
        _onWriteFailure(result);
    for (Outcome &outcome : outcomes) {
        if (!result)
            outcome.result = result; // nothing of the queue reached the disk
        if (outcome.done)
            outcome.done(outcome.result);
    }
    return result;
}

// SQLite would otherwise copy the log on the GUI thread, in the commit that fills it:
// milliseconds to tens of milliseconds of disk syncs, every few minutes of flight.
void DatabaseService::_checkpointInBackground()
{
    if (m_checkpointing)
        return;
    m_checkpointing = true;
    m_transactionsSinceCheckpoint = 0;
    nimbrel::runInWorker(this, [path = m_path] { return checkpoint(path); },
                         [this](const Result<void> &) { m_checkpointing = false; });
}

Result<QList<FlightRecord>> DatabaseService::getAllFlightRecords(int offset, int limit)
{
    writeQueued();
    if (auto opened = ensureInitialized(); !opened)
        return errorOf(opened);
    QSqlQuery query(_database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM flight_records ORDER BY start_time DESC, rowid DESC LIMIT ? OFFSET ?")
                      .arg(kRecordColumns));
    query.bindValue(0, limit < 0 ? -1 : limit);
    query.bindValue(1, std::max(offset, 0));
    if (auto result = exec(query); !result)
        return errorOf(result);
    QList<FlightRecord> records;
    while (query.next())
        records.append(readRecord(query));
    return records;
}

DatabaseService::RecordResult DatabaseService::getFlightRecord(const QString &id)
{
    writeQueued();
    if (auto opened = ensureInitialized(); !opened)
        return errorOf(opened);
    QSqlDatabase database = _database();
    return readFlightRecord(database, id);
}

void DatabaseService::getFlightRecordInBackground(const QString &id, QObject *context,
                                                  std::function<void(RecordResult)> done)
{
    writeQueued();
    if (auto opened = ensureInitialized(); !opened) {
        QMetaObject::invokeMethod(
            context, [done = std::move(done), error = errorOf(opened)] { done(error); }, Qt::QueuedConnection);
        return;
    }
    nimbrel::runInWorker(
        context,
        [path = m_path, id] {
            return onOwnConnection(path, "read", [&id](QSqlDatabase &database) { return readFlightRecord(database, id); });
        },
        [done = std::move(done)](RecordResult record) { done(std::move(record)); });
}

Result<int> DatabaseService::deleteFlightRecordsWithoutDuration()
{
    writeQueued();
    if (auto opened = ensureInitialized(); !opened)
        return errorOf(opened);
    QSqlQuery query(_database());
    if (!query.exec(QStringLiteral("DELETE FROM flight_records WHERE duration_seconds = 0")))
        return sqlError(query.lastError());
    return query.numRowsAffected();
}

Result<void> DatabaseService::deleteFlightRecord(const QString &id)
{
    writeQueued();
    if (auto opened = ensureInitialized(); !opened)
        return opened;
    QSqlQuery query(_database());
    query.prepare(QStringLiteral("DELETE FROM flight_records WHERE id = ?"));
    query.bindValue(0, id);
    return exec(query);
}
