#include "file_size_limit.h"
#include "geodesy.h"
#include "message_log.h"
#include "raw_store.h"
#include "recorder_rig.h"
#include "test_suite.h"

#include <QSignalSpy>
#include <QUuid>
#include <limits>

namespace {

// A point `metres` north of `from` along its meridian, found by bisection on the
// geodesic the recorder measures with.
QGeoCoordinate northOf(const QGeoCoordinate &from, double metres)
{
    double low = 0, high = 0.01;
    for (int i = 0; i < 200; ++i) {
        const double mid = (low + high) / 2;
        const QGeoCoordinate at(from.latitude() + mid, from.longitude());
        (nimbrel::geo::distanceMetres(from, at) < metres ? low : high) = mid;
    }
    return {from.latitude() + low, from.longitude()};
}

const QGeoCoordinate kField{47.3977418, 8.5455939};

} // namespace

class TestFlightRecorder : public QObject
{
    Q_OBJECT

private slots:
    // Link up: a record with a fresh version 4 id, started at the clock's time, is in the
    // store. A second link-up while it is open opens nothing more.
    void linkUpOpensOneRecord()
    {
        RecorderRig rig;
        QSignalSpy flights(rig.recorder, &FlightRecordService::currentFlightChanged);
        rig.setConnected(true);
        QVERIFY(rig.recorder->isRecording());
        QVERIFY(rig.recorder->currentFlight());
        const ActiveFlightMeta meta = *rig.recorder->currentFlight();
        const QUuid uuid(meta.id);
        QCOMPARE(meta.id.size(), 36);
        QVERIFY(!uuid.isNull());
        QCOMPARE(uuid.version(), QUuid::Random);
        QCOMPARE(meta.startTime, rig.now);
        QCOMPARE(meta.endTime, rig.now);
        QVERIFY(!meta.lastPoint);
        QCOMPARE(flights.count(), 1);

        const FlightRecord stored = rig.stored(meta.id);
        QCOMPARE(stored.startTime, rig.now);
        QCOMPARE(stored.durationSeconds, 0);
        QVERIFY(stored.points.isEmpty());

        rig.recorder->startRecording();
        QCOMPARE(rig.recorder->currentFlight()->id, meta.id);
        QCOMPARE(rig.database->getAllFlightRecords().value().size(), 1);
    }

