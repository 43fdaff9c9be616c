#include "crsf_adapter.h"
#include "mavlink_adapter.h"
#include "telemetry_data.h"
#include "telemetry_fixtures.h"
#include "telemetry_service.h"
#include "test_environment.h"
#include "test_suite.h"

#include <QSignalSpy>

using namespace nimbrel::mavlink;
using namespace std::chrono_literals;
using fixtures::mavlink;

namespace {

QByteArray vfrHud(int16_t heading)
{
    return mavlink(VfrHud{.heading = heading});
}

QByteArray sysStatus()
{
    return mavlink(SysStatus{.voltage_battery = 12600, .current_battery = 500, .battery_remaining = 80});
}

QByteArray satellites(uint8_t count)
{
    return mavlink(GlobalPositionInt{.lat = 473977418, .lon = 85455939})
        + mavlink(GpsRawInt{.fix_type = 3, .satellites_visible = count});
}

// A service with a store; its detection ends by its timer only when a test waits for it.
struct ServiceRig
{
    TestEnvironment env;
    TelemetryService service;

    ServiceRig()
    {
        env.openStore();
        service.setTimings({.detection = 10min});
    }
    void feed(const QByteArray &chunk) { QVERIFY(service.handleRawData(chunk)); }
    QString stored() const { return env.storedEntries().value(QStringLiteral("telemetryProtocol")).toString(); }
};

} // namespace

class TestTelemetryService : public QObject
{
    Q_OBJECT

private slots:
    // SYS_STATUS first decoded from chunk k: chunks k+1 to k+5 count, MAVLink is chosen
    // while chunk k+5 is handled, and the selected adapter starts with chunk k+6.
    void mavlinkIsChosenOnTheFifthChunkAfterSysStatus()
    {
        ServiceRig rig;
        rig.service.startProtocolDetection();
        QVERIFY(rig.service.isDetecting());
        rig.feed(vfrHud(10));               // chunk 1
        rig.feed(vfrHud(11) + sysStatus()); // chunk k = 2
        for (int chunk = 3; chunk <= 6; ++chunk) {
            rig.feed(vfrHud(int16_t(chunk)));
            QVERIFY2(rig.service.isDetecting(), qPrintable(QString::number(chunk)));
        }
        rig.feed(vfrHud(100)); // chunk k + 5
        QVERIFY(!rig.service.isDetecting());
        QCOMPARE(rig.service.currentProtocol(), QStringLiteral("mavlink"));
        QVERIFY(qobject_cast<MavlinkAdapter *>(rig.service.selectedAdapter()));
        // Only the throw-away records saw the detection's chunks.
        QCOMPARE(rig.service.telemetryData()->heading(), 0.0);
        QCOMPARE(rig.service.telemetryData()->batteryVoltage(), 0.0);
        QCOMPARE(rig.stored(), QStringLiteral("mavlink"));

        rig.feed(vfrHud(200)); // chunk k + 6
        QCOMPARE(rig.service.telemetryData()->heading(), 200.0);
    }

    // The first battery frame decoded in chunk k counts at once: CRSF is chosen while
    // chunk k+4 is handled.
    void crsfIsChosenOnTheFourthChunkAfterTheBattery()
    {
        ServiceRig rig;
        rig.service.startProtocolDetection();
        const QByteArray battery = fixtures::crsfBattery(16.8, 4, 100, 77);
        rig.feed(fixtures::crsf(0x07, fixtures::be16(50))); // chunk 1
        rig.feed(battery.first(6));                          // chunk 2: the battery frame begins
        rig.feed(battery.sliced(6));                         // chunk k = 3: and is decoded
        for (int chunk = 4; chunk <= 6; ++chunk) {
            rig.feed(fixtures::crsf(0x07, fixtures::be16(chunk)));
            QVERIFY(rig.service.isDetecting());
        }
        rig.feed(fixtures::crsf(0x07, fixtures::be16(7))); // chunk k + 4
        QVERIFY(!rig.service.isDetecting());
        QCOMPARE(rig.service.currentProtocol(), QStringLiteral("crsf"));
        QVERIFY(qobject_cast<CrsfAdapter *>(rig.service.selectedAdapter()));
        QCOMPARE(rig.service.telemetryData()->batteryLevel(), 0.0);
        QCOMPARE(rig.stored(), QStringLiteral("crsf"));

        rig.feed(battery);
        QCOMPARE(rig.service.telemetryData()->batteryLevel(), 77.0);
    }

