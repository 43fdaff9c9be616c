#pragma once

#include "active_flight_meta.h"
#include "app_lifecycle.h"
#include "flight_data_point.h"
#include "flight_record.h"
#include "flight_record_summary.h"
#include "observable.h"
#include "result.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class ConnectionState;
class DatabaseService;
class TelemetryService;

using FlightRecordSummaryList = QList<FlightRecordSummary>;

// Records one flight per connection of the link: a record is opened in the store when the
// link comes up, takes a sample at every change of the aircraft's position and is closed
// with its final statistics when the link drops. Also holds the stored records page by
// page for the record list, deletes records and loads one in full for playback.
// Registered for the whole process; GUI thread only.
class FlightRecordService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered by the home page's binding")

    // A record is open and samples are taken.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, isRecording, setIsRecording, false)
    // The stored records loaded so far, newest first.
    NIMBREL_OBSERVABLE_RO_P(Always, FlightRecordSummaryList, records, setRecords)

public:
    static constexpr int kPageSize = 20;
    using Clock = std::function<QDateTime()>;

    // What it records from and into; each outlives it.
    struct Services
    {
        ConnectionState *link = nullptr;
        TelemetryService *telemetry = nullptr;
        DatabaseService *store = nullptr;
    };

    explicit FlightRecordService(Services services, QObject *parent = nullptr);

    // The local time of the recording's start and of each sample (tests).
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Registry steps. Init: follows the link, the position and the application's
    // lifecycle, then removes the stored records of zero duration. Close: closes the
    // open record.
    void onInit();
    void onClose();
    // A paused or hidden application writes what the store still queues: the system may
    // end it there.
    void didChangeAppLifecycleState(nimbrel::AppLifecycleState state);

    // Opens a record; nothing while one is open.
    void startRecording();
    // Writes the final statistics, puts the record's summary at the top of `records` (or
    // in place of its entry) and closes it; nothing while none is open.
    void stopRecording();

    // The record being written, from the start of startRecording until it is closed or
    // its creation failed.
    const std::optional<ActiveFlightMeta> &currentFlight() const { return m_currentFlight; }
    int currentPage() const { return m_currentPage; }
    bool hasMore() const { return m_hasMore; }

    // Loads page `page` (0-based, kPageSize records) into `records`: page 0 replaces the
    // list, later pages append. Store errors pass to the caller.
    nimbrel::Result<void> loadFlightRecordsPage(int page);
    // The page after currentPage while hasMore; otherwise nothing.
    nimbrel::Result<void> loadNextPage();
    nimbrel::Result<void> reloadRecords();
    // The record with its samples; none when it is not stored or the store failed (printed).
    std::optional<FlightRecord> loadFullRecord(const QString &id);
    // The same, read off the GUI thread (an hour of samples takes a third of a second);
    // `done` runs on `context`'s thread, always later, unless `context` is gone by then.
    void loadFullRecord(const QString &id, QObject *context, std::function<void(std::optional<FlightRecord>)> done);
    // Removes the record from the store, then from `records`. Store errors pass to the
    // caller; the record being written is refused (code "recording"): its later samples
    // and its close would write to a record that is gone.
    nimbrel::Result<void> deleteFlightRecord(const QString &id);

signals:
    void currentFlightChanged();

private:
    void _setupTelemetryListeners();
    void _onTelemetryDataUpdate();
    void _updateStatistics(const FlightDataPoint &point);
    void _updateFlightMetadata(const ActiveFlightMeta &meta);
    void _saveDataPoint(const FlightDataPoint &point);
    void _deleteZeroDurationRecords();
    void _setCurrentFlight(std::optional<ActiveFlightMeta> meta);

    ConnectionState *const m_link;
    TelemetryService *const m_telemetryService;
    DatabaseService *const m_databaseService;
    Clock m_clock;
    std::optional<ActiveFlightMeta> m_currentFlight;
    int m_currentPage = 0;
    bool m_hasMore = true;
};
