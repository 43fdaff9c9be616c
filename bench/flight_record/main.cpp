// Flies one hour at 10 Hz (36 000 position reports) with the recorder registered as the
// home page registers it, on a store in a temporary folder. The store's one-second flush
// timer is stood in for by a flush every ten reports, so the figures do not wait on the
// wall clock; between two flushes the event loop runs until a log copy on the worker has
// ended, as it would within the second. Prints the GUI-thread cost of a report with and without the batch write it
// may carry, the close, the file size and the cost of loading the hour back. For contrast,
// six minutes with every write in its own transaction.

#include "connection_service.h"
#include "connection_state.h"
#include "database_service.h"
#include "flight_record_service.h"
#include "frame_timing.h"
#include "registry.h"
#include "storage_util.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int kRateHz = 10;
constexpr int kFlushEvery = kRateHz; // reports per flush: the one-second timer

struct FlushFigures
{
    double reportMeanUs = 0; // a report whose samples wait in the queue
    double flushMeanMs = 0;
    double flushMaxMs = 0;
    double flushMaxCpuMs = 0; // the GUI thread's own time in the longest flush
    double totalMs = 0;    // GUI-thread time of the reports and flushes
    int checkpoints = 0;   // log copies run on the worker
    double checkpointMeanMs = 0;
};

