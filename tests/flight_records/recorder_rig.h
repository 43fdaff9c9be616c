#pragma once

#include "connection_service.h"
#include "connection_state.h"
#include "database_service.h"
#include "flight_record_service.h"
#include "registry.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <chrono>

using namespace std::chrono_literals;

// The recorder as the home page registers it, on a store in a temporary data folder, with
// a clock the test moves. The store writes its queue only when asked (or read).
struct RecorderRig
{
    TestEnvironment env;
    QDateTime now{QDate(2024, 5, 1), QTime(10, 0)};
    ConnectionState *link = nullptr;
    TelemetryService *telemetry = nullptr;
    DatabaseService *database = nullptr;
    FlightRecordService *recorder = nullptr;

    enum class Start { now, later };

    explicit RecorderRig(Start when = Start::now)
    {
        env.openStore();
        if (when == Start::now)
            start();
    }

    // Registers the services in the home page's order; the recorder's init step runs.
    void start(DatabaseService::Timings timings = {.flushInterval = 1h, .batchSize = 1000})
    {
        using nimbrel::Registry;
        link = Registry::put(new ConnectionState, {.permanent = true});
        database = Registry::put(new DatabaseService, {.permanent = true});
        database->setTimings(timings);
        telemetry = Registry::put(new TelemetryService, {.permanent = true});
        Registry::put(new ConnectionService(link, telemetry), {.permanent = true});
        recorder = Registry::put(new FlightRecordService({link, telemetry, database}), {.permanent = true});
        recorder->setClock([this] { return now; });
    }
    // The process ends (the services close) and starts again on the same data folder.
    void restart()
    {
        nimbrel::Registry::reset();
        start();
    }

    // The application's data folder cannot be made: a file stands where it would be.
    void blockDataFolder()
    {
        QDir().mkpath(QFileInfo(env.dataHome()).absolutePath());
        QFile blocker(env.dataHome());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    void unblockDataFolder() { QVERIFY(QFile::remove(env.dataHome())); }

    TelemetryData *data() const { return telemetry->telemetryData(); }
    void advance(std::chrono::milliseconds step) { now = now.addMSecs(step.count()); }
    void setConnected(bool connected) { link->setIsConnected(connected); }

    // One position report with a good fix.
    void moveTo(double latitude, double longitude, int satellites = 10)
    {
        data()->updateSatelliteCount(satellites);
        data()->updatePosition(QGeoCoordinate(latitude, longitude));
    }
    // One recorded flight: link up, one sample per position, link down.
    QString recordFlight(const QList<QGeoCoordinate> &track, std::chrono::milliseconds step = 1s)
    {
        setConnected(true);
        const QString id = recorder->currentFlight() ? recorder->currentFlight()->id : QString();
        for (const QGeoCoordinate &position : track) {
            advance(step);
            moveTo(position.latitude(), position.longitude());
        }
        setConnected(false);
        return id;
    }

    // The stored record with its samples; fails the test when it is not there.
    FlightRecord stored(const QString &id) const
    {
        auto loaded = database->getFlightRecord(id);
        if (!loaded || !loaded.value()) {
            QTest::qFail("the record is not stored", __FILE__, __LINE__);
            return {};
        }
        return *loaded.value();
    }
};
