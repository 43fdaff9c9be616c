#include "loopback_rig.h"
#include "manual_clock.h"
#include "message_log.h"
#include "mission_exchange.h"
#include "sent_frames.h"
#include "test_suite.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <optional>

using namespace nimbrel::mavlink;
using namespace std::chrono_literals;

namespace {

// Home, then three items as the planner numbers them.
QList<Waypoint> plan()
{
    return {
        Waypoint(0, {47.3977418, 8.5455939}, 0, MAV_CMD_NAV_WAYPOINT, 0, 0, 0, 0, false, true),
        Waypoint(1, {47.3991, 8.5472}, 100, MAV_CMD_NAV_TAKEOFF, 15, 0, 0, std::nan(""), false, true),
        Waypoint(2, {47.4003, 8.5449}, 120, MAV_CMD_NAV_WAYPOINT, 0, 2, 0, 0, false, true),
        Waypoint(3, {47.398, 8.546}, 80, MAV_CMD_NAV_LAND, 0, 0, 0, 0, false, true),
    };
}

// An upload's result, kept as it arrives; `calls` shows it came once.
struct UploadResult
{
    std::optional<bool> accepted;
    int calls = 0;
    MissionExchange::UploadDone done()
    {
        return [this](bool value) {
            accepted = value;
            ++calls;
        };
    }
};

MissionItemInt itemInt(const Waypoint &waypoint)
{
    return {.seq = uint16_t(waypoint.seq()), .frame = MAV_FRAME_GLOBAL_RELATIVE_ALT,
            .command = uint16_t(waypoint.command()), .current = 0, .autocontinue = 1,
            .param1 = float(waypoint.param1()), .param2 = float(waypoint.param2()),
            .param3 = float(waypoint.param3()), .param4 = float(waypoint.param4()),
            .x = int32_t(std::lround(waypoint.position().latitude() * 1e7)),
            .y = int32_t(std::lround(waypoint.position().longitude() * 1e7)), .z = float(waypoint.altitude())};
}

MissionItem itemOf(const Waypoint &waypoint)
{
    const MissionItemInt item = itemInt(waypoint);
    return {.seq = item.seq, .frame = item.frame, .command = item.command, .current = item.current,
            .autocontinue = item.autocontinue, .param1 = item.param1, .param2 = item.param2,
            .param3 = item.param3, .param4 = item.param4, .x = float(waypoint.position().latitude()),
            .y = float(waypoint.position().longitude()), .z = item.z};
}

QList<int> seqsOf(const QList<MissionRequestInt> &requests)
{
    QList<int> seqs;
    for (const MissionRequestInt &request : requests)
        seqs << request.seq;
    return seqs;
}

// The exchange on its own: a record, a sender that keeps what is written, and a clock
// that moves only when the test says. The upload's time limit is the station's own 5 s.
struct MissionRig
{
    TelemetryData record;
    SentFrames sent;
    ManualClock clock;
    std::optional<MissionExchange> exchange{std::in_place, &record, sent.sender()};

    MissionRig() { exchange->setClock(&clock); }

    void upload(const QList<Waypoint> &items, UploadResult &result)
    {
        QVERIFY(exchange->updateWaypoints(items));
        exchange->uploadMission(result.done());
    }
    void request(int seq, bool intForm = false)
    {
        if (intForm)
            exchange->handleMissionRequestInt({.target_system = 255, .seq = uint16_t(seq)});
        else
            exchange->handleMissionRequest({.target_system = 255, .seq = uint16_t(seq)});
    }
    void acknowledge(MavMissionResult type) { exchange->handleMissionAck({.target_system = 255, .type = type}); }
    void count(int items) { exchange->handleMissionCount({.target_system = 255, .count = uint16_t(items)}); }
};

} // namespace

class TestMissionExchange : public QObject
{
    Q_OBJECT

private slots:
    // The aircraft asks for each item, with MISSION_REQUEST (as ArduPilot does) or
    // MISSION_REQUEST_INT, and gets it as MISSION_ITEM_INT either way: degrees x 10^7, not
    // the 32-bit float degrees of MISSION_ITEM that put an item up to a metre off. Its
    // MISSION_ACK decides.
    void upload_data()
    {
        QTest::addColumn<bool>("intRequests");
        QTest::addColumn<int>("ackType");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("MISSION_REQUEST, accepted") << false << int(MAV_MISSION_ACCEPTED) << true;
        QTest::newRow("MISSION_REQUEST_INT, accepted") << true << int(MAV_MISSION_ACCEPTED) << true;
        QTest::newRow("refused (MAV_MISSION_ERROR)") << false << int(MAV_MISSION_ERROR) << false;
        QTest::newRow("refused (MAV_MISSION_NO_SPACE)") << true << int(MAV_MISSION_NO_SPACE) << false;
    }