    void mavlinkWinsATie()
    {
        ServiceRig rig;
        rig.service.startProtocolDetection();
        const QByteArray both = sysStatus() + fixtures::crsfBattery(12, 1, 1, 50);
        rig.feed(both); // CRSF counts 1, MAVLink 0
        for (int chunk = 2; chunk <= 5; ++chunk)
            rig.feed(both);
        QVERIFY(!rig.service.isDetecting()); // CRSF reached 5 first
        QCOMPARE(rig.service.currentProtocol(), QStringLiteral("crsf"));

        // Counted from the same chunk, both reach 5 together: MAVLink.
        rig.service.startProtocolDetection();
        rig.feed(sysStatus() + fixtures::crsfBattery(12, 1, 1, 50).first(4));
        for (int chunk = 0; chunk < 4; ++chunk)
            rig.feed(chunk == 0 ? fixtures::crsfBattery(12, 1, 1, 50).sliced(4) : QByteArray("x"));
        QVERIFY(rig.service.isDetecting());
        rig.feed(QByteArray("x"));
        QCOMPARE(rig.service.currentProtocol(), QStringLiteral("mavlink"));
    }

    void noiseEndsInMavlinkWhenTheTimeIsUp()
    {
        ServiceRig rig;
        rig.service.setTimings({.detection = 20ms});
        rig.service.startProtocolDetection();
        rig.feed(QByteArray("ATZ\r\nboot text\r\n"));
        QVERIFY(rig.service.isDetecting());
        QTRY_VERIFY(!rig.service.isDetecting());
        QCOMPARE(rig.service.currentProtocol(), QStringLiteral("mavlink"));
        QCOMPARE(rig.stored(), QStringLiteral("mavlink"));
    }

    // A second connect starts a detection of its own: the chunks of the connection before
    // do not count for it, and the end of a link ends its detection without a choice.
    void eachConnectDetectsAfresh()
    {
        ServiceRig rig;
        rig.service.startProtocolDetection();
        rig.feed(sysStatus());
        rig.feed(vfrHud(1));
        rig.feed(vfrHud(2));
        rig.service.startProtocolDetection(); // a new connection: counted from 0
        rig.feed(sysStatus());
        for (int chunk = 1; chunk <= 4; ++chunk)
            rig.feed(vfrHud(chunk));
        QVERIFY(rig.service.isDetecting());
        rig.feed(vfrHud(5));
        QCOMPARE(rig.service.currentProtocol(), QStringLiteral("mavlink"));

        rig.service.startProtocolDetection();
        rig.service.endProtocolDetection();
        QVERIFY(!rig.service.isDetecting());
        QCOMPARE(rig.service.selectedAdapter(), nullptr);
    }

    void detectionDropsTheSelectedAdapter()
    {
        ServiceRig rig;
        ProtocolAdapter *made = rig.service.protocolAdapter();
        QVERIFY(qobject_cast<MavlinkAdapter *>(made));
        QCOMPARE(rig.service.protocolAdapter(), made);
        QCOMPARE(rig.service.currentProtocol(), QString()); // made on demand: nothing chosen
        rig.service.startProtocolDetection();
        QCOMPARE(rig.service.selectedAdapter(), nullptr);
    }

    // The detection's decoders address nobody; the chosen adapter names the target, and a
    // new adapter starts from the default again.
    void theChosenAdapterNamesTheTarget()
    {
        {
            ServiceRig rig;
            rig.service.startProtocolDetection();
            rig.feed(mavlink(VfrHud{}, 42, 1));
            QCOMPARE(rig.service.link().aircraftSystem(), 1);
        }
        ServiceRig chosen;
        QVERIFY(chosen.service.setAdapter(QStringLiteral("mavlink")));
        chosen.feed(mavlink(VfrHud{}, 42, 1));
        QCOMPARE(chosen.service.link().aircraftSystem(), 42);
        QVERIFY(chosen.service.setAdapter(QStringLiteral("mavlink")));
        QCOMPARE(chosen.service.link().aircraftSystem(), 1);
    }

    void chunksWithoutAnAdapterAreDropped()
    {
        ServiceRig rig;
        QTest::ignoreMessage(QtWarningMsg, "未设置协议适配器");
        rig.feed(vfrHud(90));
        QCOMPARE(rig.service.telemetryData()->heading(), 0.0);
        QCOMPARE(rig.service.receivedByteCount(), qint64(vfrHud(90).size()));
    }

