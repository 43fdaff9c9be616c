#include "known_plan.h"
#include "loopback_rig.h"
#include "manual_clock.h"
#include "message_log.h"
#include "mission_exchange.h"
#include "sent_frames.h"
#include "test_suite.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>
#include <optional>

using namespace nimbrel::mavlink;
using namespace std::chrono_literals;

namespace {

// Home, then three items as the planner numbers them.
using Outcome = MissionUploadResult::Outcome;
using Reason = MissionDownloadFailure::Reason;

// An upload's result, kept as it arrives; `accepted` is its success, `calls` shows it came once.
struct UploadResult
{
    std::optional<MissionUploadResult> result;
    std::optional<bool> accepted;
    int calls = 0;
    MissionExchange::UploadDone done()
    {
        return [this](const MissionUploadResult &value) {
            result = value;
            accepted = value.succeeded();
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
    void acknowledge(MavMissionResult type, uint8_t missionType = MAV_MISSION_TYPE_MISSION, uint8_t target = 255)
    {
        exchange->handleMissionAck({.target_system = target, .type = type, .mission_type = missionType});
    }
    void count(int items, uint8_t missionType = MAV_MISSION_TYPE_MISSION, uint8_t target = 255)
    {
        exchange->handleMissionCount(
            {.target_system = target, .count = uint16_t(items), .mission_type = missionType});
    }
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

    // Only the aircraft's MISSION_ACK of the mission, after it asked for and got every
    // item, is a success. An ACCEPTED before that is a failure of its own; an ACK of the
    // fence or rally points, or one addressed to another station, does not end the upload;
    // a refusal keeps the aircraft's reason.
    void theUploadEndsInTheAircraftsAnswer_data()
    {
        QTest::addColumn<int>("requested"); // items asked for before the answer
        QTest::addColumn<int>("ackType");
        QTest::addColumn<int>("missionType");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("outcome"); // -1: the upload still runs
        const int mission = MAV_MISSION_TYPE_MISSION;
        QTest::newRow("accepted after every item") << 4 << int(MAV_MISSION_ACCEPTED) << mission << 255
                                                   << int(Outcome::accepted);
        QTest::newRow("accepted, broadcast") << 4 << int(MAV_MISSION_ACCEPTED) << mission << 0
                                             << int(Outcome::accepted);
        QTest::newRow("accepted after 2 of 4") << 2 << int(MAV_MISSION_ACCEPTED) << mission << 255
                                               << int(Outcome::acceptedEarly);
        QTest::newRow("accepted before any item") << 0 << int(MAV_MISSION_ACCEPTED) << mission << 255
                                                  << int(Outcome::acceptedEarly);
        QTest::newRow("fence accepted before any item")
            << 0 << int(MAV_MISSION_ACCEPTED) << int(MAV_MISSION_TYPE_FENCE) << 255 << -1;
        QTest::newRow("rally refused") << 4 << int(MAV_MISSION_ERROR) << int(MAV_MISSION_TYPE_RALLY) << 255 << -1;
        QTest::newRow("accepted for another station") << 4 << int(MAV_MISSION_ACCEPTED) << mission << 254 << -1;
        QTest::newRow("no space") << 1 << int(MAV_MISSION_NO_SPACE) << mission << 255 << int(Outcome::refused);
        // ArduPilot's answer to a late copy of an item it asked for twice: it goes on asking.
        QTest::newRow("invalid sequence of a late copy") << 3 << int(MAV_MISSION_INVALID_SEQUENCE) << mission << 255
                                                         << -1;
        QTest::newRow("denied after every item") << 4 << int(MAV_MISSION_DENIED) << mission << 255
                                                 << int(Outcome::refused);
    }

    void theUploadEndsInTheAircraftsAnswer()
    {
        QFETCH(int, requested);
        QFETCH(int, ackType);
        QFETCH(int, missionType);
        QFETCH(int, target);
        QFETCH(int, outcome);
        MissionRig rig;
        UploadResult result;
        rig.upload(plan(), result);
        for (int seq = 0; seq < requested; ++seq)
            rig.request(seq);
        rig.acknowledge(MavMissionResult(ackType), uint8_t(missionType), uint8_t(target));
        if (outcome < 0) {
            QVERIFY(!result.result);
            QVERIFY(rig.exchange->isUploading());
            QVERIFY(rig.record.waypoints().isEmpty());
            // The mission's own ACK still ends it.
            for (int seq = requested; seq < 4; ++seq)
                rig.request(seq);
            rig.acknowledge(MAV_MISSION_ACCEPTED);
            QCOMPARE(result.result->outcome, Outcome::accepted);
            return;
        }
        QCOMPARE(result.calls, 1);
        QCOMPARE(int(result.result->outcome), outcome);
        QCOMPARE(result.result->itemCount, 4);
        QCOMPARE(result.result->sentCount, requested);
        if (Outcome(outcome) == Outcome::refused)
            QCOMPARE(int(result.result->ackType), ackType);
        // Only an accepted upload is the aircraft's mission.
        QCOMPARE(rig.record.waypoints(), Outcome(outcome) == Outcome::accepted ? plan() : QList<Waypoint>{});
    }

    // Requests of the fence or rally points, or for another station, are not the
    // mission's: nothing is sent for them.
    void requestsOfAnotherTransferAreNotAnswered_data()
    {
        QTest::addColumn<int>("missionType");
        QTest::addColumn<int>("target");
        QTest::newRow("fence") << int(MAV_MISSION_TYPE_FENCE) << 255;
        QTest::newRow("rally") << int(MAV_MISSION_TYPE_RALLY) << 255;
        QTest::newRow("another station") << int(MAV_MISSION_TYPE_MISSION) << 1;
    }

    void requestsOfAnotherTransferAreNotAnswered()
    {
        QFETCH(int, missionType);
        QFETCH(int, target);
        MissionRig rig;
        UploadResult result;
        rig.upload(plan(), result);
        rig.exchange->handleMissionRequestInt(
            {.target_system = uint8_t(target), .seq = 0, .mission_type = uint8_t(missionType)});
        rig.exchange->handleMissionRequest(
            {.target_system = uint8_t(target), .seq = 9, .mission_type = uint8_t(missionType)});
        QVERIFY(rig.sent.of<MissionItemInt>().isEmpty());
        QVERIFY(rig.exchange->isUploading());
    }

    // Each unanswered request of a download (the list, then each item) is repeated after
    // its wait, as often as the timings say; the aircraft's answer at any repeat goes on,
    // and only a request unanswered after every repeat ends the download, with how far it came.
    void aDownloadAsksAgainBeforeItGivesUp_data()
    {
        QTest::addColumn<int>("answeredItems"); // items answered at once; -1: not even the list
        QTest::addColumn<int>("lateAnswerAfter"); // waits before the next item comes; -1: never
        QTest::addColumn<int>("retries");
        QTest::addColumn<QList<int>>("requests"); // the seqs asked for, in order
        QTest::addColumn<int>("lists");           // MISSION_REQUEST_LIST sent
        QTest::addColumn<int>("reason");          // -1: whole
        QTest::newRow("the list is never answered") << -1 << -1 << 3 << QList<int>{} << 4 << int(Reason::noAnswer);
        QTest::newRow("item 4 of 6 never comes")
            << 4 << -1 << 3 << QList<int>{0, 1, 2, 3, 4, 4, 4, 4} << 1 << int(Reason::stoppedAnswering);
        QTest::newRow("one repeat only") << 4 << -1 << 1 << QList<int>{0, 1, 2, 3, 4, 4} << 1
                                         << int(Reason::stoppedAnswering);
        QTest::newRow("item 4 comes after two repeats")
            << 4 << 2 << 3 << QList<int>{0, 1, 2, 3, 4, 4, 4, 5} << 1 << -1;
        QTest::newRow("item 0 never comes") << 0 << -1 << 3 << QList<int>{0, 0, 0, 0} << 1
                                            << int(Reason::stoppedAnswering);
    }

    void aDownloadAsksAgainBeforeItGivesUp()
    {
        QFETCH(int, answeredItems);
        QFETCH(int, lateAnswerAfter);
        QFETCH(int, retries);
        QFETCH(QList<int>, requests);
        QFETCH(int, lists);
        QFETCH(int, reason);
        MissionRig rig;
        constexpr auto wait = 200ms;
        rig.exchange->setTimings({.downloadAnswer = wait, .downloadRetries = retries});
        QSignalSpy completed(&*rig.exchange, &MissionExchange::downloadCompleted);
        QSignalSpy failed(&*rig.exchange, &MissionExchange::downloadFailed);
        QList<Waypoint> mission = plan();
        mission << Waypoint(4, {47.401, 8.547}, 90, MAV_CMD_NAV_WAYPOINT, 0, 0, 0, 0, false, true)
                << Waypoint(5, {47.402, 8.548}, 90, MAV_CMD_NAV_WAYPOINT, 0, 0, 0, 0, false, true);
        QVERIFY(rig.exchange->requestMission());
        if (answeredItems >= 0) {
            rig.clock.advance(wait - 1ms);
            rig.count(int(mission.size()));
            for (int seq = 0; seq < answeredItems; ++seq)
                rig.exchange->handleMissionItemInt(itemInt(mission[seq]));
        }
        for (int waited = 0; waited < 10 && failed.isEmpty() && completed.isEmpty(); ++waited) {
            if (waited == lateAnswerAfter)
                for (int seq = answeredItems; seq < mission.size(); ++seq)
                    rig.exchange->handleMissionItemInt(itemInt(mission[seq]));
            rig.clock.advance(wait - 1ms);
            QVERIFY(failed.isEmpty());
            rig.clock.advance(1ms);
        }
        QCOMPARE(seqsOf(rig.sent.of<MissionRequestInt>()), requests);
        QCOMPARE(rig.sent.of<MissionRequestList>().size(), lists);
        if (reason < 0) {
            QCOMPARE(completed.size(), 1);
            QCOMPARE(rig.record.waypoints(), mission);
            return;
        }
        QCOMPARE(failed.size(), 1);
        const auto failure = failed[0][0].value<MissionDownloadFailure>();
        QCOMPARE(int(failure.reason), reason);
        QCOMPARE(failure.received, std::max(answeredItems, 0));
        QCOMPARE(failure.count, answeredItems < 0 ? 0 : int(mission.size()));
        QVERIFY(rig.record.waypoints().isEmpty());
        // Over: a late item is not taken, nothing more is asked.
        const qsizetype asked = rig.sent.written.size();
        rig.exchange->handleMissionItemInt(itemInt(mission[std::max(answeredItems, 0)]));
        rig.clock.advance(10s);
        QCOMPARE(rig.sent.written.size(), asked);
        QVERIFY(completed.isEmpty());
    }

    // An item whose kind has a position must have a sound one: finite, within ±90° and
    // ±180°, at a finite altitude. Otherwise the download fails with its number and the
    // record keeps what it held. A command without a position may carry anything there.
    void anItemWithoutAValidPositionFailsTheDownload_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<float>("z");
        QTest::addColumn<bool>("legacy"); // MISSION_ITEM (floats) rather than MISSION_ITEM_INT
        QTest::addColumn<bool>("valid");
        const double nan = std::nan("");
        const double inf = std::numeric_limits<double>::infinity();
        const int waypoint = MAV_CMD_NAV_WAYPOINT;
        QTest::newRow("NaN latitude") << waypoint << nan << 8.5 << 100.0f << true << false;
        QTest::newRow("infinite longitude") << waypoint << 47.4 << inf << 100.0f << true << false;
        QTest::newRow("NaN altitude") << waypoint << 47.4 << 8.5 << float(nan) << true << false;
        QTest::newRow("latitude 90.5") << waypoint << 90.5 << 8.5 << 100.0f << false << false;
        QTest::newRow("longitude -180.5") << waypoint << 47.4 << -180.5 << 100.0f << false << false;
        QTest::newRow("loiter at latitude 200") << int(MAV_CMD_NAV_LOITER_TIME) << 200.0 << 8.5 << 100.0f << false
                                                << false;
        QTest::newRow("landing NaN") << int(MAV_CMD_NAV_LAND) << nan << nan << 0.0f << true << false;
        QTest::newRow("the poles and the antimeridian") << waypoint << -90.0 << 180.0 << 100.0f << false << true;
        QTest::newRow("DO_JUMP with NaN") << int(MAV_CMD_DO_JUMP) << nan << nan << float(nan) << true << true;
        QTest::newRow("DO_CHANGE_SPEED out of range") << int(MAV_CMD_DO_CHANGE_SPEED) << 100.0 << 200.0 << 0.0f
                                                      << false << true;
    }

    void anItemWithoutAValidPositionFailsTheDownload()
    {
        QFETCH(int, command);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(float, z);
        QFETCH(bool, legacy);
        QFETCH(bool, valid);
        MissionRig rig;
        QSignalSpy completed(&*rig.exchange, &MissionExchange::downloadCompleted);
        QSignalSpy failed(&*rig.exchange, &MissionExchange::downloadFailed);
        rig.count(3);
        rig.exchange->handleMissionItemInt(itemInt(plan()[0]));
        MissionItemInt odd = itemInt(plan()[1]);
        odd.command = uint16_t(command);
        odd.z = z;
        if (legacy) {
            MissionItem item = itemOf(plan()[1]);
            item.command = odd.command;
            item.z = z;
            item.x = float(latitude);
            item.y = float(longitude);
            rig.exchange->handleMissionItem(item);
        } else {
            odd.x = int32_t(std::lround(latitude * 1e7));
            odd.y = int32_t(std::lround(longitude * 1e7));
            rig.exchange->handleMissionItemInt(odd);
        }
        rig.exchange->handleMissionItemInt(itemInt(plan()[2]));
        if (valid) {
            QCOMPARE(completed.size(), 1);
            QCOMPARE(rig.record.waypoints().size(), 3);
            return;
        }
        QCOMPARE(failed.size(), 1);
        const auto failure = failed[0][0].value<MissionDownloadFailure>();
        QCOMPARE(failure.reason, Reason::invalidPosition);
        QCOMPARE(failure.seq, 1);
        QVERIFY(completed.isEmpty());
        QVERIFY(rig.record.waypoints().isEmpty());
        QCOMPARE(seqsOf(rig.sent.of<MissionRequestInt>()), (QList<int>{0, 1}));
    }

    // Only the mission for this station is downloaded: a MISSION_COUNT or an item of the
    // fence or rally points, or addressed to another system (a second ground station, a
    // companion computer), starts or feeds nothing.
    void onlyTheMissionForThisStationIsTaken_data()
    {
        QTest::addColumn<int>("missionType");
        QTest::addColumn<int>("target");
        QTest::newRow("fence") << int(MAV_MISSION_TYPE_FENCE) << 255;
        QTest::newRow("rally") << int(MAV_MISSION_TYPE_RALLY) << 255;
        QTest::newRow("another system") << int(MAV_MISSION_TYPE_MISSION) << 1;
        QTest::newRow("another station") << int(MAV_MISSION_TYPE_MISSION) << 254;
    }

    void onlyTheMissionForThisStationIsTaken()
    {
        QFETCH(int, missionType);
        QFETCH(int, target);
        MissionRig rig;
        QSignalSpy started(&*rig.exchange, &MissionExchange::downloadStarted);
        rig.count(2, uint8_t(missionType), uint8_t(target));
        QVERIFY(started.isEmpty());
        QVERIFY(rig.sent.written.isEmpty());

        // Stray items inside the station's own download are not its items.
        rig.count(2);
        const auto stray = [&](const Waypoint &waypoint) {
            MissionItemInt item = itemInt(waypoint);
            item.mission_type = uint8_t(missionType);
            item.target_system = uint8_t(target);
            item.x += 1000000;
            rig.exchange->handleMissionItemInt(item);
        };
        stray(plan()[0]);
        rig.exchange->handleMissionItemInt(itemInt(plan()[0]));
        stray(plan()[1]);
        QVERIFY(rig.record.waypoints().isEmpty());
        rig.exchange->handleMissionItemInt(itemInt(plan()[1]));
        QCOMPARE(rig.record.waypoints(), plan().mid(0, 2));
    }

    // A count beyond what ArduPlane can store is refused before any item is asked for.
    void aCountBeyondTheLimitIsRefused_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the limit") << MissionExchange::kMaxMissionItems << false;
        QTest::newRow("one above") << MissionExchange::kMaxMissionItems + 1 << true;
        QTest::newRow("65535") << 65535 << true;
    }

