#include "loopback_rig.h"
#include "message_log.h"
#include "test_suite.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace nimbrel::mavlink;
using namespace std::chrono_literals;

namespace {

// Home, then three items as the planner numbers them.
QList<Waypoint> plan()
{
    return {
        Waypoint(0, {47.3977418, 8.5455939}, 0, 16, 0, 0, 0, 0, false, true),
        Waypoint(1, {47.3991, 8.5472}, 100, 22, 15, 0, 0, std::nan(""), false, true), // takeoff
        Waypoint(2, {47.4003, 8.5449}, 120, 16, 0, 2, 0, 0, false, true),
        Waypoint(3, {47.398, 8.546}, 80, 21, 0, 0, 0, 0, false, true), // land
    };
}

MavlinkAdapter::Timings timings(std::chrono::milliseconds upload = 10min)
{
    return {.parameterWatchdog = 10min, .missionUpload = upload};
}

// An upload's result, kept as it arrives; `calls` shows it came once.
struct UploadResult
{
    std::optional<bool> accepted;
    int calls = 0;
    ProtocolAdapter::UploadDone done()
    {
        return [this](bool value) {
            accepted = value;
            ++calls;
        };
    }
};

MissionItemInt itemInt(const Waypoint &waypoint)
{
    return {.seq = uint16_t(waypoint.seq()), .frame = 3, .command = uint16_t(waypoint.command()), .current = 0,
            .autocontinue = 1, .param1 = float(waypoint.param1()), .param2 = float(waypoint.param2()),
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

} // namespace

class TestMissionExchange : public QObject
{
    Q_OBJECT

private slots:
    // The aircraft asks for each item, with MISSION_REQUEST (as ArduPilot does) or
    // MISSION_REQUEST_INT, and gets it in the form it asked for; its MISSION_ACK decides.
    void upload_data()
    {
        QTest::addColumn<bool>("intRequests");
        QTest::addColumn<int>("ackType");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("MISSION_REQUEST, accepted") << false << 0 << true;
        QTest::newRow("MISSION_REQUEST_INT, accepted") << true << 0 << true;
        QTest::newRow("refused (MAV_MISSION_ERROR)") << false << 1 << false;
        QTest::newRow("refused (MAV_MISSION_NO_SPACE)") << true << 4 << false;
    }

    void upload()
    {
        QFETCH(bool, intRequests);
        QFETCH(int, ackType);
        QFETCH(bool, accepted);
        LoopbackRig rig(timings());
        rig.selectMavlink();
        UploadResult result;
        rig.service->uploadMission(plan(), result.done());
        QCOMPARE(rig.record()->waypoints(), plan());
        QCOMPARE(rig.link->sentOf<MissionCount>().size(), 1);
        QCOMPARE(rig.link->sentOf<MissionCount>()[0].count, uint16_t(4));

        for (int seq = 0; seq < 4; ++seq) {
            if (intRequests)
                rig.aircraft(MissionRequestInt{.target_system = 255, .seq = uint16_t(seq)});
            else
                rig.aircraft(MissionRequest{.target_system = 255, .seq = uint16_t(seq)});
        }
        const Waypoint takeoff = plan()[1];
        if (intRequests) {
            const QList<MissionItemInt> sent = rig.link->sentOf<MissionItemInt>();
            QCOMPARE(sent.size(), 4);
            QCOMPARE(rig.link->sentOf<MissionItem>().size(), 0);
            QCOMPARE(sent[1].x, 473991000);
            QCOMPARE(sent[1].y, 85472000);
            QCOMPARE(sent[1].command, uint16_t(22));
            QCOMPARE(sent[1].param1, 15.0f);
            QVERIFY(std::isnan(sent[1].param4));
            QCOMPARE(sent[3].seq, uint16_t(3));
            QCOMPARE(sent[3].mission_type, uint8_t(0));
        } else {
            const QList<MissionItem> sent = rig.link->sentOf<MissionItem>();
            QCOMPARE(sent.size(), 4);
            QCOMPARE(rig.link->sentOf<MissionItemInt>().size(), 0);
            QCOMPARE(sent[1].x, float(takeoff.position().latitude()));
            QCOMPARE(sent[1].z, 100.0f);
            QCOMPARE(sent[1].frame, uint8_t(3));
            QCOMPARE(sent[1].autocontinue, uint8_t(1));
        }
        QVERIFY(!result.accepted);
        rig.aircraft(MissionAck{.target_system = 255, .type = uint8_t(ackType)});
        QCOMPARE(result.accepted, std::optional<bool>(accepted));
        QVERIFY(!qobject_cast<MavlinkAdapter *>(rig.service->selectedAdapter())->isUploadingMission());
    }

    void theUploadEndsWithoutAnAcknowledgement_data()
    {
        QTest::addColumn<int>("ending"); // 0: asked beyond the end, 1: time is up, 2: new connect
        QTest::newRow("a request beyond the mission") << 0;
        QTest::newRow("the time for the whole upload is up") << 1;
        QTest::newRow("the adapter is replaced") << 2;
    }

    void theUploadEndsWithoutAnAcknowledgement()
    {
        QFETCH(int, ending);
        LoopbackRig rig(timings(30ms));
        MavlinkAdapter *adapter = rig.selectMavlink();
        UploadResult result;
        rig.service->uploadMission(plan(), result.done());
        rig.aircraft(MissionRequest{.seq = 0});
        rig.aircraft(MissionRequest{.seq = 1});
        if (ending == 0)
            rig.aircraft(MissionRequest{.seq = 4});
        else if (ending == 2)
            rig.selectMavlink();
        if (ending != 1)
            QCOMPARE(result.accepted, std::optional<bool>(false));
        QTRY_COMPARE(result.accepted, std::optional<bool>(false));
        if (ending != 2) {
            // Over: a late acknowledgement and requests change nothing.
            rig.aircraft(MissionAck{.type = 0});
            rig.aircraft(MissionRequest{.seq = 2});
            QVERIFY(!adapter->isUploadingMission());
        }
        QCOMPARE(result.calls, 1);
        QCOMPARE(rig.link->sentOf<MissionItem>().size(), 2);
    }

    // The time limit is the whole upload's, from its MISSION_COUNT: an upload after one
    // that ran out has its own.
    void eachUploadHasItsOwnTime()
    {
        LoopbackRig rig(timings(40ms));
        rig.selectMavlink();
        UploadResult first;
        rig.service->uploadMission(plan(), first.done());
        QTRY_COMPARE(first.accepted, std::optional<bool>(false));
        UploadResult second;
        rig.service->uploadMission(plan(), second.done());
        for (int seq = 0; seq < 4; ++seq)
            rig.aircraft(MissionRequest{.seq = uint16_t(seq)});
        rig.aircraft(MissionAck{.type = 0});
        QCOMPARE(second.accepted, std::optional<bool>(true));
    }

    // A second upload is refused before anything of the running one is touched: the
    // record and the items the aircraft asks for stay the first upload's.
    void aSecondUploadIsRefused()
    {
        LoopbackRig rig(timings());
        MavlinkAdapter *adapter = rig.selectMavlink();
        UploadResult first;
        rig.service->uploadMission(plan(), first.done());
        rig.aircraft(MissionRequest{.seq = 0});

        const QList<Waypoint> other{Waypoint(0, {-33.8688, 151.2093}, 0, 16, 0, 0, 0, 0, false, true)};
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
        QCOMPARE(rig.link->sentOf<MissionItem>().at(3).x, float(plan()[3].position().latitude()));
        rig.aircraft(MissionAck{.type = 0});
        QCOMPARE(first.accepted, std::optional<bool>(true));
    }

    // A MISSION_COUNT that comes during an upload starts a download of its own; the
    // upload still sends its own items.
    void aDownloadDuringAnUploadLeavesItsItems()
    {
        LoopbackRig rig(timings());
        rig.selectMavlink();
        UploadResult result;
        rig.service->uploadMission(plan(), result.done());
        rig.aircraft(MissionCount{.count = 1});
        rig.aircraft(MissionRequest{.seq = 2});
        QCOMPARE(rig.link->sentOf<MissionItem>().size(), 1);
        QCOMPARE(rig.link->sentOf<MissionItem>()[0].z, 120.0f);
    }

    // MISSION_COUNT 2: item 0 is asked for, then item 1; the second completes the list,
    // which is acknowledged. Either item form.
    void download_data()
    {
        QTest::addColumn<bool>("intItems");
        QTest::newRow("MISSION_ITEM_INT") << true;
        QTest::newRow("MISSION_ITEM") << false;
    }

    void download()
    {
        QFETCH(bool, intItems);
        LoopbackRig rig(timings());
        rig.selectMavlink();
        rig.service->requestWaypoints();
        QCOMPARE(rig.link->sentOf<MissionRequestList>().size(), 1);
        QTest::ignoreMessage(QtInfoMsg, "missioncount=2");
        rig.aircraft(MissionCount{.target_system = 255, .count = 2});
        QCOMPARE(seqsOf(rig.link->sentOf<MissionRequestInt>()), QList<int>{0});
        const QList<Waypoint> mission = plan().mid(0, 2);
        const auto send = [&](const Waypoint &waypoint) {
            if (intItems)
                rig.aircraft(itemInt(waypoint));
            else
                rig.aircraft(itemOf(waypoint));
        };
        send(mission[0]);
        QCOMPARE(seqsOf(rig.link->sentOf<MissionRequestInt>()), (QList<int>{0, 1}));
        QVERIFY(rig.record()->waypoints().isEmpty());
        send(mission[1]);
        QCOMPARE(rig.link->sentOf<MissionAck>().size(), 1);
        QCOMPARE(rig.link->sentOf<MissionAck>()[0].type, uint8_t(0));
        QCOMPARE(rig.record()->waypointCount(), 2);
        const QList<Waypoint> &downloaded = rig.record()->waypoints();
        QCOMPARE(downloaded.size(), 2);
        if (intItems) {
            QCOMPARE(downloaded, mission);
        } else {
            // Degrees as 32-bit floats.
            QCOMPARE(downloaded[1].position().latitude(), double(float(47.3991)));
            QCOMPARE(downloaded[1].command(), 22);
        }
    }

    // Items may come repeated or out of order: each seq counts once, the lowest missing
    // one is asked for, and the list goes to the record only once all have come.
    void itemsOutOfOrderAndRepeated()
    {
        LoopbackRig rig(timings());
        rig.selectMavlink();
        const QList<Waypoint> mission = plan();
        rig.aircraft(MissionCount{.count = 4});
        rig.aircraft(itemInt(mission[0]));
        rig.aircraft(itemInt(mission[0]));     // repeated: answered before, nothing asked
        rig.aircraft(itemInt(mission[2]));     // early: item 1 is still missing
        rig.aircraft(itemInt(mission[3]));
        QVERIFY(rig.record()->waypoints().isEmpty());
        rig.aircraft(itemInt(mission[1]));
        QCOMPARE(seqsOf(rig.link->sentOf<MissionRequestInt>()), (QList<int>{0, 1, 1, 1}));
        QCOMPARE(rig.record()->waypoints(), mission);
        QCOMPARE(rig.link->sentOf<MissionAck>().size(), 1);
        rig.aircraft(itemInt(mission[3])); // after the end: dropped
        QCOMPARE(rig.link->sentOf<MissionAck>().size(), 1);
    }

    // The record holds the mission last completed; a later download leaves it alone
    // until that one is complete, and a partial list is never handed over.
    void theRecordKeepsTheLastWholeMission()
    {
        LoopbackRig rig(timings());
        rig.selectMavlink();
        const QList<Waypoint> mission = plan();
        rig.aircraft(MissionCount{.count = 4});
        for (const Waypoint &waypoint : mission)
            rig.aircraft(itemInt(waypoint));
        QCOMPARE(rig.record()->waypoints(), mission);

        rig.aircraft(MissionCount{.count = 3});
        rig.aircraft(itemInt(mission[0]));
        rig.aircraft(MissionCount{.count = 0}); // nothing is asked, nothing changes
        rig.aircraft(itemInt(mission[1]));
        QCOMPARE(rig.record()->waypoints(), mission);
        QCOMPARE(rig.record()->waypointCount(), 4);
        QCOMPARE(rig.link->sentOf<MissionRequestInt>().size(), 4 + 2);
    }

    void aStrayItemIsDropped()
    {
        LoopbackRig rig(timings());
        rig.selectMavlink();
        rig.aircraft(itemInt(plan()[0]));
        MessageLog log("nimbrel.console");
        rig.aircraft(itemOf(plan()[1]));
        QCOMPARE(log.startingWith(QStringLiteral("item=MISSION_ITEM {")).size(), 1);
        QVERIFY(rig.record()->waypoints().isEmpty());
        QVERIFY(rig.link->written.isEmpty());
    }

    // The item the aircraft reports as current, from the mission last uploaded or
    // downloaded; a downloaded item carries the flag when it is that one.
    void theCurrentItem()
    {
        LoopbackRig rig(timings());
        rig.selectMavlink();
        UploadResult result;
        rig.service->uploadMission(plan(), result.done());
        rig.aircraft(MissionCurrent{.seq = 2});
        QCOMPARE(rig.record()->currentWaypoint().value<Waypoint>(), plan()[2]);
        rig.aircraft(MissionCurrent{.seq = 9});
        QCOMPARE(rig.record()->currentWaypoint().value<Waypoint>(), plan()[2]);

        rig.aircraft(MissionCurrent{.seq = 1});
        rig.aircraft(MissionAck{.type = 0});
        rig.aircraft(MissionCount{.count = 2});
        rig.aircraft(itemInt(plan()[0]));
        rig.aircraft(itemInt(plan()[1]));
        QVERIFY(!rig.record()->waypoints()[0].current());
        QVERIFY(rig.record()->waypoints()[1].current());
    }

    // An item that cannot be put in a frame ends the upload at once.
    void anUnsendableItemEndsTheUpload()
    {
        LoopbackRig rig(timings());
        rig.selectMavlink();
        UploadResult result;
        const QList<Waypoint> items{Waypoint(0, {95, 8}, 0, 16, 0, 0, 0, 0, false, true)};
        rig.service->uploadMission(items, result.done());
        QTest::ignoreMessage(QtInfoMsg, "上传航点任务失败: 位置无效");
        rig.aircraft(MissionRequestInt{.seq = 0});
        QCOMPARE(result.accepted, std::optional<bool>(false));
    }
};

NIMBREL_TEST_CLASS(TestMissionExchange)
#include "tst_mission_exchange.moc"