    void upload()
    {
        QFETCH(bool, intRequests);
        QFETCH(int, ackType);
        QFETCH(bool, accepted);
        MissionRig rig;
        UploadResult result;
        rig.upload(plan(), result);
        QCOMPARE(rig.sent.of<MissionCount>().size(), 1);
        QCOMPARE(rig.sent.of<MissionCount>()[0].count, uint16_t(4));
        QCOMPARE(rig.sent.of<MissionCount>()[0].mission_type, uint8_t(MAV_MISSION_TYPE_MISSION));

        for (int seq = 0; seq < 4; ++seq)
            rig.request(seq, intRequests);
        const QList<MissionItemInt> sent = rig.sent.of<MissionItemInt>();
        QCOMPARE(sent.size(), 4);
        QCOMPARE(rig.sent.of<MissionItem>().size(), 0);
        QCOMPARE(sent[1].x, 473991000);
        QCOMPARE(sent[1].y, 85472000);
        QCOMPARE(sent[1].z, 100.0f);
        QCOMPARE(sent[1].frame, uint8_t(MAV_FRAME_GLOBAL_RELATIVE_ALT));
        QCOMPARE(sent[1].autocontinue, uint8_t(1));
        QCOMPARE(sent[1].command, uint16_t(MAV_CMD_NAV_TAKEOFF));
        QCOMPARE(sent[1].param1, 15.0f);
        QVERIFY(std::isnan(sent[1].param4));
        QCOMPARE(sent[3].seq, uint16_t(3));
        QCOMPARE(sent[3].mission_type, uint8_t(MAV_MISSION_TYPE_MISSION));
        QVERIFY(!result.accepted);
        rig.acknowledge(MavMissionResult(ackType));
        QCOMPARE(result.accepted, std::optional<bool>(accepted));
        QVERIFY(!rig.exchange->isUploading());
    }

    // Without an acknowledgement the upload ends refused: asked beyond its end, after 5 s
    // without a word from the aircraft, or when the exchange stops or goes away.
    void theUploadEndsWithoutAnAcknowledgement_data()
    {
        QTest::addColumn<int>("ending"); // 0: beyond the end, 1: time is up, 2: stopped, 3: destroyed
        QTest::newRow("a request beyond the mission") << 0;
        QTest::newRow("the time for the whole upload is up") << 1;
        QTest::newRow("the exchange is stopped") << 2;
        QTest::newRow("the exchange is destroyed") << 3;
    }

    void theUploadEndsWithoutAnAcknowledgement()
    {
        QFETCH(int, ending);
        MissionRig rig;
        UploadResult result;
        rig.upload(plan(), result);
        rig.request(0);
        rig.request(1);
        if (ending == 0) {
            rig.request(4);
        } else if (ending == 1) {
            rig.clock.advance(4999ms);
            QVERIFY(!result.accepted);
            rig.clock.advance(1ms);
        } else if (ending == 2) {
            rig.exchange->stop();
        } else {
            rig.exchange.reset();
        }
        QCOMPARE(result.accepted, std::optional<bool>(false));
        if (rig.exchange) {
            // Over: a late acknowledgement and requests change nothing.
            rig.acknowledge(MAV_MISSION_ACCEPTED);
            rig.request(2);
            QVERIFY(!rig.exchange->isUploading());
            rig.clock.advance(10s);
        }
        QCOMPARE(result.calls, 1);
        QCOMPARE(rig.sent.of<MissionItemInt>().size(), 2);
    }

    // The limit counts from the aircraft's last request, so a long mission over a slow
    // radio is not cut off halfway (ArduPilot would hold new items in front of old ones):
    // requests 3 s apart go on for longer than 5 s, and 5 s of silence after the last one
    // end the upload, however many came before.
    void theTimeLimitCountsFromTheLastRequest_data()
    {
        QTest::addColumn<bool>("acknowledged");
        QTest::newRow("acknowledged 4.9 s after the last request") << true;
        QTest::newRow("silent for 5 s after the last request") << false;
    }

