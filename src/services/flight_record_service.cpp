/*
 * Records flights and serves the stored record list. onInit ties the link's connection state to
 * startRecording and stopRecording, each position change to _onTelemetryDataUpdate, and a replaced
 * store to re-creating the open record. Each accepted position becomes a sample: it updates the
 * running statistics in m_currentFlight, and both the statistics and the sample are queued in the
 * DatabaseService, whose failures are only printed. stopRecording queues the final statistics, has
 * the queue written and puts the summary into records. loadFlightRecordsPage and loadNextPage
 * share m_currentPage and m_hasMore to page through the store.
 */
#include "flight_record_service.h"

#include "connection_state.h"
#include "console.h"
#include "database_service.h"
#include "geodesy.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

#include <QGuiApplication>
#include <QUuid>
#include <algorithm>
#include <cmath>

using nimbrel::Result;

namespace {

// A position on the globe, away from the (0, 0) of no fix, seen by 4 satellites or more.
bool isSampled(const QGeoCoordinate &position, int satelliteCount)
{
    const double latitude = position.latitude();
    const double longitude = position.longitude();
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return false;
    if (latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180)
        return false;
    // Exactly (0, 0) counts as no fix, so a real position where both zero lines cross is dropped
    // too.
    if (latitude == 0 && longitude == 0)
        return false;
    // Example: a valid position seen by 3 satellites gives no sample, and neither the statistics
    // nor the end time move.
    return satelliteCount >= 4;
}

// The timestamp comes from the service's clock, not from the telemetry; every other field is
// copied as it stands.
FlightDataPoint sampleOf(const TelemetryData &data, const QDateTime &timestamp)
{
    FlightDataPoint point;
    point.timestamp = timestamp;
    point.position = data.position();
    point.satelliteCount = data.satelliteCount();
    point.absoluteAltitude = data.absoluteAltitude();
    point.relativeAltitude = data.relativeAltitude();
    point.groundSpeed = data.groundSpeed();
    point.airSpeed = data.airSpeed();
    point.heading = data.heading();
    point.pitch = data.pitch();
    point.roll = data.roll();
    point.yaw = data.yaw();
    point.batteryVoltage = data.batteryVoltage();
    point.current = data.current();
    point.batteryLevel = data.batteryLevel();
    point.flightMode = data.flightMode();
    point.armed = data.armed();
    point.rssi = data.rssi();
    point.linkQuality = data.linkQuality();
    point.verticalSpeed = data.verticalSpeed();
    point.distance = data.distance();
    return point;
}

// The outcome of a store write nobody waits for: a failure is printed and dropped.
DatabaseService::Done printFailure(const QString &description)
{
    // The description is captured by value because the callback runs later, when the store writes
    // its queue; a success prints nothing.
    return [description](const Result<void> &result) {
        if (!result)
            nimbrel::print(description + result.error());
    };
}

} // namespace

// The default clock gives local time; setClock replaces it.
FlightRecordService::FlightRecordService(Services services, QObject *parent)
    : QObject(parent), m_link(services.link), m_telemetryService(services.telemetry),
      m_databaseService(services.store), m_clock([] { return QDateTime::currentDateTime(); })
{
}

void FlightRecordService::onInit()
{
    // The cast fails under a plain QCoreApplication; lifecycle states are then not followed, but
    // the quit connection below still is.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { didChangeAppLifecycleState(nimbrel::lifecycleStateOf(state)); });
    // Quitting while connected closes the record as a link drop would.
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &FlightRecordService::stopRecording);
    _setupTelemetryListeners();
    // Runs after the listeners are connected; it deletes the zero-duration records first, then
    // reloads page 0, so the list never shows them.
    _deleteZeroDurationRecords();
}

void FlightRecordService::onClose()
{
    if (auto *app = QCoreApplication::instance())
        disconnect(app, nullptr, this, nullptr);
    stopRecording();
}

void FlightRecordService::didChangeAppLifecycleState(nimbrel::AppLifecycleState state)
{
    using nimbrel::AppLifecycleState;
    // Only these three states write the queue; any other state leaves it to the store's own flush
    // timer.
    if (state == AppLifecycleState::paused || state == AppLifecycleState::hidden
        || state == AppLifecycleState::detached)
        m_databaseService->writeQueued();
}

void FlightRecordService::_setupTelemetryListeners()
{
    // A repeated connected or disconnected state is harmless, because startRecording and
    // stopRecording return at once when there is nothing to do.
    connect(m_link, &ConnectionState::isConnectedChanged, this, [this] {
        if (m_link->isConnected())
            startRecording();
        else
            stopRecording();
    });
    connect(m_telemetryService->telemetryData(), &TelemetryData::positionChanged, this,
            &FlightRecordService::_onTelemetryDataUpdate);
    // The flight goes on in the store that replaced a damaged one, from its next sample.
    connect(m_databaseService, &DatabaseService::storeReplaced, this, [this] {
        if (!isRecording() || !m_currentFlight)
            return;
        // The record is made again with the same id and start time, so the statistics queued with
        // the next sample land on it; the earlier samples stay in the store that was moved aside.
        // A failure is only printed, and recording goes on.
        if (auto created = m_databaseService->createFlightRecord(m_currentFlight->id, m_currentFlight->startTime);
            !created)
            nimbrel::print(QStringLiteral("Flight record could not be made in the new store: ") + created.error());
    });
}