    // Which positions become samples.
    void samplesOnlyGoodPositions_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<int>("satellites");
        QTest::addColumn<bool>("sampled");
        QTest::newRow("no fix at (0, 0)") << 0.0 << 0.0 << 12 << false;
        QTest::newRow("on the equator") << 0.0 << 8.5 << 12 << true;
        QTest::newRow("on the meridian") << 47.5 << 0.0 << 12 << true;
        QTest::newRow("north pole, date line") << 90.0 << 180.0 << 12 << true;
        QTest::newRow("south pole, date line") << -90.0 << -180.0 << 12 << true;
        QTest::newRow("past the pole") << 90.000001 << 8.5 << 12 << false;
        QTest::newRow("past the date line") << 47.5 << -180.000001 << 12 << false;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 8.5 << 12 << false;
        QTest::newRow("3 satellites") << 47.5 << 8.5 << 3 << false;
        QTest::newRow("4 satellites") << 47.5 << 8.5 << 4 << true;
    }
    void samplesOnlyGoodPositions()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(int, satellites);
        QFETCH(bool, sampled);
        RecorderRig rig;
        rig.setConnected(true);
        const QString id = rig.recorder->currentFlight()->id;
        rig.moveTo(latitude, longitude, satellites);
        QCOMPARE(rig.stored(id).points.size(), sampled ? 1 : 0);
        QCOMPARE(rig.recorder->currentFlight()->lastPoint.has_value(), sampled);
    }

    // One sample per change of the position, carrying the record's values at that moment;
    // none before the link is up or after it dropped, and none for a repeated position.
    void oneSamplePerPositionChange()
    {
        RecorderRig rig;
        rig.moveTo(47.1, 8.1); // before the link
        rig.setConnected(true);
        const QString id = rig.recorder->currentFlight()->id;

        TelemetryData *data = rig.data();
        data->updateAltitude(588.5, 121.25);
        data->updateSpeed(72.5, 75.25);
        data->updateHeading(271.5);
        data->updateAttitude(-2.5, 15.25, -88.75);
        data->updateBattery(81, 16.45, 12.5);
        data->updateFlightMode(QStringLiteral("AUTO"));
        data->updateArmed(true);
        data->updateSignal(67, 98);
        data->updateVerticalSpeed(-0.75);
        const QGeoCoordinate home(47.19, 8.2);
        data->updateHome(home, 466);
        rig.advance(1500ms);
        rig.moveTo(47.2, 8.2, 14);
        rig.advance(100ms);
        rig.moveTo(47.2, 8.2, 14); // the same position: no change
        rig.advance(100ms);
        rig.moveTo(47.3, 8.3, 14);
        rig.setConnected(false);
        rig.moveTo(47.4, 8.4, 14); // after the drop

        const FlightRecord stored = rig.stored(id);
        QCOMPARE(stored.points.size(), 2);
        FlightDataPoint expected;
        expected.timestamp = stored.startTime.addMSecs(1500);
        expected.position = QGeoCoordinate(47.2, 8.2);
        expected.satelliteCount = 14;
        expected.absoluteAltitude = 588.5;
        expected.relativeAltitude = 121.25;
        expected.groundSpeed = 72.5;
        expected.airSpeed = 75.25;
        expected.heading = 271.5;
        expected.pitch = -2.5;
        expected.roll = 15.25;
        expected.yaw = -88.75;
        expected.batteryVoltage = 16.45;
        expected.current = 12.5;
        expected.batteryLevel = 81;
        expected.flightMode = QStringLiteral("AUTO");
        expected.armed = true;
        expected.rssi = 67;
        expected.linkQuality = 98;
        expected.verticalSpeed = -0.75;
        expected.distance = nimbrel::geo::distanceMetres(home, QGeoCoordinate(47.2, 8.2)); // from home
        QCOMPARE(stored.points.at(0), expected);
        QCOMPARE(stored.points.at(1).position, QGeoCoordinate(47.3, 8.3));
        QCOMPARE(stored.points.at(1).timestamp, stored.startTime.addMSecs(1700));
    }

    // The running statistics, sample by sample: the first sample adds no distance; the
    // distance is the exact geodesic sum (steps under half a metre count); the speed
    // maximum keeps ties; the altitude maximum follows the height above home; the
    // duration is whole seconds, truncated.
    void statisticsFollowTheSamples()
    {
        RecorderRig rig;
        rig.setConnected(true);
        QSignalSpy flights(rig.recorder, &FlightRecordService::currentFlightChanged);
        const auto meta = [&] { return *rig.recorder->currentFlight(); };
        TelemetryData *data = rig.data();

        data->updateGroundSpeed(50);
        data->updateAltitude(600, 100);
        rig.advance(1999ms);
        rig.moveTo(kField.latitude(), kField.longitude());
        QCOMPARE(meta().totalDistance, 0.0);
        QCOMPARE(meta().durationSeconds, 1);
        QCOMPARE(meta().maxSpeed, 50.0);
        QCOMPARE(meta().maxAltitude, 100.0);

        const QGeoCoordinate step1 = northOf(kField, 0.4);
        data->updateGroundSpeed(50); // a tie
        data->updateAltitude(900, 90); // higher above the sea, lower above home
        rig.advance(1ms);
        rig.moveTo(step1.latitude(), step1.longitude());
        QCOMPARE(meta().durationSeconds, 2);
        QCOMPARE(meta().maxAltitude, 100.0);
        QCOMPARE(meta().maxSpeed, 50.0);
        QVERIFY(qAbs(meta().totalDistance - 0.4) < 1e-6);

        const QGeoCoordinate step2 = northOf(step1, 250);
        data->updateGroundSpeed(50.5);
        data->updateAltitude(610, 140.5);
        rig.advance(60s);
        rig.moveTo(step2.latitude(), step2.longitude());
        QVERIFY(qAbs(meta().totalDistance - 250.4) < 1e-6);
        QCOMPARE(meta().maxSpeed, 50.5);
        QCOMPARE(meta().maxAltitude, 140.5);
        QCOMPARE(meta().durationSeconds, 62);
        QCOMPARE(meta().endTime, rig.now);
        QCOMPARE(meta().lastPoint->position, step2);
        QCOMPARE(flights.count(), 3);

        // The store holds the statistics of the last sample.
        const FlightRecord stored = rig.stored(meta().id);
        QCOMPARE(stored.durationSeconds, 62);
        QCOMPARE(stored.maxSpeed, 50.5);
        QCOMPARE(stored.maxAltitude, 140.5);
        QCOMPARE(stored.totalDistance, meta().totalDistance);
        QCOMPARE(stored.endTime, rig.now);
    }

    // Link down: the final statistics reach the disk, the summary goes to the top of the
    // list, and the recorder is idle again.
    void linkDropClosesTheRecord()
    {
        RecorderRig rig;
        const QString earlier = rig.recordFlight({kField, northOf(kField, 10), northOf(kField, 30)});
        QVERIFY(rig.recorder->reloadRecords());
        QCOMPARE(rig.recorder->records().size(), 1);

        rig.setConnected(true);
        const QString id = rig.recorder->currentFlight()->id;
        QSignalSpy listChanges(rig.recorder, &FlightRecordService::recordsChanged);
        rig.data()->updateGroundSpeed(90);
        rig.data()->updateAltitude(700, 150);
        rig.advance(3s);
        rig.moveTo(kField.latitude(), kField.longitude());
        rig.advance(4s);
        const QGeoCoordinate end = northOf(kField, 100);
        rig.moveTo(end.latitude(), end.longitude());
        const ActiveFlightMeta meta = *rig.recorder->currentFlight();
        rig.setConnected(false);

        QVERIFY(!rig.recorder->isRecording());
        QVERIFY(!rig.recorder->currentFlight());
        QCOMPARE(rig.database->pendingWrites(), 0);
        QCOMPARE(listChanges.count(), 1);
        const FlightRecordSummaryList records = rig.recorder->records();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0), meta.summary());
        QCOMPARE(records.at(0).durationSeconds, 7);
        QCOMPARE(records.at(1).id, earlier);

        RawStore raw(DatabaseService::databasePath());
        QCOMPARE(raw.value(QStringLiteral("SELECT duration_seconds FROM flight_records WHERE id = ?"), {id}).toInt(), 7);
        QCOMPARE(raw.value(QStringLiteral("SELECT max_speed FROM flight_records WHERE id = ?"), {id}).toDouble(), 90.0);
        QCOMPARE(raw.value(QStringLiteral("SELECT COUNT(*) FROM flight_data_points WHERE record_id = ?"), {id}).toInt(),
                 2);
    }

    // A record already listed (the list was loaded while it was open) is replaced in place.
    void closingReplacesTheListedEntry()
    {
        RecorderRig rig;
        const QString older = rig.recordFlight({kField, northOf(kField, 10)});
        rig.advance(1h);
        rig.setConnected(true);
        const QString open = rig.recorder->currentFlight()->id;
        QVERIFY(rig.recorder->reloadRecords());
        QCOMPARE(rig.recorder->records().at(0).id, open);
        QCOMPARE(rig.recorder->records().at(0).durationSeconds, 0);
        rig.advance(5s);
        rig.moveTo(kField.latitude(), kField.longitude());
        rig.setConnected(false);
        const FlightRecordSummaryList records = rig.recorder->records();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).id, open);
        QCOMPARE(records.at(0).durationSeconds, 5);
        QCOMPARE(records.at(1).id, older);
    }

    // Quitting the program while connected closes the record like a link drop.
    void quitClosesTheRecord()
    {
        RecorderRig rig;
        rig.setConnected(true);
        const QString id = rig.recorder->currentFlight()->id;
        rig.advance(2s);
        rig.moveTo(kField.latitude(), kField.longitude());
        QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");
        QVERIFY(!rig.recorder->isRecording());
        RawStore raw(DatabaseService::databasePath());
        QCOMPARE(raw.value(QStringLiteral("SELECT duration_seconds FROM flight_records WHERE id = ?"), {id}).toInt(), 2);
    }

    // A store that cannot be opened: every link-up prints its failure and records
    // nothing, samples are not attempted, and nothing breaks. Once the cause is gone the
    // next link-up records, with no restart.
    void unopenableStoreRecordsNothing()
    {
        RecorderRig rig(RecorderRig::Start::later);
        rig.blockDataFolder();
        MessageLog log("nimbrel.console");
        rig.start();
        QCOMPARE(log.startingWith(QStringLiteral("删除0秒记录失败: ")).size(), 1);

        for (int attempt = 0; attempt < 2; ++attempt) {
            rig.setConnected(true);
            QVERIFY(!rig.recorder->isRecording());
            QVERIFY(!rig.recorder->currentFlight());
            rig.advance(1s);
            rig.moveTo(47.5 + attempt, 8.5);
            rig.setConnected(false);
        }
        QCOMPARE(log.startingWith(QStringLiteral("创建飞行记录失败: ")).size(), 2);
        QVERIFY(log.startingWith(QStringLiteral("保存数据点失败: ")).isEmpty());
        QVERIFY(log.startingWith(QStringLiteral("停止录制时更新记录失败: ")).isEmpty());
        QVERIFY(rig.recorder->records().isEmpty());
        QVERIFY(!rig.recorder->reloadRecords());
        QVERIFY(!rig.recorder->loadFullRecord(QStringLiteral("any")));
        QCOMPARE(log.startingWith(QStringLiteral("加载飞行记录失败: ")).size(), 1);

        rig.unblockDataFolder();
        rig.setConnected(true);
        QVERIFY(rig.recorder->isRecording());
    }

    // The store fails in flight (a disk that fills, then has room again): the recording
    // goes on, the operator is told once however many writes fail, and the samples after
    // it join the same record, with the flight's whole statistics at its close.
    void aStoreFailingInFlightIsToldOnceAndRecordingResumes()
    {
        RecorderRig rig;
        rig.setConnected(true);
        const QString id = rig.recorder->currentFlight()->id;
        QList<QGeoCoordinate> track;
        for (int i = 0; i < 8; ++i)
            track << northOf(kField, 10.0 * i);
        const auto fly = [&rig](const QGeoCoordinate &at) {
            rig.advance(1s);
            rig.moveTo(at.latitude(), at.longitude());
        };
        for (int i = 0; i < 3; ++i)
            fly(track[i]);
        QVERIFY(rig.database->flush());
        QSignalSpy told(rig.database, &DatabaseService::storeFailureChanged);
        {
            const FileSizeLimit full(1);
            QVERIFY(full.isSet());
            for (int i = 3; i < 6; ++i) {
                fly(track[i]);
                (void)rig.database->flush();
                QVERIFY(rig.recorder->isRecording());
            }
        }
        QCOMPARE(told.count(), 1);
        QVERIFY(!rig.database->storeFailure().isEmpty());
        for (int i = 6; i < 8; ++i)
            fly(track[i]);
        QVERIFY(rig.database->flush());
        QCOMPARE(told.count(), 1);
        rig.setConnected(false);

        const FlightRecord stored = rig.stored(id);
        QList<QGeoCoordinate> kept;
        for (const FlightDataPoint &point : stored.points)
            kept << point.position;
        QCOMPARE(kept, (QList<QGeoCoordinate>{track[0], track[1], track[2], track[6], track[7]}));
        QCOMPARE(stored.durationSeconds, 8);
        QCOMPARE(rig.database->getAllFlightRecords().value().size(), 1);
    }

    // The next start deletes the records that never reached a whole second (a link that
    // came and went, a single early sample) and keeps the others with all their samples.
    void restartKeepsRecordsButDropsEmptyOnes()
    {
        RecorderRig rig;
        const QString flight = rig.recordFlight({kField, northOf(kField, 20), northOf(kField, 40)});
        rig.setConnected(true);
        const QString empty = rig.recorder->currentFlight()->id;
        rig.setConnected(false);
        const QString brief = rig.recordFlight({kField}, 500ms);
        const FlightRecord before = rig.stored(flight);
        QCOMPARE(rig.database->getAllFlightRecords().value().size(), 3);

        rig.restart();
        QCOMPARE(rig.recorder->records().size(), 1);
        QCOMPARE(rig.recorder->records().at(0), before.summary());
        QCOMPARE(rig.stored(flight), before);
        QCOMPARE(before.points.size(), 3);
        QVERIFY(!rig.database->getFlightRecord(empty).value());
        QVERIFY(!rig.database->getFlightRecord(brief).value());
    }

    // The application going to the background writes the queue: the system may end it
    // there.
    void backgroundWritesTheQueue()
    {
        RecorderRig rig;
        rig.setConnected(true);
        rig.advance(1s);
        rig.moveTo(kField.latitude(), kField.longitude());
        QVERIFY(rig.database->pendingWrites() > 0);
        rig.recorder->didChangeAppLifecycleState(nimbrel::AppLifecycleState::paused);
        QCOMPARE(rig.database->pendingWrites(), 0);
    }
};

NIMBREL_TEST_CLASS(TestFlightRecorder)
#include "tst_flight_recorder.moc"