    void theTimeLimitCountsFromTheLastRequest()
    {
        QFETCH(bool, acknowledged);
        MissionRig rig;
        UploadResult result;
        rig.upload(plan(), result);
        for (int seq = 0; seq < 4; ++seq) {
            rig.clock.advance(3s);
            rig.request(seq);
        }
        QVERIFY(!result.accepted);
        rig.clock.advance(4900ms);
        QVERIFY(!result.accepted);
        if (acknowledged)
            rig.acknowledge(MAV_MISSION_ACCEPTED);
        else
            rig.clock.advance(100ms);
        QCOMPARE(result.accepted, std::optional<bool>(acknowledged));
        QCOMPARE(rig.sent.of<MissionItemInt>().size(), 4);
    }

    // An upload after one that ran out has its own time.
    void eachUploadHasItsOwnTime()
    {
        MissionRig rig;
        UploadResult first;
        rig.upload(plan(), first);
        rig.clock.advance(5s);
        QCOMPARE(first.accepted, std::optional<bool>(false));
        rig.clock.advance(2s);
        UploadResult second;
        rig.upload(plan(), second);
        rig.clock.advance(4s);
        for (int seq = 0; seq < 4; ++seq)
            rig.request(seq);
        rig.clock.advance(999ms);
        rig.acknowledge(MAV_MISSION_ACCEPTED);
        QCOMPARE(second.accepted, std::optional<bool>(true));
        QCOMPARE(first.calls, 1);
    }

    // While an upload runs, a new mission and a second upload are refused, and the
    // aircraft still gets the first upload's items.
    void aSecondUploadIsRefusedByTheExchange()
    {
        MissionRig rig;
        UploadResult first;
        rig.upload(plan(), first);
        const QList<Waypoint> other{Waypoint(0, {-33.8688, 151.2093}, 0, MAV_CMD_NAV_WAYPOINT, 0, 0, 0, 0, false, true)};
        QVERIFY(!rig.exchange->updateWaypoints(other));
        UploadResult second;
        rig.exchange->uploadMission(second.done());
        QCOMPARE(second.accepted, std::optional<bool>(false));
        QCOMPARE(rig.sent.of<MissionCount>().size(), 1);
        for (int seq = 0; seq < 4; ++seq)
            rig.request(seq);
        QCOMPARE(rig.sent.of<MissionItemInt>().at(3).x, 473980000);
        rig.acknowledge(MAV_MISSION_ACCEPTED);
        QCOMPARE(first.accepted, std::optional<bool>(true));
    }

    void nothingToUploadGivesFalse()
    {
        MissionRig rig;
        UploadResult result;
        rig.exchange->uploadMission(result.done());
        QCOMPARE(result.accepted, std::optional<bool>(false));
        QVERIFY(rig.sent.written.isEmpty());
    }

    // Through the service: a second upload is refused before anything of the running one
    // is touched, so the record and the items the aircraft asks for stay the first's.
    void aSecondUploadIsRefusedByTheService()
    {
        LoopbackRig rig;
        MavlinkAdapter *adapter = rig.selectMavlink();
        UploadResult first;
        rig.service->uploadMission(plan(), first.done());
        QCOMPARE(rig.record()->waypoints(), plan());
        rig.aircraft(MissionRequest{.seq = 0});

        const QList<Waypoint> other{Waypoint(0, {-33.8688, 151.2093}, 0, MAV_CMD_NAV_WAYPOINT, 0, 0, 0, 0, false, true)};
        UploadResult second;
        QTest::ignoreMessage(QtInfoMsg, "航点任务正在上传，请等待上传结束");
        rig.service->uploadMission(other, second.done());
        QCOMPARE(second.accepted, std::optional<bool>(false));
        UploadResult third;
        adapter->uploadMission(third.done());
        QCOMPARE(third.accepted, std::optional<bool>(false));
        QCOMPARE(rig.record()->waypoints(), plan());
        QCOMPARE(rig.link->sentOf<MissionCount>().size(), 1);

        for (int seq = 1; seq < 4; ++seq)
            rig.aircraft(MissionRequest{.seq = uint16_t(seq)});
        QCOMPARE(rig.link->sentOf<MissionItemInt>().at(3).x, 473980000);
        rig.aircraft(MissionAck{.type = MAV_MISSION_ACCEPTED});
        QCOMPARE(first.accepted, std::optional<bool>(true));
    }