void FlightRecordService::_setCurrentFlight(std::optional<ActiveFlightMeta> meta)
{
    // Emits even when the flight does not change, for example when an empty value replaces an
    // empty one.
    m_currentFlight = std::move(meta);
    emit currentFlightChanged();
}

void FlightRecordService::startRecording()
{
    if (isRecording())
        return;
    const QDateTime now = m_clock();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The flight is set before the store call, so on failure currentFlightChanged fires twice:
    // once with the flight, once cleared.
    _setCurrentFlight(ActiveFlightMeta::startingAt(id, now));
    if (auto created = m_databaseService->createFlightRecord(id, now); !created) {
        nimbrel::print(QStringLiteral("创建飞行记录失败: ") + created.error());
        _setCurrentFlight(std::nullopt);
        return;
    }
    // isRecording turns true only once the record exists; until then _onTelemetryDataUpdate drops
    // every position.
    setIsRecording(true);
}

void FlightRecordService::_onTelemetryDataUpdate()
{
    if (!isRecording() || !m_currentFlight)
        return;
    const QDateTime now = m_clock();
    const TelemetryData &data = *m_telemetryService->telemetryData();
    if (!isSampled(data.position(), data.satelliteCount()))
        return;
    const FlightDataPoint point = sampleOf(data, now);
    _updateStatistics(point);
    _saveDataPoint(point);
}

void FlightRecordService::_updateStatistics(const FlightDataPoint &point)
{
    ActiveFlightMeta &meta = *m_currentFlight;
    if (point.groundSpeed > meta.maxSpeed)
        meta.maxSpeed = point.groundSpeed;
    // The height above home: what the operator flies by and what the record list shows.
    if (point.relativeAltitude > meta.maxAltitude)
        meta.maxAltitude = point.relativeAltitude;
    // Exact segments: whole metres per segment would lose every step under half a metre
    // at high sample rates.
    if (meta.lastPoint) {
        // The first sample has no previous point, so the distance starts at 0; a non-finite
        // segment is skipped, not added.
        const double metres = nimbrel::geo::distanceMetres(meta.lastPoint->position, point.position);
        if (std::isfinite(metres))
            meta.totalDistance += metres;
    }
    meta.endTime = point.timestamp;
    // A clock set back during the flight gives no negative duration.
    meta.durationSeconds = int(std::max<qint64>(0, meta.startTime.msecsTo(meta.endTime) / 1000));
    meta.lastPoint = point;
    emit currentFlightChanged();
    // The statistics are queued again at every sample; the store keeps only the last queued set
    // per record.
    _updateFlightMetadata(meta);
}

void FlightRecordService::_updateFlightMetadata(const ActiveFlightMeta &meta)
{
    m_databaseService->updateFlightMetadata(meta.id, meta.endTime, meta.durationSeconds, meta.maxAltitude,
                                            meta.maxSpeed, meta.totalDistance,
                                            printFailure(QStringLiteral("更新飞行记录元数据失败: ")));
}

void FlightRecordService::_saveDataPoint(const FlightDataPoint &point)
{
    m_databaseService->insertDataPoint(m_currentFlight->id, point, printFailure(QStringLiteral("保存数据点失败: ")));
}

void FlightRecordService::stopRecording()
{
    if (!isRecording() || !m_currentFlight)
        return;
    // A copy, because _setCurrentFlight at the end clears the optional it is read from.
    const ActiveFlightMeta meta = *m_currentFlight;
    _updateFlightMetadata(meta);
    // The final statistics and the queued samples reach the disk with the close.
    m_databaseService->writeQueued();

    const FlightRecordSummary summary = meta.summary();
    FlightRecordSummaryList &list = m_records.edit();
    // The record already sits in the list when page 0 was reloaded during the flight, since it is
    // stored at the start; that entry, with its opening statistics, is replaced in place.
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&summary](const FlightRecordSummary &entry) { return entry.id == summary.id; });
    if (same != list.end())
        *same = summary;
    else
        list.prepend(summary);
    emit recordsChanged();

    setIsRecording(false);
    _setCurrentFlight(std::nullopt);
}