    void setAdapterSelectsAndStores()
    {
        ServiceRig rig;
        QVERIFY(rig.service.setAdapter(QStringLiteral("CRSF")));
        QVERIFY(qobject_cast<CrsfAdapter *>(rig.service.selectedAdapter()));
        QCOMPARE(rig.service.currentProtocol(), QStringLiteral("CRSF"));
        QCOMPARE(rig.stored(), QStringLiteral("CRSF"));

        const auto refused = rig.service.setAdapter(QStringLiteral("sbus"));
        QVERIFY(!refused);
        QCOMPARE(refused.error(), QStringLiteral("不支持的协议: sbus"));
        QVERIFY(qobject_cast<CrsfAdapter *>(rig.service.selectedAdapter()));
        QCOMPARE(rig.service.currentProtocol(), QStringLiteral("CRSF"));
    }

    // MAVLink: the flag after a chunk reflects the chunks before it.
    void positionValidity()
    {
        ServiceRig rig;
        QVERIFY(rig.service.setAdapter(QStringLiteral("mavlink")));
        rig.feed(satellites(4));
        QVERIFY(!rig.service.isPositionValid());
        rig.feed(vfrHud(0));
        QVERIFY(rig.service.isPositionValid());
        rig.feed(satellites(3));
        QVERIFY(rig.service.isPositionValid());
        rig.feed(vfrHud(0));
        QVERIFY(!rig.service.isPositionValid());

        rig.feed(satellites(9));
        rig.feed(vfrHud(0));
        QVERIFY(rig.service.isPositionValid());
        rig.service.clearData();
        QVERIFY(!rig.service.isPositionValid());
        QCOMPARE(rig.service.telemetryData()->satelliteCount(), 0);
        rig.feed(vfrHud(0));
        QVERIFY(!rig.service.isPositionValid());

        // CRSF decodes inside the chunk.
        QVERIFY(rig.service.setAdapter(QStringLiteral("crsf")));
        rig.feed(fixtures::crsfGps(47, 8, 0, 0, 400, 4));
        QVERIFY(rig.service.isPositionValid());
    }

    void clearDataKeepsTheFourFields()
    {
        ServiceRig rig;
        TelemetryData *record = rig.service.telemetryData();
        record->setTotalWaypoints(5);
        record->setAccelCalPosition(4);
        record->updateMagCalProgress(QVariantMap{{QStringLiteral("completionPct"), 30}});
        record->updateMagCalReport(QVariantMap{{QStringLiteral("calStatus"), 4}});
        record->updateFlightMode(QStringLiteral("Auto"));
        record->updateParameter({.name = QStringLiteral("THR_MAX"), .value = 75});
        rig.service.clearData();
        QCOMPARE(record->totalWaypoints(), 5);
        QCOMPARE(record->accelCalPosition(), 4);
        QVERIFY(!record->magCalProgress().isNull());
        QVERIFY(!record->magCalReport().isNull());
        QCOMPARE(record->flightMode(), QStringLiteral("UNKNOWN"));
        QVERIFY(record->parameters().isEmpty());
    }

    // UDP and serial never close: an aircraft that stops sending is lost, its last values
    // kept, until its data comes back.
    void aSilentLinkIsLostUntilDataComesBack()
    {
        ServiceRig rig;
        rig.service.setTimings({.detection = 10min, .silence = 50ms});
        rig.service.protocolAdapter();
        rig.feed(vfrHud(90));
        QCOMPARE(rig.service.linkStatus(), TelemetryService::LinkStatus::live);
        QTRY_COMPARE(rig.service.linkStatus(), TelemetryService::LinkStatus::lost);
        QCOMPARE(rig.service.telemetryData()->heading(), 90);
        rig.feed(vfrHud(91));
        QCOMPARE(rig.service.linkStatus(), TelemetryService::LinkStatus::live);
        QCOMPARE(rig.service.telemetryData()->heading(), 91);
    }

    // One link state for every page: a transport that hears the aircraft, one on which it
    // is silent, or none. The end of a link keeps what the record knew; a new link's
    // clearing forgets it.
    void theLinkStateFollowsTheAircraft()
    {
        using State = TelemetryService::LinkState;
        ServiceRig rig;
        rig.service.setTimings({.detection = 10ms, .silence = 50ms});
        QCOMPARE(rig.service.linkState(), State::disconnected);
        rig.service.startProtocolDetection();
        QCOMPARE(rig.service.linkState(), State::silent);
        QTRY_VERIFY(!rig.service.isDetecting()); // nothing recognised: MAVLink
        rig.feed(vfrHud(90));
        QCOMPARE(rig.service.linkState(), State::hearing);
        QTRY_COMPARE(rig.service.linkState(), State::silent);
        rig.feed(vfrHud(91));
        QCOMPARE(rig.service.linkState(), State::hearing);

        rig.service.endLink();
        QCOMPARE(rig.service.linkState(), State::disconnected);
        QCOMPARE(rig.service.linkStatus(), TelemetryService::LinkStatus::lost);
        QCOMPARE(rig.service.telemetryData()->heading(), 91);
        QTRY_VERIFY_WITH_TIMEOUT(rig.service.secondsSinceLinkLost() >= 1, nimbrel::test::kStateWaitMs);

        rig.service.clearData();
        QCOMPARE(rig.service.linkStatus(), TelemetryService::LinkStatus::none);
        QCOMPARE(rig.service.telemetryData()->heading(), 0);
        QCOMPARE(rig.service.secondsSinceLinkLost(), 0);
    }