    // The adapter the service drops ends its upload as refused.
    void aDroppedAdapterEndsItsUpload()
    {
        LoopbackRig rig;
        rig.selectMavlink();
        UploadResult result;
        rig.service->uploadMission(plan(), result.done());
        rig.aircraft(MissionRequest{.seq = 0});
        rig.selectMavlink();
        QCOMPARE(result.accepted, std::optional<bool>(false));
        QCOMPARE(result.calls, 1);
    }

    // A MISSION_COUNT that comes during an upload starts a download of its own; the
    // upload still sends its own items.
    void aDownloadDuringAnUploadLeavesItsItems()
    {
        MissionRig rig;
        UploadResult result;
        rig.upload(plan(), result);
        rig.count(1);
        rig.request(2);
        QCOMPARE(rig.sent.of<MissionItemInt>().size(), 1);
        QCOMPARE(rig.sent.of<MissionItemInt>()[0].z, 120.0f);
    }

    // The list request, then MISSION_COUNT 2: item 0 is asked for, then item 1; the second
    // completes the list, which is acknowledged. Either item form.
    void download_data()
    {
        QTest::addColumn<bool>("intItems");
        QTest::newRow("MISSION_ITEM_INT") << true;
        QTest::newRow("MISSION_ITEM") << false;
    }

    void download()
    {
        QFETCH(bool, intItems);
        MissionRig rig;
        QVERIFY(rig.exchange->requestMission());
        QCOMPARE(rig.sent.of<MissionRequestList>().size(), 1);
        QCOMPARE(rig.sent.of<MissionRequestList>()[0].mission_type, uint8_t(MAV_MISSION_TYPE_MISSION));
        QTest::ignoreMessage(QtInfoMsg, "missioncount=2");
        rig.count(2);
        QCOMPARE(seqsOf(rig.sent.of<MissionRequestInt>()), QList<int>{0});
        const QList<Waypoint> mission = plan().mid(0, 2);
        const auto send = [&](const Waypoint &waypoint) {
            if (intItems)
                rig.exchange->handleMissionItemInt(itemInt(waypoint));
            else
                rig.exchange->handleMissionItem(itemOf(waypoint));
        };
        send(mission[0]);
        QCOMPARE(seqsOf(rig.sent.of<MissionRequestInt>()), (QList<int>{0, 1}));
        QVERIFY(rig.record.waypoints().isEmpty());
        send(mission[1]);
        QCOMPARE(rig.sent.of<MissionAck>().size(), 1);
        QCOMPARE(rig.sent.of<MissionAck>()[0].type, uint8_t(MAV_MISSION_ACCEPTED));
        QCOMPARE(rig.record.waypointCount(), 2);
        const QList<Waypoint> &downloaded = rig.record.waypoints();
        QCOMPARE(downloaded.size(), 2);
        if (intItems) {
            QCOMPARE(downloaded, mission);
        } else {
            // Degrees as 32-bit floats.
            QCOMPARE(downloaded[1].position().latitude(), double(float(47.3991)));
            QCOMPARE(downloaded[1].command(), int(MAV_CMD_NAV_TAKEOFF));
        }
    }

    // A plan's altitudes are above home. Items above sea level (frames 0 and 5) are made
    // relative with the home item's altitude (ArduPilot sends its home in frame 0), or
    // with the record's home altitude when the home item is not above sea level; a DO
    // command in the mission frame stays as received; above terrain (10, 11) no plan can
    // hold, and the whole mission is refused.
    void downloadedAltitudes_data()
    {
        QTest::addColumn<int>("homeFrame");
        QTest::addColumn<int>("itemFrame");
        QTest::addColumn<int>("command");
        QTest::addColumn<float>("z");
        QTest::addColumn<double>("altitude"); // NaN: refused
        const int waypoint = MAV_CMD_NAV_WAYPOINT;
        QTest::newRow("relative") << 0 << 3 << waypoint << 100.0f << 100.0;
        QTest::newRow("relative, int frame") << 0 << 6 << waypoint << 100.0f << 100.0;
        QTest::newRow("above sea level") << 0 << 0 << waypoint << 684.5f << 100.5;
        QTest::newRow("above sea level, int frame") << 0 << 5 << waypoint << 684.5f << 100.5;
        QTest::newRow("home item relative: the record's home") << 3 << 0 << waypoint << 600.0f << 100.0;
        QTest::newRow("DO command, mission frame") << 0 << 2 << int(MAV_CMD_DO_CHANGE_SPEED) << 7.0f << 7.0;
        QTest::newRow("above terrain") << 0 << 10 << waypoint << 50.0f << std::nan("");
        QTest::newRow("above terrain, int frame") << 0 << 11 << waypoint << 50.0f << std::nan("");
    }

