#include "mission_planning_binding.h"
#include "mission_planning_controller.h"
#include "mavlink_enums.h"
#include "sitl_cases.h"
#include "telemetry_service.h"
#include "test_suite.h"
#include "translator.h"

#include <QElapsedTimer>
#include <cmath>
#include <memory>

using namespace nimbrel::mavlink;

namespace {

const QGeoCoordinate kHome(-35.363261, 149.165230);

int32_t e7(double degrees)
{
    return int32_t(std::trunc(degrees * 1e7));
}

QGeoCoordinate east(double metres, double north = 0)
{
    return kHome.atDistanceAndAzimuth(metres, 90).atDistanceAndAzimuth(north, 0);
}

// Every kind the planner offers, each with fields the operator edited.
QList<Waypoint> everyKind()
{
    return {Waypoint(0, east(300), 110, MAV_CMD_NAV_WAYPOINT, 5, 0, 0, 0, false, true),
            Waypoint(1, east(500, 200), 130, MAV_CMD_NAV_LOITER_TIME, 45, 1, -85, 0, false, true),
            Waypoint(2, east(400, 500), 150, MAV_CMD_NAV_LOITER_TO_ALT, 1, 90, 0, 1, false, true),
            Waypoint(3, east(600, 600), 60, MAV_CMD_NAV_VTOL_TAKEOFF, 0, 0, 0, 0, false, true),
            Waypoint(4, east(700, 300), 0, MAV_CMD_NAV_VTOL_LAND, 0, 0, 0, 0, false, true),
            Waypoint(5, east(200, 100), 0, MAV_CMD_NAV_LAND, 30, 0, 0, 0, false, true),
            Waypoint(6, east(100, 50), 80, MAV_CMD_NAV_RETURN_TO_LAUNCH, 0, 0, 0, 0, false, true)};
}

// What ArduPlane keeps of a plan item (as read back from SITL): no hold time of a
// waypoint; of a timed loiter's radius only its direction, and not its heading flag; not
// a loiter-to-altitude's heading flag; only the sign of a landing's yaw; no position of a
// return to launch, which comes back in frame 0.
MissionItemInt keptByArduPlane(const Waypoint &sent)
{
    MissionItemInt item{.frame = MAV_FRAME_GLOBAL_RELATIVE_ALT, .command = uint16_t(sent.command()),
                        .autocontinue = 1, .param1 = float(sent.param1()), .param2 = float(sent.param2()),
                        .param3 = float(sent.param3()), .param4 = float(sent.param4()),
                        .x = e7(sent.position().latitude()), .y = e7(sent.position().longitude()),
                        .z = float(sent.altitude())};
    switch (sent.command()) {
    case MAV_CMD_NAV_WAYPOINT:
        item.param1 = 0;
        break;
    case MAV_CMD_NAV_LOITER_TIME:
        item.param2 = 0;
        item.param3 = sent.param3() < 0 ? -1 : 1;
        break;
    case MAV_CMD_NAV_LOITER_TO_ALT:
        item.param1 = 0;
        break;
    case MAV_CMD_NAV_LAND:
        item.param4 = sent.param4() < 0 ? -1 : 1;
        break;
    case MAV_CMD_NAV_RETURN_TO_LAUNCH:
        item.frame = MAV_FRAME_GLOBAL;
        item.x = item.y = 0;
        item.z = 0;
        break;
    }
    return item;
}

QString describe(const MissionItemInt &item)
{
    return QStringLiteral("cmd %1 frame %2 p %3 %4 %5 %6 x %7 y %8 z %9 auto %10")
        .arg(item.command).arg(item.frame).arg(item.param1).arg(item.param2).arg(item.param3).arg(item.param4)
        .arg(item.x).arg(item.y).arg(item.z).arg(item.autocontinue);
}

bool sameItem(const MissionItemInt &a, const MissionItemInt &b)
{
    const auto same = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    return a.command == b.command && a.frame == b.frame && a.x == b.x && a.y == b.y && same(a.z, b.z)
        && same(a.param1, b.param1) && same(a.param2, b.param2) && same(a.param3, b.param3)
        && same(a.param4, b.param4) && a.autocontinue == b.autocontinue;
}

MissionItemInt wire(uint16_t command, const QGeoCoordinate &at, float z, std::array<float, 4> params = {},
                    uint8_t frame = MAV_FRAME_GLOBAL_RELATIVE_ALT)
{
    return {.frame = frame, .command = command, .autocontinue = 1, .param1 = params[0], .param2 = params[1],
            .param3 = params[2], .param4 = params[3], .x = e7(at.latitude()), .y = e7(at.longitude()), .z = z};
}

QList<Waypoint> manyWaypoints(int count)
{
    QList<Waypoint> plan;
    for (int i = 0; i < count; ++i)
        plan << Waypoint(i, east(100 + 10 * (i % 50), 10 * (i / 50)), 100 + i % 7, MAV_CMD_NAV_WAYPOINT, 0, 0, 0, 0,
                         false, true);
    return plan;
}

} // namespace

// Missions on the real aircraft: the planner's kinds uploaded and read back item by item,
// kinds the planner has no editor for carried through unchanged, long missions each way,
// and the upload the aircraft has no room for.
class TestSitlMissions : public QObject
{
    Q_OBJECT

    std::unique_ptr<SitlFlight> m_flight;
    std::unique_ptr<sitl::PageOwner> m_page;
    MissionPlanningController *m_planner = nullptr;