double ms(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// CPU time of the calling thread: on a busy machine the wall clock of one flush also
// counts the time other processes took.

// `reports` position reports around a 600 m circle; a flush every `flushEvery` reports
// (0: the store flushes every write itself).
FlushFigures fly(int reports, int flushEvery, QDateTime &clock)
{
    auto *link = nimbrel::Registry::find<ConnectionState>();
    auto *data = nimbrel::Registry::find<TelemetryService>()->telemetryData();
    auto *database = nimbrel::Registry::find<DatabaseService>();
    link->setIsConnected(true);
    data->updateSatelliteCount(14);
    std::vector<qint64> plain, flushes;
    plain.reserve(std::size_t(reports));
    FlushFigures figures;
    qint64 waited = 0; // for the worker, off the GUI thread
    QElapsedTimer total, one;
    total.start();
    for (int i = 0; i < reports; ++i) {
        clock = clock.addMSecs(1000 / kRateHz);
        const double t = double(i) / kRateHz;
        const double bearing = t * 0.03;
        one.start();
        data->updateAltitude(588 + 10 * std::sin(t / 60), 120 + 10 * std::sin(t / 60));
        data->updateSpeed(65 + std::sin(t), 68 + std::cos(t));
        data->updateAttitude(0.05 * std::cos(t), 0.3, bearing);
        data->updatePosition(QGeoCoordinate(47.3977418 + 0.0054 * std::cos(bearing),
                                            8.5455939 + 0.008 * std::sin(bearing)));
        plain.push_back(one.nsecsElapsed());
        if (flushEvery > 0 && (i + 1) % flushEvery == 0) {
            one.start();
            const double cpu = threadCpuMs();
            (void)database->flush();
            flushes.push_back(one.nsecsElapsed());
            figures.flushMaxCpuMs = std::max(figures.flushMaxCpuMs, threadCpuMs() - cpu);
            // A second passes before the next flush: a log copy that began has ended by then.
            QCoreApplication::processEvents();
            if (database->isCheckpointing()) {
                ++figures.checkpoints;
                one.start();
                while (database->isCheckpointing())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
                waited += one.nsecsElapsed();
            }
        }
    }
    figures.totalMs = ms(total.nsecsElapsed() - waited);
    if (figures.checkpoints > 0)
        figures.checkpointMeanMs = ms(waited) / figures.checkpoints;
    double sum = 0;
    for (qint64 n : plain)
        sum += double(n);
    figures.reportMeanUs = sum / double(plain.size()) / 1e3;
    if (!flushes.empty()) {
        sum = 0;
        for (qint64 n : flushes)
            sum += double(n);
        figures.flushMeanMs = ms(qint64(sum / double(flushes.size())));
        figures.flushMaxMs = ms(*std::max_element(flushes.begin(), flushes.end()));
    }
    return figures;
}

void registerServices(QDateTime &clock, DatabaseService::Timings timings)
{
    using nimbrel::Registry;
    auto *link = Registry::put(new ConnectionState, {.permanent = true});
    auto *store = Registry::put(new DatabaseService, {.permanent = true});
    store->setTimings(timings);
    auto *telemetry = Registry::put(new TelemetryService, {.permanent = true});
    Registry::put(new ConnectionService(link, telemetry), {.permanent = true});
    Registry::put(new FlightRecordService({link, telemetry, store}), {.permanent = true})->setClock([&clock] {
        return clock;
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    (void)StorageUtil::init();
    QDateTime clock(QDate(2024, 5, 1), QTime(10, 0));

    // The timer never fires here: the loop flushes in its place, and no batch fills.
    registerServices(clock, {.flushInterval = 1h, .batchSize = 1 << 30});
    auto *link = nimbrel::Registry::find<ConnectionState>();
    auto *recorder = nimbrel::Registry::find<FlightRecordService>();
    constexpr int kHour = 3600 * kRateHz;
    const FlushFigures hour = fly(kHour, kFlushEvery, clock);
    const QString id = recorder->currentFlight()->id;
    QElapsedTimer timer;
    timer.start();
    link->setIsConnected(false);
    const double closeMs = ms(timer.nsecsElapsed());

    const QString path = DatabaseService::databasePath();
    const qint64 bytes = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
    timer.start();
    const std::optional<FlightRecord> record = recorder->loadFullRecord(id);
    const double loadMs = ms(timer.nsecsElapsed());
    timer.start();
    (void)recorder->reloadRecords();
    const double pageMs = ms(timer.nsecsElapsed());

    std::printf("flight_record: one hour at %d Hz, %d position reports, a flush every %d\n", kRateHz, kHour,
                kFlushEvery);
    std::printf("  report without a flush: %.1f us mean (record update, statistics, queueing)\n",
                hour.reportMeanUs);
    std::printf("  flush of one second (%d samples + statistics): %.3f ms mean, %.3f ms max wall clock,"
                " at most %.3f ms of the GUI thread's CPU\n",
                kFlushEvery, hour.flushMeanMs, hour.flushMaxMs, hour.flushMaxCpuMs);
    std::printf("  the hour in all: %.0f ms of GUI thread (%.2f %% of the hour)\n", hour.totalMs,
                hour.totalMs / 36000.0);
    std::printf("  log copies on the worker: %d, %.1f ms each (wall clock, off the GUI thread)\n",
                hour.checkpoints, hour.checkpointMeanMs);
    std::printf("  close with final statistics: %.3f ms\n", closeMs);
    std::printf("  store file after the hour: %.1f MB (%lld samples stored)\n", double(bytes) / 1e6,
                static_cast<long long>(record ? record->points.size() : 0));
    std::printf("  loading the hour for playback: %.0f ms; first page of the list: %.3f ms\n", loadMs, pageMs);

    // Every sample and every statistics update in a transaction of its own.
    nimbrel::Registry::reset();
    registerServices(clock, {.flushInterval = 1h, .batchSize = 1});
    constexpr int kSixMinutes = 360 * kRateHz;
    auto *database = nimbrel::Registry::find<DatabaseService>();
    QElapsedTimer unbatched;
    unbatched.start();
    int reports = 0;
    QObject::connect(nimbrel::Registry::find<TelemetryService>()->telemetryData(), &TelemetryData::positionChanged,
                     database, [database, &reports] {
                         ++reports;
                         (void)database->flush(); // the statistics write too
                     });
    const FlushFigures single = fly(kSixMinutes, 0, clock);
    std::printf("  unbatched, for contrast: %.1f us per report (%d reports)\n",
                single.totalMs * 1e3 / reports, reports);
    nimbrel::Registry::reset();
    return 0;
}