    void downloadedAltitudes()
    {
        QFETCH(int, homeFrame);
        QFETCH(int, itemFrame);
        QFETCH(int, command);
        QFETCH(float, z);
        QFETCH(double, altitude);
        MissionRig rig;
        rig.record.updateHome({47.3977418, 8.5455939}, 500);
        const QList<Waypoint> before = plan();
        rig.record.updateWaypoints(before, int(before.size()));
        QSignalSpy completed(&*rig.exchange, &MissionExchange::downloadCompleted);
        QSignalSpy refused(&*rig.exchange, &MissionExchange::downloadRefused);
        MissionItemInt home = itemInt(plan()[0]);
        home.frame = uint8_t(homeFrame);
        home.z = homeFrame == MAV_FRAME_GLOBAL ? 584.0f : 0.0f;
        MissionItemInt item = itemInt(plan()[2]);
        item.seq = 1;
        item.frame = uint8_t(itemFrame);
        item.command = uint16_t(command);
        item.z = z;
        rig.count(2);
        rig.exchange->handleMissionItemInt(home);
        rig.exchange->handleMissionItemInt(item);
        QCOMPARE(rig.sent.of<MissionAck>().size(), 1);
        if (std::isnan(altitude)) {
            QCOMPARE(refused.size(), 1);
            QCOMPARE(refused[0], (QVariantList{1, itemFrame}));
            QVERIFY(completed.isEmpty());
            QCOMPARE(rig.record.waypoints(), before);
            return;
        }
        QCOMPARE(completed.size(), 1);
        const QList<Waypoint> mission = rig.record.waypoints();
        QCOMPARE(completed[0][0].value<QList<Waypoint>>(), mission);
        QCOMPARE(mission.size(), 2);
        QCOMPARE(mission[0].altitude(), double(home.z));
        QCOMPARE(mission[1].altitude(), altitude);
        QCOMPARE(mission[1].command(), command);
        QCOMPARE(mission[1].position(), plan()[2].position());
    }

    // What the planner follows: the start of each download, each new item, and the end.
    // Repeats are no progress; a count of 0 is a whole mission of none.
    void theDownloadTellsItsProgress()
    {
        MissionRig rig;
        QSignalSpy started(&*rig.exchange, &MissionExchange::downloadStarted);
        QSignalSpy progressed(&*rig.exchange, &MissionExchange::downloadProgressed);
        QSignalSpy completed(&*rig.exchange, &MissionExchange::downloadCompleted);
        rig.count(3);
        QCOMPARE(started.size(), 1);
        rig.exchange->handleMissionItemInt(itemInt(plan()[0]));
        rig.exchange->handleMissionItemInt(itemInt(plan()[0]));
        rig.exchange->handleMissionItemInt(itemInt(plan()[1]));
        QCOMPARE(progressed.size(), 2);
        QVERIFY(completed.isEmpty());
        rig.exchange->handleMissionItemInt(itemInt(plan()[2]));
        QCOMPARE(progressed.size(), 3);
        QCOMPARE(completed.size(), 1);

        rig.count(0);
        QCOMPARE(started.size(), 2);
        QCOMPARE(completed.size(), 2);
        QVERIFY(completed[1][0].value<QList<Waypoint>>().isEmpty());
        QCOMPARE(rig.record.waypoints(), plan().mid(0, 3));
    }

    // Through the service: the list request goes out on the link.
    void theServiceAsksForTheList()
    {
        LoopbackRig rig;
        rig.selectMavlink();
        rig.service->requestWaypoints();
        QCOMPARE(rig.link->sentOf<MissionRequestList>().size(), 1);
    }