    void aCountBeyondTheLimitIsRefused()
    {
        QFETCH(int, count);
        QFETCH(bool, refused);
        MissionRig rig;
        QSignalSpy failed(&*rig.exchange, &MissionExchange::downloadFailed);
        rig.count(count);
        QCOMPARE(rig.sent.of<MissionRequestInt>().size(), refused ? 0 : 1);
        QCOMPARE(failed.size(), refused ? 1 : 0);
        if (refused) {
            const auto failure = failed[0][0].value<MissionDownloadFailure>();
            QCOMPARE(failure.reason, Reason::tooManyItems);
            QCOMPARE(failure.count, count);
            QVERIFY(!rig.exchange->isDownloading());
        }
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
    // is touched, so the items the aircraft asks for stay the first's, and the record
    // holds the first once the aircraft accepts it.
    void aSecondUploadIsRefusedByTheService()
    {
        LoopbackRig rig;
        MavlinkAdapter *adapter = rig.selectMavlink();
        UploadResult first;
        rig.service->uploadMission(plan(), first.done());
        QVERIFY(rig.record()->waypoints().isEmpty());
        rig.aircraft(MissionRequest{.seq = 0});

        const QList<Waypoint> other{Waypoint(0, {-33.8688, 151.2093}, 0, MAV_CMD_NAV_WAYPOINT, 0, 0, 0, 0, false, true)};
        UploadResult second;
        QTest::ignoreMessage(QtInfoMsg, "A mission upload runs already");
        rig.service->uploadMission(other, second.done());
        QCOMPARE(second.result->outcome, Outcome::busy);
        UploadResult third;
        adapter->uploadMission(third.done());
        QCOMPARE(third.result->outcome, Outcome::busy);
        QVERIFY(rig.record()->waypoints().isEmpty());
        QCOMPARE(rig.link->sentOf<MissionCount>().size(), 1);

        for (int seq = 1; seq < 4; ++seq)
            rig.aircraft(MissionRequest{.seq = uint16_t(seq)});
        QCOMPARE(rig.link->sentOf<MissionItemInt>().at(3).x, 473980000);
        rig.aircraft(MissionAck{.type = MAV_MISSION_ACCEPTED});
        QCOMPARE(first.accepted, std::optional<bool>(true));
        QCOMPARE(rig.record()->waypoints(), plan());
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
        QCOMPARE(result.result->outcome, Outcome::stopped);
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

    // Every item keeps the frame and altitude it came in: above home, above sea level
    // (frames 0 and 5, never made relative), a DO command in the mission frame; above
    // terrain (10, 11) no plan can hold, and the whole mission is refused.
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
        QTest::newRow("above sea level") << 0 << 0 << waypoint << 684.5f << 684.5;
        QTest::newRow("above sea level, int frame") << 0 << 5 << waypoint << 684.5f << 684.5;
        QTest::newRow("home item relative") << 3 << 0 << waypoint << 600.0f << 600.0;
        QTest::newRow("DO command, frame 0") << 0 << 0 << int(MAV_CMD_DO_JUMP) << 0.0f << 0.0;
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
        QSignalSpy failed(&*rig.exchange, &MissionExchange::downloadFailed);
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
            QCOMPARE(failed.size(), 1);
            const auto failure = failed[0][0].value<MissionDownloadFailure>();
            QCOMPARE(failure.reason, Reason::aboveTerrain);
            QCOMPARE(failure.seq, 1);
            QCOMPARE(failure.frame, itemFrame);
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
        QCOMPARE(mission[1].frame(), itemFrame);
        QCOMPARE(mission[0].frame(), homeFrame);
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

    // The item the aircraft reports as current, from the mission last accepted or
    // downloaded, never from an upload the aircraft has not accepted; a downloaded item
    // carries the flag when it is that one.
    void theCurrentItem()
    {
        MissionRig rig;
        UploadResult result;
        rig.upload(plan(), result);
        rig.exchange->handleMissionCurrent({.seq = 2});
        QVERIFY(!rig.record.currentWaypoint().isValid());
        for (int seq = 0; seq < 4; ++seq)
            rig.request(seq);
        rig.acknowledge(MAV_MISSION_ACCEPTED);
        rig.exchange->handleMissionCurrent({.seq = 2});
        QCOMPARE(rig.record.currentWaypoint().value<Waypoint>(), plan()[2]);
        rig.exchange->handleMissionCurrent({.seq = 9});
        QCOMPARE(rig.record.currentWaypoint().value<Waypoint>(), plan()[2]);

        rig.exchange->handleMissionCurrent({.seq = 1});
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
        QTest::ignoreMessage(QtInfoMsg, "Mission upload failed: 位置无效");
        rig.request(0, true);
        QCOMPARE(result.accepted, std::optional<bool>(false));
        QCOMPARE(result.result->outcome, Outcome::notSent);
    }
};

NIMBREL_TEST_CLASS(TestMissionExchange)
#include "tst_mission_exchange.moc"
