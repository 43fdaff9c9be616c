#include "fake_vehicle.h"
#include "known_frames.h"
#include "known_plan.h"
#include "mavlink_test_frames.h"
#include "mavlink_adapter.h"
#include "parameter_metadata.h"
#include "station.h"
#include "tcp_connection.h"
#include "telemetry_data.h"
#include "test_suite.h"

#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <cmath>
#include <optional>
#include <utility>

using namespace nimbrel::mavlink;
using namespace std::chrono_literals;

namespace {

constexpr int kArduPlaneCount = 1406;

// ArduPlane's list in size and kinds: names up to 16 characters, integer and real types.
QList<FakeVehicle::Parameter> arduPlaneParameters()
{
    static const uint8_t types[] = {2, 4, 6, 9}; // INT8, INT16, INT32, REAL32
    QList<FakeVehicle::Parameter> parameters;
    for (int i = 0; i < kArduPlaneCount - 1; ++i)
        parameters.append({QStringLiteral("PRM%1_%2").arg(i).arg(QLatin1StringView("ABCDEFGHIJ")).left(16),
                           float(i) / 4, types[i % 4]});
    parameters.append({QStringLiteral("THR_MAX"), 75, 2});
    return parameters;
}

// Home, then three items as the planner numbers them.
// ArduPlane on the ground, disarmed, in FBWA.
Heartbeat groundHeartbeat()
{
    return {.type = 1, .autopilot = 3, .base_mode = 0x01, .custom_mode = 5, .system_status = 4, .mavlink_version = 3};
}

// An aircraft that speaks enough for the station to recognise MAVLink at once.
void startTelemetry(FakeVehicle &vehicle)
{
    vehicle.sendEvery(5, groundHeartbeat());
    vehicle.sendSysStatusEvery(5);
}

QString nameAt(int index)
{
    return arduPlaneParameters().at(index).name;
}

// How the aircraft gets its list wrong; each field as the fake vehicle's setter of its name.
struct ListScript
{
    int table = 300;   // entries the aircraft holds
    int announced = -1; // its param_count instead of the table's size
    QSet<QString> leftOut;
    std::optional<std::pair<int, int>> countChange;
    QMap<int, QString> renamed;
    QMap<int, QString> names; // entries named so instead
    QMap<QString, QByteArray> junk;
    bool watchdogOnly = false; // the station never goes quiet long enough to ask by index
};

// How a connection of the quick-reconnect test ends: before anything is heard, when only
// heartbeats were heard (no SYS_STATUS, so the detection cannot decide), as soon as the
// list is asked for (by the operator or by the aircraft going), or once it is whole.
enum class Ending { silent, undecided, atTheRequest, droppedByTheAircraft, whole };

// What the aircraft streams for a connection that ends so; gives the streams to stop.
QList<int> startTelemetryFor(FakeVehicle &vehicle, Ending ending)
{
    if (ending == Ending::silent)
        return {};
    const int heartbeat = vehicle.sendEvery(5, groundHeartbeat());
    if (ending == Ending::undecided)
        return {heartbeat};
    return {heartbeat, vehicle.sendSysStatusEvery(5)};
}

// The station with a short quiet before it asks for the indices that did not come.
TelemetryService::Timings quickGaps()
{
    TelemetryService::Timings timings{.detection = 3s};
    timings.mavlink.parameters.quiet = 100ms;
    return timings;
}

bool mavlinkSelected(Station &station)
{
    return QTest::qWaitFor([&] { return station.service->currentProtocol() == QStringLiteral("mavlink"); },
                           nimbrel::test::kStateWaitMs);
}

} // namespace

Q_DECLARE_METATYPE(ListScript)

class TestExchangesEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    // The detection's request brings the whole list: each lost index is asked for by
    // index once the stream is quiet, repeats count once, and the list is complete when
    // every index has come.
    void theParameterListArrives_data()
    {
        QTest::addColumn<QSet<int>>("lost");
        QTest::addColumn<QSet<int>>("duplicated");
        QTest::newRow("all 1406") << QSet<int>{} << QSet<int>{};
        QSet<int> lost, duplicated;
        for (int i = 0; i < 40; ++i) {
            lost << i * 31 + 7;
            duplicated << i * 29 + 3;
        }
        QTest::newRow("40 lost, 40 repeated") << lost << duplicated;
    }

    void theParameterListArrives()
    {
        QFETCH(QSet<int>, lost);
        QFETCH(QSet<int>, duplicated);
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters());
        vehicle.setParameterLoss(lost, duplicated);
        Station station(quickGaps());
        QVERIFY(station.connectTo(vehicle));
        startTelemetry(vehicle);
        QVERIFY(mavlinkSelected(station));

        TelemetryData *record = station.service->telemetryData();
        QTRY_VERIFY_WITH_TIMEOUT(record->parameterListComplete(), nimbrel::test::kStateWaitMs);
        QCOMPARE(record->parameters().size(), kArduPlaneCount);
        QCOMPARE(record->paramProgress(), 100);
        QVERIFY(!record->parameterListIncomplete());
        QCOMPARE(vehicle.receivedOf<ParamRequestList>().size(), 1);
        QSet<int> asked;
        for (const ParamRequestRead &read : vehicle.receivedOf<ParamRequestRead>()) {
            QCOMPARE(read.param_id[0], '\0');
            asked << read.param_index;
        }
        QCOMPARE(asked, lost);
        QCOMPARE(record->parameters().at(record->parameterIndex(QStringLiteral("THR_MAX"))).value, 75.0);
        QCOMPARE(record->parameters().at(5).value, 1.25);
    }

    // What the aircraft gets wrong in its list is taken by index: names beyond the count
    // are not listed, an index under a new name holds the new one, a shrinking count
    // drops what it no longer reaches, a name is its bytes up to the NUL (one with a byte
    // outside printable ASCII is dropped), and what never comes leaves the list
    // incomplete, whether the rounds of reads by index or the watchdog end the download.
    void aListTheAircraftGetsWrongIsTakenByIndex_data()
    {
        QTest::addColumn<ListScript>("script");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        ListScript beyond;
        beyond.table = 360;
        beyond.announced = 300;
        for (int i = 240; i < 300; ++i)
            beyond.leftOut << nameAt(i);
        QTest::newRow("60 beyond the count for 60 never sent")
            << beyond << false << 240 << 80 << QStringList{nameAt(239)} << QStringList{nameAt(240), nameAt(300), nameAt(359)};

        ListScript renamed;
        for (int i = 0; i < 10; ++i)
            renamed.renamed.insert(i, QStringLiteral("RENAMED_%1").arg(i));
        QTest::newRow("ten indices again under other names")
            << renamed << true << 300 << 100 << QStringList{"RENAMED_0", "RENAMED_9", nameAt(10)}
            << QStringList{nameAt(0), nameAt(9)};

        ListScript shrinking;
        shrinking.countChange = std::pair{150, 120};
        QTest::newRow("count 300 drops to 120 halfway")
            << shrinking << true << 120 << 100 << QStringList{nameAt(119)}
            << QStringList{nameAt(120), nameAt(149), nameAt(299)};

        ListScript lost;
        for (int i = 0; i < 40; ++i)
            lost.leftOut << nameAt(i * 7);
        QTest::newRow("40 never sent") << lost << false << 260 << 86 << QStringList{nameAt(1)}
                                       << QStringList{nameAt(0), nameAt(273)};

        ListScript trickle = lost;
        trickle.watchdogOnly = true;
        QTest::newRow("40 never sent, the watchdog ends it")
            << trickle << false << 260 << 86 << QStringList{nameAt(1)} << QStringList{nameAt(0), nameAt(273)};

        ListScript odd;
        odd.names = {{0, "THR_MAX"}, {1, " LEADING"}, {2, "TRAILING "}, {3, "\x1b[31mESCAPE"},
                     {4, "DELETE\x7f"}, {5, QString::fromLatin1("HIGH\xc4")}};
        odd.junk = {{"THR_MAX", "GARBAGE1"}};
        QTest::newRow("names as they are, or dropped")
            << odd << false << 297 << 99 << QStringList{"THR_MAX", " LEADING", "TRAILING "}
            << QStringList{"THR_MAXGARBAGE1", "LEADING", "TRAILING", "\x1b[31mESCAPE", "[31mESCAPE", "DELETE\x7f",
                           QString::fromLatin1("HIGH\xc4")};
    }

    void aListTheAircraftGetsWrongIsTakenByIndex()
    {
        QFETCH(ListScript, script);
        QFETCH(bool, complete);
        QFETCH(int, listed);
        QFETCH(int, progress);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);

        FakeVehicle vehicle;
        QList<FakeVehicle::Parameter> table = arduPlaneParameters().mid(0, script.table);
        for (auto it = script.names.cbegin(); it != script.names.cend(); ++it)
            table[it.key()].name = it.value();
        vehicle.setParameters(table);
        vehicle.setAnnouncedCount(script.announced);
        vehicle.setLeftOut(script.leftOut);
        vehicle.setRenamedRepeats(script.renamed);
        if (script.countChange)
            vehicle.setCountChange(script.countChange->first, script.countChange->second);
        for (auto it = script.junk.cbegin(); it != script.junk.cend(); ++it)
            vehicle.setNameJunk(it.key(), it.value());
        TelemetryService::Timings timings = quickGaps();
        if (script.watchdogOnly) // never quiet long enough to ask by index
            timings.mavlink.parameters = {.watchdog = 3s, .quiet = 10min};
        Station station(timings);
        QVERIFY(station.connectTo(vehicle));
        startTelemetry(vehicle);
        QVERIFY(mavlinkSelected(station));

        TelemetryData *record = station.service->telemetryData();
        QTRY_VERIFY(record->parameterListComplete() || record->parameterListIncomplete());
        QCOMPARE(record->parameterListComplete(), complete);
        QCOMPARE(record->parameterListIncomplete(), !complete);
        QCOMPARE(record->parametersReceived(), int(record->parameters().size()));
        if (script.watchdogOnly) {
            // Whatever the watchdog found still on its way is missing too.
            QCOMPARE_LE(record->parameters().size(), listed);
            QVERIFY(vehicle.receivedOf<ParamRequestRead>().isEmpty());
        } else {
            QCOMPARE(record->parameters().size(), listed);
            QCOMPARE(record->paramProgress(), progress);
        }
        for (const QString &name : present)
            QVERIFY2(record->parameterIndex(name) >= 0, qPrintable(name));
        for (const QString &name : absent)
            QVERIFY2(record->parameterIndex(name) < 0, qPrintable(name));
        QCOMPARE(vehicle.receivedOf<ParamRequestList>().size(), 1);
    }

    // Quick reconnects, by the operator and by the aircraft's side: every connection that
    // reaches MAVLink asks for the list once, however short the one before it was and
    // however it ended; one that ends before the station recognises MAVLink asks nothing.
    void everyConnectionThatReachesMavlinkAsksOnce()
    {
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters().mid(0, 40));
        Station station({.detection = 10min}); // only what is heard decides, never the clock
        const quint16 port = vehicle.listenTcp();
        TelemetryData *record = station.service->telemetryData();
        bool aircraftDropped = false;
        for (int cycle = 0; cycle < 100; ++cycle) {
            const auto ending = Ending((cycle + cycle / 5) % 5); // each ending after two others
            QVERIFY(QTest::qWaitFor([&] { return !vehicle.hasStation(); }, nimbrel::test::kStateWaitMs));
            vehicle.clearReceived();
            const QList<int> streams = startTelemetryFor(vehicle, ending);
            if (aircraftDropped) {
                QCOMPARE(vehicle.listenTcp(port), port); // the station's own retry takes it back
            } else {
                QVERIFY(station.connectTo(vehicle));
                auto *tcp = qobject_cast<TcpConnection *>(station.connection->connection());
                QVERIFY(tcp);
                tcp->setRetryInterval(10ms);
            }
            QVERIFY(QTest::qWaitFor([&] { return vehicle.hasStation() && station.state->isConnected(); },
                                    nimbrel::test::kStateWaitMs));
            const qint64 heardBefore = station.service->receivedByteCount();
            if (ending == Ending::undecided)
                QVERIFY(QTest::qWaitFor([&] { return station.service->receivedByteCount() > heardBefore; },
                                        nimbrel::test::kStateWaitMs));
            if (ending >= Ending::atTheRequest)
                QVERIFY2(vehicle.waitFor<ParamRequestList>(), qPrintable(QStringLiteral("cycle %1").arg(cycle)));
            if (ending == Ending::whole)
                QTRY_VERIFY(record->parameterListComplete());
            aircraftDropped = ending == Ending::droppedByTheAircraft;
            if (aircraftDropped)
                vehicle.closeTcp();
            else
                station.connection->disconnect(nullptr);
            QVERIFY(QTest::qWaitFor([&] { return !vehicle.hasStation() && !station.state->isConnected(); },
                                    nimbrel::test::kStateWaitMs));
            for (const int stream : streams)
                vehicle.stopSending(stream);
            QVERIFY2(vehicle.receivedOf<ParamRequestList>().size() == (ending >= Ending::atTheRequest ? 1 : 0),
                     qPrintable(QStringLiteral("cycle %1: %2 requests")
                                    .arg(cycle)
                                    .arg(vehicle.receivedOf<ParamRequestList>().size())));
        }
    }

    // Over UDP the aircraft sends from a port of its own, as ArduPilot does: the station's
    // answers reach it there, so the parameter list completes and an arm arrives. A
    // stranger on another host is not heard, and does not become the command target.
    void overUdpTheAircraftHearsTheStation()
    {
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters().mid(0, 300));
        Station station(quickGaps());
        const quint16 stationPort = station.connectUdpTo(vehicle);
        QVERIFY(stationPort != 0);
        QUdpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        const auto bytes = test::buildFrame(Heartbeat{.type = 1, .autopilot = 3, .system_status = 4}, {0, 42, 1});
        const QByteArray strangerFrame(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
        QTimer strangerBeat;
        QObject::connect(&strangerBeat, &QTimer::timeout, &stranger, [&] {
            stranger.writeDatagram(strangerFrame, QHostAddress::LocalHost, stationPort);
        });
        strangerBeat.start(5);
        startTelemetry(vehicle);
        QVERIFY(mavlinkSelected(station));

        TelemetryData *record = station.service->telemetryData();
        // A burst of 300 datagrams may lose some on the way; they are asked for again.
        QTRY_VERIFY_WITH_TIMEOUT(record->parameterListComplete(), nimbrel::test::kStateWaitMs);
        QCOMPARE(record->parameters().size(), 300);
        station.service->setArmed(true);
        QVERIFY(vehicle.waitFor<CommandLong>());
        const CommandLong arm = vehicle.receivedOf<CommandLong>().constLast();
        QCOMPARE(arm.command, uint16_t(400));
        QCOMPARE(arm.param1, 1.0f);
        QCOMPARE(arm.target_system, uint8_t(1)); // the aircraft, not the stranger
        QCOMPARE(station.service->link().aircraftSystem(), 1);
        QVERIFY(QTest::qWaitFor([&] { return vehicle.armed(); }, nimbrel::test::kStateWaitMs));
    }

    // A parameter comes with ArduPilot's English explanation in either interface language;
    // one the documentation lacks (a newer firmware's) with none.
    void parametersArriveExplained_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "en_US";
        QTest::newRow("Chinese") << "zh_CN";
    }

    void parametersArriveExplained()
    {
        QFETCH(QString, locale);
        const ParameterMetadataEntry *throttle = ParameterMetadata::getMetadata(u"THR_MAX");
        if (!throttle)
            QSKIP("built without the parameter documentation (NIMBREL_PARAMETER_DOCS_DIR)");
        QVERIFY(throttle->description().startsWith(QStringLiteral("Maximum throttle")));

        FakeVehicle vehicle;
        vehicle.setParameters({{"THR_MAX", 75, 2}, {"NEW_IN_FIRMWARE", 1, 9}});
        Station station;
        station.env.useLocale(locale);
        QVERIFY(station.connectTo(vehicle));
        startTelemetry(vehicle);
        QVERIFY(mavlinkSelected(station));
        TelemetryData *record = station.service->telemetryData();
        QTRY_COMPARE_WITH_TIMEOUT(record->parameters().size(), 2, nimbrel::test::kStateWaitMs);
        const QList<Parameter> parameters = record->parameters();
        QCOMPARE(parameters.at(record->parameterIndex(QStringLiteral("THR_MAX"))).description, throttle->description());
        QCOMPARE(parameters.at(record->parameterIndex(QStringLiteral("NEW_IN_FIRMWARE"))).description, QString());
    }

    // A write goes out with the aircraft's own type and comes back as its new value.
    void aWriteChangesWhatTheAircraftReports()
    {
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneParameters());
        Station station({.detection = 3s, .mavlink = {.parameters = {.answer = 500ms}}});
        QVERIFY(station.connectTo(vehicle));
        startTelemetry(vehicle);
        QVERIFY(mavlinkSelected(station));
        TelemetryData *record = station.service->telemetryData();
        QTRY_VERIFY_WITH_TIMEOUT(record->parameterListComplete(), nimbrel::test::kStateWaitMs);
        const qsizetype at = record->parameterIndex(QStringLiteral("THR_MAX"));
        QCOMPARE(record->parameters().at(at).value, 75.0);

        vehicle.clearReceived();
        std::optional<ParameterWriteResult> written;
        station.service->writeParameter(QStringLiteral("THR_MAX"), 80, [&](const ParameterWriteResult &r) { written = r; });
        QTRY_VERIFY(written);
        QVERIFY(written->confirmed());
        QCOMPARE(written->held.value_or(-1), 80.0);
        QVERIFY(vehicle.receivedOf<ParamRequestRead>().isEmpty()); // the echo answered it
        QCOMPARE(vehicle.receivedOf<ParamSet>().size(), 1);
        QCOMPARE(vehicle.receivedOf<ParamSet>()[0].param_type, uint8_t(2));
        QCOMPARE(vehicle.parameters().last().value, 80.0f);
        QTRY_COMPARE(record->parameters().at(at).value, 80.0);
        QCOMPARE(record->parameters().size(), kArduPlaneCount);
    }

    // What goes up comes down again; the aircraft asks as ArduPilot does (MISSION_REQUEST,
    // answered in degrees as 32-bit floats) or with MISSION_REQUEST_INT.
    void aMissionGoesUpAndComesDown_data()
    {
        QTest::addColumn<bool>("legacy");
        QTest::newRow("MISSION_REQUEST_INT") << false;
        QTest::newRow("MISSION_REQUEST, as ArduPilot") << true;
    }

    void aMissionGoesUpAndComesDown()
    {
        QFETCH(bool, legacy);
        FakeVehicle vehicle;
        vehicle.setItemRequest(legacy ? FakeVehicle::ItemRequest::Legacy : FakeVehicle::ItemRequest::Int);
        Station station;
        QVERIFY(station.connectTo(vehicle));
        startTelemetry(vehicle);
        QVERIFY(mavlinkSelected(station));

        std::optional<bool> accepted;
        station.service->uploadMission(plan(), [&](const MissionUploadResult &result) { accepted = result.succeeded(); });
        QTRY_VERIFY(accepted);
        QVERIFY(*accepted);
        QCOMPARE(vehicle.uploadedMission().size(), 4);

        TelemetryData *record = station.service->telemetryData();
        record->updateWaypoints({}, 0);
        vehicle.setMission(vehicle.uploadedMission());
        station.service->requestWaypoints();
        QTRY_COMPARE(record->waypoints().size(), 4);
        QCOMPARE(record->waypointCount(), 4);
        QTRY_COMPARE(vehicle.receivedOf<MissionAck>().size(), 1);
        const QList<Waypoint> downloaded = record->waypoints();
        const QList<Waypoint> sentPlan = plan();
        if (!legacy) {
            QCOMPARE(downloaded, sentPlan);
            return;
        }
        // Degrees as 32-bit floats lose what lies below a metre; the rest is exact.
        for (int i = 0; i < 4; ++i) {
            const Waypoint &sent = sentPlan[i];
            const Waypoint &got = downloaded[i];
            QVERIFY(std::abs(got.position().latitude() - sent.position().latitude()) < 1e-5);
            QVERIFY(std::abs(got.position().longitude() - sent.position().longitude()) < 1e-5);
            const Waypoint same(got.seq(), sent.position(), got.altitude(), got.command(), got.param1(), got.param2(),
                                got.param3(), got.param4(), got.current(), got.autocontinue());
            QCOMPARE(same, sent);
        }
    }

    void aRefusedMissionGivesFalse()
    {
        FakeVehicle vehicle;
        vehicle.setItemRequest(FakeVehicle::ItemRequest::Legacy);
        vehicle.setMissionAckType(5); // MAV_MISSION_INVALID
        Station station;
        QVERIFY(station.connectTo(vehicle));
        startTelemetry(vehicle);
        QVERIFY(mavlinkSelected(station));
        std::optional<bool> accepted;
        station.service->uploadMission(plan(), [&](const MissionUploadResult &result) { accepted = result.succeeded(); });
        QTRY_VERIFY(accepted);
        QVERIFY(!*accepted);
    }

    // Every command over the TCP link, byte for byte, to the autopilot that spoke last.
    void commandFramesReachTheAircraft()
    {
        FakeVehicle vehicle;
        // No HEARTBEAT of the station's among the frames compared.
        Station station({.detection = 3s, .gcsHeartbeat = std::chrono::hours(1)});
        QVERIFY(station.connectTo(vehicle));
        startTelemetry(vehicle);
        QVERIFY(mavlinkSelected(station));
        QTRY_COMPARE(vehicle.receivedOf<ParamRequestList>().size(), 1);
        QCOMPARE(station.service->link().aircraftSystem(), 1);
        for (const KnownFrame &known : knownFrames()) {
            if (known.prepare) { // its start reaches the vehicle before what is compared
                vehicle.clearReceived();
                known.prepare(*station.service);
                QVERIFY2(vehicle.waitFor<CommandLong>(), known.name);
            }
            vehicle.clearReceived();
            known.send(*station.service);
            const QByteArray expected = known.bytes();
            QVERIFY2(QTest::qWaitFor([&] { return vehicle.receivedBytes().size() >= expected.size(); },
                                     nimbrel::test::kStateWaitMs),
                     known.name);
            QVERIFY2(vehicle.receivedBytes() == expected, known.name);
        }
    }
};

NIMBREL_TEST_CLASS(TestExchangesEndToEnd)
#include "tst_exchanges_end_to_end.moc"