Result<void> FlightRecordService::loadFlightRecordsPage(int page)
{
    if (page < 0)
        return nimbrel::Error{QStringLiteral("no page %1").arg(page)};
    // The page after the last one loaded starts where the list ends when records were
    // deleted since, and leaves out what the list already holds when records were added:
    // nothing is missed and nothing listed twice.
    const int end = (page + 1) * kPageSize;
    int start = page * kPageSize;
    // Only the next page in sequence is shifted; a page asked for out of order uses plain offsets.
    if (page > 0 && page == m_currentPage + 1)
        start = std::min(start, int(records().size()));
    // Reset before the fetch, so a failed page 0 still leaves m_currentPage at 0.
    if (page == 0)
        m_currentPage = 0;
    // One more than the page asks for tells whether another page follows.
    auto fetched = m_databaseService->getAllFlightRecords(start, end - start + 1);
    if (!fetched) {
        // A failed later page keeps the list and m_currentPage, so loadNextPage asks for the same
        // page again.
        if (page == 0)
            setRecords({});
        return nimbrel::Error{fetched.error(), fetched.code()};
    }
    const QList<FlightRecord> &found = fetched.value();
    if (found.isEmpty()) {
        // m_currentPage stays at the last page that found records.
        m_hasMore = false;
        if (page == 0)
            setRecords({});
        return nimbrel::success();
    }
    // Example: 21 rows asked for and 21 found gives count 20 and hasMore true; 15 found gives
    // count 15 and hasMore false.
    const qsizetype count = std::min<qsizetype>(found.size(), end - start);
    if (page == 0) {
        FlightRecordSummaryList summaries;
        summaries.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            summaries.append(found.at(i).summary());
        setRecords(summaries);
    } else {
        FlightRecordSummaryList &list = m_records.edit();
        const qsizetype before = list.size();
        // A record added since the last load pushes older ones down by one, so the first row
        // fetched can already be listed; it is matched by id and skipped.
        for (qsizetype i = 0; i < count; ++i) {
            const QString &id = found.at(i).id;
            if (std::none_of(list.cbegin(), list.cend(), [&id](const FlightRecordSummary &entry) { return entry.id == id; }))
                list.append(found.at(i).summary());
        }
        // recordsChanged is emitted only when something was appended.
        if (list.size() != before)
            emit recordsChanged();
    }
    m_currentPage = page;
    m_hasMore = found.size() > count;
    return nimbrel::success();
}

Result<void> FlightRecordService::loadNextPage()
{
    // m_hasMore starts true, so a call before any load asks for page 1.
    if (!m_hasMore)
        return nimbrel::success();
    return loadFlightRecordsPage(m_currentPage + 1);
}

Result<void> FlightRecordService::reloadRecords()
{
    return loadFlightRecordsPage(0);
}

std::optional<FlightRecord> FlightRecordService::loadFullRecord(const QString &id)
{
    // A synchronous read on the GUI thread; the store writes its queue first, so the samples taken
    // so far are included.
    auto loaded = m_databaseService->getFlightRecord(id);
    if (!loaded) {
        nimbrel::print(QStringLiteral("加载飞行记录失败: ") + loaded.error());
        return std::nullopt;
    }
    return loaded.value();
}

void FlightRecordService::loadFullRecord(const QString &id, QObject *context,
                                         std::function<void(std::optional<FlightRecord>)> done)
{
    // done may never run if context is gone by then; a store error is printed and reaches done as
    // no record.
    m_databaseService->getFlightRecordInBackground(
        id, context, [done = std::move(done)](DatabaseService::RecordResult loaded) {
            if (!loaded) {
                nimbrel::print(QStringLiteral("加载飞行记录失败: ") + loaded.error());
                done(std::nullopt);
                return;
            }
            done(std::move(loaded.value()));
        });
}

Result<void> FlightRecordService::deleteFlightRecord(const QString &id)
{
    // Checked before the store is touched, so nothing is removed.
    if (m_currentFlight && m_currentFlight->id == id)
        return nimbrel::Error{QStringLiteral("the flight is still being recorded"), QStringLiteral("recording")};
    if (auto deleted = m_databaseService->deleteFlightRecord(id); !deleted)
        return deleted;
    FlightRecordSummaryList &list = m_records.edit();
    // removeIf returns how many entries matched; a record that was never loaded into the list
    // emits nothing.
    if (list.removeIf([&id](const FlightRecordSummary &entry) { return entry.id == id; }) > 0)
        emit recordsChanged();
    return nimbrel::success();
}

void FlightRecordService::_deleteZeroDurationRecords()
{
    // Combines both steps into one Result to print; the reload runs only after a successful
    // delete, and the error's code is kept when Result<int> becomes Result<void>.
    const Result<void> result = [this]() -> Result<void> {
        if (auto deleted = m_databaseService->deleteFlightRecordsWithoutDuration(); !deleted)
            return nimbrel::Error{deleted.error(), deleted.code()};
        return reloadRecords();
    }();
    if (!result)
        nimbrel::print(QStringLiteral("删除0秒记录失败: ") + result.error());
}
