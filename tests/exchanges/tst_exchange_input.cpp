/*
 * Feeds 20000 random frames of the parameter and mission exchanges into a MAVLink loopback rig.
 * After each frame it checks that any mission in the record is whole and numbered from zero, and
 * at the end it checks that parameter names are unique. randomRecord fills a record's payload with
 * random bytes and decodes it. forStation then aims most mission frames at the station's own
 * mission, so they take part in downloads instead of being ignored. Every 500 frames the station
 * starts a two-item upload and a parameter request again, so both exchanges are live while the
 * random frames arrive.
 */
#include "loopback_rig.h"
#include "test_suite.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace nimbrel::mavlink;

namespace {

// A record of random bytes, whatever its fields make of them.
template <typename Record>
Record randomRecord(QRandomGenerator &random)
{
    // Sized by the record's msglen, so every field gets random bits whatever its type.
    std::array<uint8_t, Record::msglen> payload{};
    for (uint8_t &byte : payload)
        byte = uint8_t(random.bounded(256));
    return Record::decode(payload);
}

// Mostly a frame of the station's own mission, which the station takes in; the rest goes
// elsewhere (another system, the fence) and must be left alone.
template <typename Record>
void forStation(Record &record, QRandomGenerator &random)
{
    // One record in four keeps its random target and mission type, which the station must leave
    // alone.
    if (random.bounded(4) == 0)
        return;
    record.target_system = 255;
    record.target_component = 0;
    record.mission_type = MAV_MISSION_TYPE_MISSION;
}

} // namespace

class TestExchangeInput : public QObject
{
    Q_OBJECT

private slots:
    // Whatever the aircraft sends into the exchanges, the station neither crashes nor
    // holds a broken list: each parameter name once, and a mission only whole. Sequence
    // numbers and counts are kept small so that downloads also complete.
    void arbitraryExchangeMessages()
    {
        // Silences the console category for the flood of odd frames. It is reset after the loop.
        QLoggingCategory::setFilterRules(QStringLiteral("nimbrel.console=false"));
        // Ten-minute watchdog and upload limits keep either exchange from ending on the clock
        // during the loop.
        LoopbackRig rig({.parameters = {.watchdog = std::chrono::minutes(10)},
                         .missions = {.upload = std::chrono::minutes(10)}});
        MavlinkAdapter *adapter = rig.selectMavlink();
        // A fixed seed gives each run the same sequence of frames, so a failure repeats.
        QRandomGenerator random(20260721);
        bool downloaded = false;
        for (int i = 0; i < 20000; ++i) {
            if (i % 500 == 0) {
                adapter->updateWaypoints({Waypoint(0, {47, 8}, 0, 16, 0, 0, 0, 0, false, true),
                                          Waypoint(1, {47.001, 8}, 50, 16, 0, 0, 0, 0, false, true)});
                adapter->uploadMission({});
                rig.service->requestParameters();
            }
            switch (random.bounded(9)) {
            case 0: {
                auto value = randomRecord<ParamValue>(random);
                // About a third of the values announce a count of zero.
                value.param_count = uint16_t(random.bounded(3) == 0 ? 0 : value.param_count);
                if (random.bounded(4) != 0) // mostly names the station can hold
                    for (char &c : value.param_id)
                        c = char(c & 0x7F);
                rig.aircraft(value);
                break;
            }
            case 1:
                rig.aircraft(randomRecord<ParamRequestRead>(random));
                break;
            case 2: {
                auto count = randomRecord<MissionCount>(random);
                // Counts 0–4 against sequences 0–5 give items that fit the announced count and
                // items beyond it, and keep downloads short enough to finish.
                count.count %= 5;
                forStation(count, random);
                rig.aircraft(count);
                break;
            }
            case 3: {
                auto item = randomRecord<MissionItem>(random);
                item.seq %= 6;
                forStation(item, random);
                rig.aircraft(item);
                break;
            }
            case 4: {
                auto item = randomRecord<MissionItemInt>(random);
                item.seq %= 6;
                forStation(item, random);
                rig.aircraft(item);
                break;
            }
            case 5:
                rig.aircraft(randomRecord<MissionCurrent>(random));
                break;
            case 6: {
                auto request = randomRecord<MissionRequestInt>(random);
                // Sequences 0–3 ask for both items of the two-item upload and for items past its
                // end.
                request.seq %= 4;
                rig.aircraft(request);
                break;
            }
            case 7: {
                auto request = randomRecord<MissionRequest>(random);
                request.seq %= 4;
                rig.aircraft(request);
                break;
            }
            default:
                rig.aircraft(randomRecord<MissionAck>(random));
                break;
            }
            const QList<Waypoint> &mission = rig.record()->waypoints();
            if (mission.isEmpty())
                continue;
            downloaded = true;
            // A mission in the record must be as long as the count the record reports and numbered
            // 0, 1, 2 … with no gap or repeat.
            QCOMPARE(mission.size(), rig.record()->waypointCount());
            for (int seq = 0; seq < mission.size(); ++seq)
                QCOMPARE(mission[seq].seq(), seq);
        }
        QLoggingCategory::setFilterRules(QString());
        // At least one download must have finished, or the mission checks above never ran.
        QVERIFY(downloaded);
        QSet<QString> names;
        for (const Parameter &parameter : rig.record()->parameters())
            names << parameter.name;
        // A set as large as the list means no name appears twice.
        QCOMPARE(names.size(), rig.record()->parameters().size());
        QVERIFY(!names.isEmpty());
    }
};

NIMBREL_TEST_CLASS(TestExchangeInput)
#include "tst_exchange_input.moc"
