/*
 * Drives the station's command senders through a LoopbackRig, which keeps each written frame in
 * link->written and lets the test inject aircraft frames with aircraft(). Most tests choose
 * MAVLink with selectMavlink(), make an autopilot speak so the link has a target system, and clear
 * what was written so far. They then compare the outgoing bytes, the log lines caught by
 * MessageLog, or the results handed to callbacks. Other tests remove the link or the connection
 * service, pick the CRSF adapter, or make the loopback link's writes fail. They then check that
 * commands and calibrations end as noLink, notSupportedByProtocol or refused, and that nothing is
 * written.
 */
#include "known_frames.h"
#include "loopback_rig.h"
#include "mavlink_command_util.h"
#include "message_log.h"
#include "test_suite.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace nimbrel::mavlink;

namespace {

// The autopilot of system `sysid` speaks, so that commands address it.
void autopilotOf(LoopbackRig &rig, uint8_t sysid)
{
    // Sent as component 1 of system sysid. The comparison records a failure if the link did not
    // take this system as the aircraft, which every command built afterwards is addressed to.
    rig.aircraft(Heartbeat{.type = 1, .autopilot = 3, .custom_mode = 5, .system_status = 4}, sysid, 1);
    QCOMPARE(rig.service->link().aircraftSystem(), sysid);
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    // One row per entry of knownFrames(), named after it. The row carries only the index, so the
    // test looks up the entry again.
    void knownAnswerFrames_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < knownFrames().size(); ++i)
            QTest::newRow(knownFrames()[i].name) << int(i);
    }

    // Each command leaves as exactly one frame, byte for byte.
    void knownAnswerFrames()
    {
        QFETCH(int, index);
        const KnownFrame &known = knownFrames()[std::size_t(index)];
        LoopbackRig rig;
        rig.selectMavlink();
        autopilotOf(rig, 1);
        // Some frames need an earlier step, which may write frames of its own. Clearing written
        // afterwards leaves only the output of send() to compare.
        if (known.prepare)
            known.prepare(*rig.service);
        rig.link->written.clear();
        known.send(*rig.service);
        // A list of exactly one element, so two frames or none fail just as wrong bytes do.
        QCOMPARE(rig.link->written, QList<QByteArray>{known.bytes()});
    }

    // The target follows the last frame of an autopilot (component 1), whichever system;
    // a telemetry radio's frame changes nothing.
    void theTargetFollowsTheLastAutopilotFrame()
    {
        LoopbackRig rig;
        rig.selectMavlink();
        autopilotOf(rig, 7);
        // A frame from component 68 of system 9. If it moved the target, the arm command below
        // would differ from the expected bytes.
        rig.aircraft(RadioStatus{.rssi = 200, .remrssi = 190}, 9, 68);
        rig.link->written.clear();
        rig.service->setArmed(true);
        // Compared as whole bytes, so a change in target, sequence or checksum shows up.
        QCOMPARE(rig.link->written,
                 QList<QByteArray>{QByteArray::fromHex("fd21000000ff004c00000000803f00000000000000000000000000000000"
                                                       "00000000000000009001070000b981")});
        // Once system 1's autopilot speaks, the same call must give the first known frame, so the
        // target moves back to the newest autopilot.
        autopilotOf(rig, 1);
        rig.link->written.clear();
        rig.service->setArmed(true);
        QCOMPARE(rig.link->written, QList<QByteArray>{knownFrames()[0].bytes()});
    }

    // The station's HEARTBEAT (a ground station, no autopilot) goes out at its interval
    // once the link is up and MAVLink chosen; none before, none after the link drops,
    // none with CRSF. ArduPilot's ground-station failsafe counts on it.
    void theStationBeatsWhileAMavlinkLinkIsUp()
    {
        // Pins the default interval. The test then shortens it to 30 ms, so waits stay short.
        QCOMPARE(TelemetryService::Timings{}.gcsHeartbeat, std::chrono::milliseconds(1000));
        // Each station heartbeat must equal these bytes exactly: the number of copies of them in
        // written must match the number of Heartbeat frames sent.
        const QByteArray beat = QByteArray::fromHex("fd09000000ff00000000000000000608000403855c");
        const auto beats = [](const LoopbackRig &rig) { return rig.link->sentOf<Heartbeat>().size(); };
        LoopbackRig rig;
        // With the link down before MAVLink is chosen, the first 120 ms wait shows that choosing
        // the protocol alone starts no beats.
        rig.link->disconnect(nullptr);
        // At 30 ms per beat, a 120 ms wait covers about four beat intervals, so a stopped timer
        // shows clearly. Three beats come quickly within QTRY's wait.
        rig.service->setTimings({.detection = std::chrono::milliseconds(50),
                                 .gcsHeartbeat = std::chrono::milliseconds(30)});
        rig.selectMavlink();
        QTest::qWait(120);
        QCOMPARE(beats(rig), 0); // no link up

        rig.link->connect(nullptr); // the detection runs, then chooses MAVLink
        QTRY_VERIFY(beats(rig) >= 3);
        QCOMPARE(rig.link->written.count(beat), beats(rig));
        QCOMPARE(rig.link->sentOf<Heartbeat>().constFirst().type, uint8_t(6)); // MAV_TYPE_GCS

        rig.link->disconnect(nullptr);
        // After the drop, the count taken now must not grow during the next 120 ms.
        rig.service->clearData();
        const qsizetype dropped = beats(rig);
        QTest::qWait(120);
        QCOMPARE(beats(rig), dropped);

        rig.link->connect(nullptr);
        QTRY_VERIFY(beats(rig) > dropped);
        // Switching to CRSF on a live link must stop the beats as well. The count just after the
        // switch stays unchanged for 120 ms.
        QVERIFY(rig.service->setAdapter(QStringLiteral("crsf")));
        const qsizetype crsf = beats(rig);
        QTest::qWait(120);
        QCOMPARE(beats(rig), crsf);
    }

    void printedLines()
    {
        LoopbackRig rig;
        rig.selectMavlink();
        autopilotOf(rig, 1);
        // relative_alt 120000 mm is 120 m, which the go-to below prints as z=120.0. Its x and y
        // are the degrees scaled by 1e7, e.g. 47.3977418 → 473977418.
        rig.aircraft(GlobalPositionInt{.lat = 473000000, .lon = 85000000, .relative_alt = 120000});
        MessageLog log("nimbrel.console");
        // The item carries sequence 5, yet the lines print the seq argument, 2 and then 3, so the
        // argument is what is sent.
        const Waypoint item(5, QGeoCoordinate(47.398, 8.546), 100, 16, 0, 2, 0, 0, true, false);
        rig.service->goLocation(QGeoCoordinate(47.3977418, 8.5455939));
        QVERIFY(MavlinkCommandUtil::sendMissionItemInt(item, 2, rig.service->link().outlet()));
        QVERIFY(MavlinkCommandUtil::sendMissionItem(item, 3, rig.service->link().outlet()));
        // Exact lines in order: one for the go-to, then two per mission item, the second giving
        // the encoded size of 50 bytes for both forms.
        QCOMPARE(log.messages(), (QStringList{
                                     "已发送COMMAND_INT: command=192, x=473977418, y=85455939, z=120.0",
                                     "发送航点(INT): seq=2, command=16",
                                     "发送 MISSION_ITEM_INT 消息: 50 字节",
                                     "发送航点(非INT): seq=3, command=16",
                                     "发送 MISSION_ITEM 消息: 50 字节",
                                 }));
    }

    // Without a link nothing is sent, no command ends as if it had gone out, and the
    // calibration sends fail as without link.
    void nothingIsSentWithoutALink_data()
    {
        // Two ways to have no link: the connection service still registered but holding no
        // connection, or the service also removed from the registry.
        QTest::addColumn<bool>("serviceRegistered");
        QTest::newRow("link dropped") << true;
        QTest::newRow("no connection service") << false;
    }

    void nothingIsSentWithoutALink()
    {
        QFETCH(bool, serviceRegistered);
        LoopbackRig rig;
        rig.selectMavlink();
        // Held as a QPointer because dropping the connection may delete the loopback link. The
        // last check accepts a null pointer as nothing written.
        QPointer<LoopbackLink> link = rig.link;
        rig.connection->setConnection(nullptr);
        if (!serviceRegistered)
            nimbrel::Registry::remove<ConnectionService>();
        QList<CommandResult> results;
        const auto keep = [&results](const CommandResult &result) { results << result; };
        rig.service->setArmed(true, keep);
        rig.service->setFlightMode(QStringLiteral("RTL"), keep);
        rig.service->goLocation(QGeoCoordinate(47.39, 8.54), keep);
        rig.service->requestHomePosition(keep);
        rig.service->setAttitudeInterval(keep);
        // Checked right after the calls, so each of the five commands must answer through its
        // callback at once, not on a timeout.
        QCOMPARE(results.size(), 5);
        for (const CommandResult &result : results)
            QCOMPARE(result.outcome, CommandOutcome::noLink);
        QList<CalibrationResult> calibrations;
        const auto keepCalibration = [&calibrations](const CalibrationResult &result) { calibrations << result; };
        rig.service->startAirspeedCalibration(keepCalibration);
        rig.service->startBoardLevelCalibration(keepCalibration);
        rig.service->startAccelerometerCalibration([](int) {}, keepCalibration);
        rig.service->startCompassCalibration({}, keepCalibration);
        QCOMPARE(calibrations.size(), 4);
        for (const CalibrationResult &result : calibrations)
            QCOMPARE(result.end, CalibrationEnd::noLink);
        // Neither call takes a callback, so only the empty written list shows that they sent
        // nothing.
        rig.service->requestParameters();
        MavlinkCommandUtil::setParameter(QStringLiteral("THR_MAX"), 2, 75, rig.service->link().outlet());
        QVERIFY(!link || link->written.isEmpty());
    }

    // What would be cut or read as another name or place by the aircraft is not sent.
    void unsendableInputIsRefused_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("printed");
        // Row order must match the sends array in the test, because only the index ties a row to
        // its call.
        const struct
        {
            const char *name;
            const char *printed;
        } rows[] = {
            {"parameter name of 17 characters", "发送参数设置失败: 参数名无效: SERIAL1_PROTOCOLX"},
            {"parameter name with a space", "发送参数请求失败: 参数名无效: THR MAX"},
            {"parameter name beyond ASCII", "发送参数设置失败: 参数名无效: THR_MÄX"},
            {"empty parameter name", "发送参数请求失败: 参数名无效: "},
            {"go-to beyond the pole", "发送COMMAND_INT命令失败: 位置无效"},
            {"go-to to no number", "发送COMMAND_INT命令失败: 位置无效"},
        };
        for (int i = 0; i < int(std::size(rows)); ++i)
            QTest::newRow(rows[i].name) << i << QString::fromUtf8(rows[i].printed);
    }

    void unsendableInputIsRefused()
    {
        QFETCH(int, index);
        QFETCH(QString, printed);
        using Outlet = MavlinkCommandUtil::Outlet;
        // Parameter rows call the utility directly on the outlet. Go-to rows go through the
        // service and ignore the outlet.
        const std::function<void(TelemetryService &, const Outlet &)> sends[] = {
            [](TelemetryService &, const Outlet &out) { MavlinkCommandUtil::setParameter(QStringLiteral("SERIAL1_PROTOCOLX"), 2, 1, out); },
            [](TelemetryService &, const Outlet &out) { MavlinkCommandUtil::requestParameter(QStringLiteral("THR MAX"), out); },
            [](TelemetryService &, const Outlet &out) { MavlinkCommandUtil::setParameter(QStringLiteral("THR_MÄX"), 9, 1, out); },
            [](TelemetryService &, const Outlet &out) { MavlinkCommandUtil::requestParameter(QString(), out); },
            [](TelemetryService &service, const Outlet &) { service.goLocation(QGeoCoordinate(90.5, 8)); },
            [](TelemetryService &service, const Outlet &) {
                service.goLocation(QGeoCoordinate(std::numeric_limits<double>::quiet_NaN(), 8));
            },
        };
        LoopbackRig rig;
        rig.selectMavlink();
        // A relative altitude is set so that the go-to rows can fail only on their position.
        rig.record()->updateRelativeAltitude(100);
        MessageLog log("nimbrel.console");
        sends[index](*rig.service, rig.service->link().outlet());
        // Exactly one log line, the refusal, together with an empty written list.
        QCOMPARE(log.messages(), QStringList{printed});
        QVERIFY(rig.link->written.isEmpty());
    }

    void missionItemsOffTheGlobeAreErrors()
    {
        LoopbackRig rig;
        // Longitude 181 lies outside ±180, so both the integer form and the degree form must
        // refuse it.
        const Waypoint far(1, QGeoCoordinate(47, 181), 100, 16, 0, 0, 0, 0, false, true);
        const MavlinkCommandUtil::Outlet out = rig.service->link().outlet();
        const auto asInt = MavlinkCommandUtil::sendMissionItemInt(far, 1, out);
        const auto asDegrees = MavlinkCommandUtil::sendMissionItem(far, 1, out);
        QVERIFY(!asInt && !asDegrees);
        QCOMPARE(asInt.error(), QStringLiteral("位置无效"));
        // The sequence 70000 and the count 65536 do not fit the 16-bit fields, whose maximum is
        // 65535, so both are refused rather than wrapped.
        QVERIFY(!MavlinkCommandUtil::sendMissionItemInt(Waypoint(70000, {47, 8}, 0, 16, 0, 0, 0, 0, false, true), 70000, out));
        QVERIFY(!MavlinkCommandUtil::sendMissionCount(65536, out));
        QVERIFY(rig.link->written.isEmpty());
    }

    // A calibration start the transport refuses ends the run at once instead of leaving
    // it waiting for an answer, and says which command did not go out.
    void aCalibrationStartThatCannotGoOutEndsAtOnce()
    {
        LoopbackRig rig;
        rig.selectMavlink();
        // From now on every write of the loopback link fails with this text, which must appear in
        // the log lines below.
        rig.link->failure = QStringLiteral("写入失败");
        QList<CalibrationResult> ends;
        const auto keep = [&ends](const CalibrationResult &result) { ends << result; };
        MessageLog log("nimbrel.console");
        rig.service->startAirspeedCalibration(keep);
        rig.service->startBoardLevelCalibration(keep);
        rig.service->startAccelerometerCalibration([](int) {}, keep);
        rig.service->startCompassCalibration({}, keep);
        QCOMPARE(ends.size(), 4);
        for (const CalibrationResult &end : ends)
            QCOMPARE(end.end, CalibrationEnd::refused);
        // Only lines starting with "Command " are compared. Three starts log command 241 and the
        // compass start logs 42424, each once with the transport's message.
        QCOMPARE(log.startingWith(QStringLiteral("Command ")),
                 (QStringList{"Command 241 not sent: 写入失败", "Command 241 not sent: 写入失败",
                              "Command 241 not sent: 写入失败", "Command 42424 not sent: 写入失败"}));
    }

    // The operations by selected adapter: none, CRSF. Commands end without link, then as
    // not carried by the protocol; nothing is sent either way.
    void operationsWithoutTheMavlinkAdapter()
    {
        // No adapter is selected yet, so the first round runs with selectedAdapter() null.
        LoopbackRig rig;
        QList<CommandResult> commands;
        const auto keepCommand = [&commands](const CommandResult &result) { commands << result; };
        const auto sendCommands = [&] {
            commands.clear();
            rig.service->setArmed(true, keepCommand);
            rig.service->setFlightMode(QStringLiteral("FBWA"), keepCommand);
            rig.service->setAttitudeInterval(keepCommand);
            rig.service->requestHomePosition(keepCommand);
            rig.service->goLocation(QGeoCoordinate(47.39, 8.54), keepCommand);
        };
        // Also demands exactly five results, one per call in sendCommands, so a command that
        // answers twice or not at all fails.
        const auto endedAs = [&commands](CommandOutcome outcome) {
            return commands.size() == 5
                && std::ranges::all_of(commands, [outcome](const CommandResult &r) { return r.outcome == outcome; });
        };
        {
            MessageLog log("nimbrel.console");
            sendCommands();
            rig.service->requestWaypoints();
            // requestWaypoints takes no callback, so its refusal shows only as this log line. The
            // line is the same with no adapter and with CRSF.
            QCOMPARE(log.messages(), QStringList{"No MAVLink link: the mission cannot be requested"});
        }
        QVERIFY(endedAs(CommandOutcome::noLink));
        QList<CalibrationResult> calibrations;
        const auto keepCalibration = [&calibrations](const CalibrationResult &result) { calibrations << result; };
        const auto startCalibrations = [&] {
            rig.service->startAirspeedCalibration(keepCalibration);
            rig.service->startBoardLevelCalibration(keepCalibration);
            rig.service->startAccelerometerCalibration([](int) {}, keepCalibration);
            rig.service->startCompassCalibration({}, keepCalibration);
            // Nothing runs, so these send nothing.
            rig.service->confirmAccelerometerPosition();
            rig.service->acceptCompassCalibration();
            rig.service->cancelCompassCalibration();
        };
        startCalibrations();
        QCOMPARE(calibrations.size(), 4);
        QCOMPARE(rig.service->selectedAdapter(), nullptr);

        QVERIFY(rig.service->setAdapter(QStringLiteral("crsf")));
        sendCommands();
        QVERIFY(endedAs(CommandOutcome::notSupportedByProtocol));
        {
            MessageLog log("nimbrel.console");
            rig.service->requestWaypoints();
            QCOMPARE(log.messages(), QStringList{"No MAVLink link: the mission cannot be requested"});
        }
        startCalibrations();
        QCOMPARE(calibrations.size(), 8);
        // With CRSF the calibrations still end as noLink, while the commands end as
        // notSupportedByProtocol. All eight results, four per round, are checked here.
        QVERIFY(std::ranges::all_of(calibrations, [](const auto &r) { return r.end == CalibrationEnd::noLink; }));
        QVERIFY(rig.link->written.isEmpty());

        // The link gone, CRSF or not, a command says so.
        rig.connection->setConnection(nullptr);
        sendCommands();
        // Without a connection, noLink comes before the CRSF protocol check.
        QVERIFY(endedAs(CommandOutcome::noLink));
    }

    void aModeOutsideTheTableSendsNothing()
    {
        LoopbackRig rig;
        rig.selectMavlink();
        QList<CommandResult> results;
        const auto keep = [&results](const CommandResult &result) { results << result; };
        // Both names are refused before anything is written, and each still gets one result.
        rig.service->setFlightMode(QStringLiteral("fbwa"), keep); // names are case-sensitive
        rig.service->setFlightMode(QStringLiteral("UNKNOWN"), keep);
        QVERIFY(rig.link->written.isEmpty());
        QCOMPARE(results.size(), 2);
        // Neither refused name may be reported as accepted.
        QVERIFY(std::ranges::none_of(results, &CommandResult::accepted));
    }
};

NIMBREL_TEST_CLASS(TestCommands)
#include "tst_commands.moc"
