#pragma once

#include "flight_data_point.h"
#include "flight_record.h"
#include "observable.h"
#include "result.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QSqlDatabase;

// The flight record store: an SQLite file "flight_records.db" in the application's data
// folder. Every operation opens the database first when it is not open yet; the opening
// checks the store (PRAGMA quick_check). A store that SQLite finds damaged or no
// database, a read-only file, or a folder in its place, is moved aside
// ("flight_records.db.damaged-<time>", kept for recovery with the sqlite3 tool) and a new
// one is started, so that recording goes on. A store that a full disk or an I/O error keeps
// from opening stays where it is; that failure, or one of the moving (a read-only folder),
// is the operation's error and the next operation tries again. The first failed write
// checks the store the same way; writing resumes with the first write that succeeds. Samples and statistics are queued and written together in one
// transaction, at the latest after Timings::flushInterval; every other operation writes
// the queue first, so the store carries out the operations in the order they came. The
// written-ahead log is copied into the file (with its disk syncs) on a worker thread of
// its own connection. GUI thread only.
class DatabaseService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered by the home page's binding")

    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, isInitialized, setIsInitialized, false)
    // Why the store last could not be opened or written ("database or disk is full"), ""
    // when nothing failed since the operator was last told; the home page says it.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, QString, storeFailure, setStoreFailure)

public:
    // Completes a queued write once it is on disk (or has failed); exactly once.
    using Done = std::function<void(const nimbrel::Result<void> &)>;

    struct Timings
    {
        std::chrono::milliseconds flushInterval{1000}; // the longest a queued write waits
        int batchSize = 100;                          // queued samples that are written at once
        int checkpointEvery = 50;                     // transactions between two log copies
    };

    static constexpr int kSchemaVersion = 2;

    explicit DatabaseService(QObject *parent = nullptr);
    // Writes what is queued and closes the database.
    ~DatabaseService() override;

    void setTimings(const Timings &timings) { m_timings = timings; }

    // The database file in the application's data folder (resolved on every call, so it
    // follows XDG_DATA_HOME).
    static QString databasePath();

    // The operator has read storeFailure: it is cleared until the next failure.
    Q_INVOKABLE void dismissStoreFailure() { setStoreFailure(QString()); }

    // Registry step: the first opening; its failure is left to the next operation.
    void onInit();
    nimbrel::Result<void> init();
    nimbrel::Result<void> ensureInitialized();

    // An empty record: no samples, statistics 0, starting and ending at `startTime`.
    nimbrel::Result<void> createFlightRecord(const QString &id, const QDateTime &startTime);
    // Queued: replaces the record's statistics; of several queued for one record, the last stays.
    void updateFlightMetadata(const QString &id, const QDateTime &endTime, int durationSeconds, double maxAltitude,
                              double maxSpeed, double totalDistance, Done done = {});
    // Queued: appends the sample to the record, every field kept.
    void insertDataPoint(const QString &id, const FlightDataPoint &point, Done done = {});
    // Writes the queue now, in one transaction; each queued write learns its own outcome.
    // The error is the one that stopped the whole queue (no store, no transaction).
    nimbrel::Result<void> flush();
    // flush() for a caller that owns none of the queued writes (a read, a timer, a close):
    // their outcomes reach their own callers, so nothing is left for it to handle.
    void writeQueued();
    int pendingWrites() const;
    // A copy of the log into the file runs on its worker.
    bool isCheckpointing() const { return m_checkpointing; }

    // Newest first (by start time), without samples: `limit` records from `offset`, or
    // all of them for a negative limit.
    nimbrel::Result<QList<FlightRecord>> getAllFlightRecords(int offset = 0, int limit = -1);
    using RecordResult = nimbrel::Result<std::optional<FlightRecord>>;
    // The record with all its samples in the order they were taken; none when no record
    // has this id.
    RecordResult getFlightRecord(const QString &id);
    // The same, read on a worker thread through a connection of its own (the queue is
    // written first, so the read sees it); `done` runs on `context`'s thread, always
    // later, and not at all when `context` is gone by then.
    void getFlightRecordInBackground(const QString &id, QObject *context, std::function<void(RecordResult)> done);
    // Removes the record and its samples; removing an absent record succeeds.
    nimbrel::Result<void> deleteFlightRecord(const QString &id);
    // Removes every record of no duration (closed before its first second of samples) with
    // its samples, in one statement; the number removed.
    nimbrel::Result<int> deleteFlightRecordsWithoutDuration();

signals:
    // A new, empty store took the place of one that could not be used: records open at
    // the time must be made again in it.
    void storeReplaced();

private:
    struct PendingSample
    {
        QString id;
        FlightDataPoint point;
        Done done;
    };
    struct PendingStatistics
    {
        QString id{};
        QDateTime endTime{};
        int durationSeconds = 0;
        double maxAltitude = 0;
        double maxSpeed = 0;
        double totalDistance = 0;
        std::vector<Done> dones{};
    };

    QSqlDatabase _database() const;
    nimbrel::Result<void> _open(const QString &path);
    // _open and the store's check; closed again on failure.
    nimbrel::Result<void> _openChecked(const QString &path);
    // Renames the store (and its log files) to "<path>.damaged-<time>".
    nimbrel::Result<void> _moveAside(const QString &path, const QString &reason);
    // Sets storeFailure, once from a success to the next: a store that keeps failing is
    // told once, not at every sample.
    void _tellFailure(const QString &reason);
    // A write failed: the first failure after a success is told and checks the store.
    void _onWriteFailure(const nimbrel::Result<void> &failure);
    void _close();
    void _scheduleFlush();
    void _checkpointInBackground();

    Timings m_timings;
    const QString m_connectionName;
    QString m_path;
    bool m_checkpointing = false;
    bool m_failureTold = false; // since the last write that succeeded
    int m_transactionsSinceCheckpoint = 0;
    std::vector<PendingSample> m_pendingSamples;
    std::vector<PendingStatistics> m_pendingStatistics;
    QTimer m_flushTimer;
};