    // Items may come repeated or out of order: each seq counts once, the lowest missing
    // one is asked for, and the list goes to the record only once all have come.
    void itemsOutOfOrderAndRepeated()
    {
        MissionRig rig;
        const QList<Waypoint> mission = plan();
        rig.count(4);
        rig.exchange->handleMissionItemInt(itemInt(mission[0]));
        rig.exchange->handleMissionItemInt(itemInt(mission[0])); // repeated: answered before, nothing asked
        rig.exchange->handleMissionItemInt(itemInt(mission[2])); // early: item 1 is still missing
        rig.exchange->handleMissionItemInt(itemInt(mission[3]));
        QVERIFY(rig.record.waypoints().isEmpty());
        rig.exchange->handleMissionItemInt(itemInt(mission[1]));
        QCOMPARE(seqsOf(rig.sent.of<MissionRequestInt>()), (QList<int>{0, 1, 1, 1}));
        QCOMPARE(rig.record.waypoints(), mission);
        QCOMPARE(rig.sent.of<MissionAck>().size(), 1);
        rig.exchange->handleMissionItemInt(itemInt(mission[3])); // after the end: dropped
        QCOMPARE(rig.sent.of<MissionAck>().size(), 1);
    }

    // The record holds the mission last completed; a later download leaves it alone
    // until that one is complete, and a partial list is never handed over.
    void theRecordKeepsTheLastWholeMission()
    {
        MissionRig rig;
        const QList<Waypoint> mission = plan();
        rig.count(4);
        for (const Waypoint &waypoint : mission)
            rig.exchange->handleMissionItemInt(itemInt(waypoint));
        QCOMPARE(rig.record.waypoints(), mission);

        rig.count(3);
        rig.exchange->handleMissionItemInt(itemInt(mission[0]));
        rig.count(0); // nothing is asked, nothing changes
        rig.exchange->handleMissionItemInt(itemInt(mission[1]));
        QCOMPARE(rig.record.waypoints(), mission);
        QCOMPARE(rig.record.waypointCount(), 4);
        QCOMPARE(rig.sent.of<MissionRequestInt>().size(), 4 + 2);
    }

    void aStrayItemIsDropped()
    {
        MissionRig rig;
        rig.exchange->handleMissionItemInt(itemInt(plan()[0]));
        MessageLog log("nimbrel.console");
        rig.exchange->handleMissionItem(itemOf(plan()[1]));
        QCOMPARE(log.startingWith(QStringLiteral("item=MISSION_ITEM {")).size(), 1);
        QVERIFY(rig.record.waypoints().isEmpty());
        QVERIFY(rig.sent.written.isEmpty());
    }

    // The item the aircraft reports as current, from the mission last uploaded or
    // downloaded; a downloaded item carries the flag when it is that one.
    void theCurrentItem()
    {
        MissionRig rig;
        UploadResult result;
        rig.upload(plan(), result);
        rig.exchange->handleMissionCurrent({.seq = 2});
        QCOMPARE(rig.record.currentWaypoint().value<Waypoint>(), plan()[2]);
        rig.exchange->handleMissionCurrent({.seq = 9});
        QCOMPARE(rig.record.currentWaypoint().value<Waypoint>(), plan()[2]);

        rig.exchange->handleMissionCurrent({.seq = 1});
        rig.acknowledge(MAV_MISSION_ACCEPTED);
        rig.count(2);
        rig.exchange->handleMissionItemInt(itemInt(plan()[0]));
        rig.exchange->handleMissionItemInt(itemInt(plan()[1]));
        QVERIFY(!rig.record.waypoints()[0].current());
        QVERIFY(rig.record.waypoints()[1].current());
    }

    // An item that cannot be put in a frame ends the upload at once.
    void anUnsendableItemEndsTheUpload()
    {
        MissionRig rig;
        UploadResult result;
        rig.upload({Waypoint(0, {95, 8}, 0, MAV_CMD_NAV_WAYPOINT, 0, 0, 0, 0, false, true)}, result);
        QTest::ignoreMessage(QtInfoMsg, "上传航点任务失败: 位置无效");
        rig.request(0, true);
        QCOMPARE(result.accepted, std::optional<bool>(false));
    }
};

NIMBREL_TEST_CLASS(TestMissionExchange)
#include "tst_mission_exchange.moc"