    void mavlinkOnlyOperations()
    {
        ServiceRig rig;
        std::optional<nimbrel::Result<void>> result;
        const auto keep = [&](nimbrel::Result<void> r) { result = std::move(r); };

        std::optional<ParameterWriteResult> written;
        const auto keepWrite = [&](const ParameterWriteResult &r) { written = r; };

        // Nothing selected: a write reaches no aircraft; a list request is no failure.
        rig.service.writeParameter(QStringLiteral("THR_MAX"), 75, keepWrite);
        QVERIFY(written && written->status == ParameterWriteResult::Status::noLink);
        rig.service.requestParameters(keep);
        QVERIFY(result && result->ok());
        QCOMPARE(rig.service.selectedAdapter(), nullptr);

        QVERIFY(rig.service.setAdapter(QStringLiteral("crsf")));
        for (auto operation : {&TelemetryService::requestParametersInit, &TelemetryService::requestParameters}) {
            result.reset();
            (rig.service.*operation)(keep);
            QVERIFY(result && result->code() == QStringLiteral("wrong_adapter"));
        }
        written.reset();
        rig.service.writeParameter(QStringLiteral("THR_MAX"), 75, keepWrite);
        QVERIFY(written && written->status == ParameterWriteResult::Status::notSupported);
        QVERIFY(!written->held);
    }

    // A go-to with no transport, whatever the adapter, ends as without link: never as sent.
    void goLocationWithoutALink()
    {
        ServiceRig rig;
        std::optional<CommandResult> result;
        const auto keep = [&](const CommandResult &r) { result = r; };
        rig.service.goLocation(QGeoCoordinate(47, 8), keep);
        QVERIFY(result && result->outcome == CommandOutcome::noLink);
        result.reset();
        QVERIFY(rig.service.setAdapter(QStringLiteral("crsf")));
        rig.service.goLocation(QGeoCoordinate(47, 8), keep);
        QVERIFY(result && result->outcome == CommandOutcome::noLink);
    }

    // Refused before anything is sent: no items, or no link that carries missions. The
    // record's mission stays as it was for a later download to find.
    void uploadMission()
    {
        using Outcome = MissionUploadResult::Outcome;
        ServiceRig rig;
        const QList<Waypoint> items{Waypoint(0, {47, 8}, 0, 16, 0, 0, 0, 0, false, true),
                                    Waypoint(1, {47.001, 8}, 100, 16, 0, 0, 0, 0, false, true)};
        std::optional<MissionUploadResult> result;
        const auto keep = [&](const MissionUploadResult &value) { result = value; };

        QTest::ignoreMessage(QtInfoMsg, "No MAVLink link: the mission cannot be uploaded");
        rig.service.uploadMission(items, keep);
        QCOMPARE(result->outcome, Outcome::noLink);

        QVERIFY(rig.service.setAdapter(QStringLiteral("crsf")));
        result.reset();
        QTest::ignoreMessage(QtInfoMsg, "No mission items to upload");
        rig.service.uploadMission({}, keep);
        QCOMPARE(result->outcome, Outcome::empty);
        QVERIFY(rig.service.telemetryData()->waypoints().isEmpty());

        // A link that carries no missions leaves the record's mission alone: a later
        // download must not find this list and take it for the aircraft's.
        result.reset();
        QTest::ignoreMessage(QtInfoMsg, "No MAVLink link: the mission cannot be uploaded");
        rig.service.uploadMission(items, keep);
        QCOMPARE(result->outcome, Outcome::noLink);
        QVERIFY(rig.service.telemetryData()->waypoints().isEmpty());
        QCOMPARE(rig.service.telemetryData()->waypointCount(), 0);
    }
};

NIMBREL_TEST_CLASS(TestTelemetryService)
#include "tst_telemetry_service.moc"