    // The planner uploads its plan; gives the toast that ends the upload.
    SitlFlight::Toast upload()
    {
        const qsizetype seen = m_flight->toasts().size();
        m_planner->uploadMission();
        return m_flight->toastAfter(seen);
    }
    // The planner downloads the aircraft's mission, whose plan items are `count`.
    bool download(int count)
    {
        const int downloads = m_flight->service()->missionDownloads();
        m_planner->downloadMission();
        return QTest::qWaitFor([&] {
            return m_flight->service()->missionDownloads() > downloads && m_planner->waypoints().size() == count;
        }, nimbrel::test::kStateWaitMs * 3);
    }

private slots:
    void initTestCase()
    {
        m_flight = std::make_unique<SitlFlight>();
        QVERIFY(m_flight->start());
        QTRY_VERIFY(m_flight->record()->home().isValid());
        m_page = std::make_unique<sitl::PageOwner>(41, &MissionPlanningBinding::dependencies);
        m_planner = nimbrel::Registry::find<MissionPlanningController>();
        QVERIFY(m_planner);
    }
    void cleanupTestCase()
    {
        m_page.reset();
        m_flight.reset();
    }

    void everyKindReadBackItemByItem()
    {
        m_planner->replaceWaypoints(everyKind());
        QCOMPARE(upload().kind, UiUtil::ToastKind::success);

        const auto held = m_flight->observer().downloadMission();
        QVERIFY(held);
        QCOMPARE(held->size(), everyKind().size() + 1);
        QCOMPARE(held->at(0).command, uint16_t(MAV_CMD_NAV_WAYPOINT)); // home
        for (int seq = 1; seq < held->size(); ++seq) {
            const MissionItemInt expected = keptByArduPlane(everyKind().at(seq - 1));
            qInfo("item %d held: %s", seq, qPrintable(describe(held->at(seq))));
            QVERIFY2(sameItem(held->at(seq), expected),
                     qPrintable(QStringLiteral("item %1: %2, expected %3")
                                    .arg(seq).arg(describe(held->at(seq)), describe(expected))));
        }
    }

    // NAV_TAKEOFF and DO_JUMP, for which the planner has no editor, come back exactly.
    void unknownKindsGoBackUnchanged()
    {
        const QList<MissionItemInt> mission{
            wire(MAV_CMD_NAV_WAYPOINT, kHome, 584, {}, MAV_FRAME_GLOBAL),
            wire(MAV_CMD_NAV_TAKEOFF, east(0), 50, {15, 0, 0, 0}),
            wire(MAV_CMD_NAV_WAYPOINT, east(400), 100),
            wire(MAV_CMD_NAV_WAYPOINT, east(400, 400), 100),
            wire(MAV_CMD_DO_JUMP, QGeoCoordinate(0, 0), 0, {2, 3, 0, 0}, MAV_FRAME_MISSION)};
        QVERIFY(m_flight->observer().uploadMission(mission) == uint8_t(MAV_MISSION_ACCEPTED));
        const auto before = m_flight->observer().downloadMission();
        QVERIFY(before && before->size() == mission.size());

        QVERIFY(download(mission.size() - 1));
        QCOMPARE(upload().kind, UiUtil::ToastKind::success);
        const auto after = m_flight->observer().downloadMission();
        QVERIFY(after && after->size() == before->size());
        for (int seq = 1; seq < before->size(); ++seq)
            QVERIFY2(sameItem(after->at(seq), before->at(seq)),
                     qPrintable(QStringLiteral("item %1: %2, before %3")
                                    .arg(seq).arg(describe(after->at(seq)), describe(before->at(seq)))));
    }

    // 600 items each way; the times are figures, not limits.
    void longMissionEachWay()
    {
        m_planner->replaceWaypoints(manyWaypoints(600));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(upload().kind, UiUtil::ToastKind::success);
        sitl::printFigure("600-item upload by the station", clock.elapsed() / 1000.0);
        const auto held = m_flight->observer().downloadMission();
        QVERIFY(held);
        QCOMPARE(held->size(), 601);
        QCOMPARE(held->at(600).x, e7(manyWaypoints(600).last().position().latitude()));

        m_planner->replaceWaypoints({});
        clock.restart();
        QVERIFY(download(600));
        sitl::printFigure("600-item download by the station", clock.elapsed() / 1000.0);
        QCOMPARE(m_planner->waypoints().last().position().latitude(), held->at(600).x / 1e7);
    }

    // More than the aircraft's storage holds: it refuses, the station says the upload
    // failed and keeps both the plan and the aircraft's mission.
    void tooLongMissionIsRefused()
    {
        const auto before = m_flight->observer().downloadMission();
        QVERIFY(before);
        m_planner->replaceWaypoints(manyWaypoints(700));
        const SitlFlight::Toast refusal = upload();
        QCOMPARE(refusal.kind, UiUtil::ToastKind::error);
        // The aircraft's NO_SPACE in words: no room for the plan's 700 items (and home).
        QVERIFY2(refusal.message.contains(QStringLiteral("no room for 70")), qPrintable(refusal.message));
        QCOMPARE(m_planner->waypoints(), manyWaypoints(700));
        const auto after = m_flight->observer().downloadMission();
        QVERIFY(after);
        QCOMPARE(after->size(), before->size());
    }
};

NIMBREL_TEST_CLASS(TestSitlMissions)
#include "tst_sitl_missions.moc"
