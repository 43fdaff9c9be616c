#include "mission_plan_service.h"
#include "planner_fixture.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_suite.h"

#include <QLocale>
#include <cmath>

using namespace fixtures;

namespace {

const QGeoCoordinate kDefault(39.9042, 116.4074);
const QGeoCoordinate kAircraft(-35.3632621, 149.1652374);
const QGeoCoordinate kAircraftHome(-35.3610, 149.1610);
const QGeoCoordinate kLastView(-33.8688, 151.2093);
const QGeoCoordinate kGroundStation(-35.3700, 149.1700);

// What the program's services know before the planner opens.
struct Known
{
    bool position = false; // the aircraft's, while its GPS has a fix
    bool stalePosition = false; // reported, but without the satellites to trust it
    bool home = false;
    bool lastView = false;
    QList<Waypoint> plan = {};
};

bool inView(const GeoBounds &view, const QGeoCoordinate &at)
{
    return at.latitude() < view.north && at.latitude() > view.south && at.longitude() > view.west
           && at.longitude() < view.east;
}

Waypoint waypointAt(int seq, const QGeoCoordinate &at)
{
    return Waypoint(seq, at, 120, 16, 0, 0, 0, 0, false, false);
}

std::function<void()> register_(const Known &known)
{
    return [known] {
        auto *service = nimbrel::Registry::put(new TelemetryService, {.permanent = true});
        auto *plans = nimbrel::Registry::put(new MissionPlanService, {.permanent = true});
        TelemetryData *record = service->telemetryData();
        if (known.position || known.stalePosition) {
            record->updatePosition(kAircraft);
            service->setIsPositionValid(known.position);
        }
        if (known.home)
            record->updateHome(kAircraftHome, 584);
        if (known.lastView)
            plans->setLastView({kLastView, 12});
        plans->setPlan(known.plan);
    };
}

} // namespace

Q_DECLARE_METATYPE(Known)

class TestPlannerAndAircraft : public QObject
{
    Q_OBJECT

private slots:
    // The planner opens on the plan it holds, framed; else on the aircraft while its
    // position is valid, else on its home, else where it last looked, and only then on
    // the default. The ground station's first fix does not carry it off the plan or the
    // aircraft.
    void theFirstViewFollowsTheAircraft_data()
    {
        QTest::addColumn<Known>("known");
        QTest::addColumn<QGeoCoordinate>("centre");
        QTest::addColumn<bool>("followsTheStation");
        const QGeoCoordinate a = kAircraft.atDistanceAndAzimuth(2000, 0);
        const QGeoCoordinate b = kAircraft.atDistanceAndAzimuth(2000, 90);
        QTest::newRow("the aircraft") << Known{.position = true, .home = true, .lastView = true} << kAircraft
                                      << false;
        QTest::newRow("a stale position: the home") << Known{.stalePosition = true, .home = true, .lastView = true}
                                                    << kAircraftHome << false;
        QTest::newRow("the last view") << Known{.lastView = true} << kLastView << true;
        QTest::newRow("nothing known") << Known{} << kDefault << true;
        QTest::newRow("a plan") << Known{.position = true, .plan = {waypointAt(0, a), waypointAt(1, b)}}
                                << QGeoCoordinate((a.latitude() + b.latitude()) / 2,
                                                  (a.longitude() + b.longitude()) / 2)
                                << false;
    }

    void theFirstViewFollowsTheAircraft()
    {
        QFETCH(Known, known);
        QFETCH(QGeoCoordinate, centre);
        QFETCH(bool, followsTheStation);
        Planner p(ScriptedPositionSource::factory(), register_(known));
        QVERIFY(near(p.controller->mapCenter(), centre, 1));
        QVERIFY(near(p.camera().center(), centre, 1));
        if (!known.plan.isEmpty()) {
            // Both items in view.
            const GeoBounds bounds = p.camera().bounds;
            for (const Waypoint &item : known.plan)
                QVERIFY(inView(bounds, item.position()));
        }
        p.location()->deliver(kGroundStation);
        QVERIFY(near(p.camera().center(), followsTheStation ? kGroundStation : centre, 1));
    }

    // A desktop has no location of its own: "My location" goes to the aircraft.
    void myLocationFallsBackToTheAircraft()
    {
        Planner p(LocationUtil::SourceFactory([](QObject *) { return nullptr; }),
                  register_({.position = true, .lastView = true}));
        p.dragMap(QPoint(300, 200));
        QVERIFY(!near(p.camera().center(), kAircraft, 100));
        p.controller->moveToCurrentPosition();
        QVERIFY(near(p.camera().center(), kAircraft, 1));
    }

    // The plan belongs to the program's run, not to the page: left by its back arrow and
    // opened again, the page shows the same plan and where it looked last.
    void thePlanOutlivesThePage()
    {
        Planner p(ScriptedPositionSource::factory(), register_({}));
        const QGeoCoordinate first = kDefault.atDistanceAndAzimuth(300, 45);
        const QGeoCoordinate second = kDefault.atDistanceAndAzimuth(600, 90);
        QVERIFY(p.add(first, 16));
        QVERIFY(p.add(second, 19));
        const QList<Waypoint> plan = p.plan();
        p.reopen();
        QCOMPARE(p.plan(), plan);
        QCOMPARE(nimbrel::Registry::find<MissionPlanService>()->plan(), plan);
        // Opened with a plan, the page frames it.
        QVERIFY(inView(p.camera().bounds, first));
        QVERIFY(inView(p.camera().bounds, second));
    }

    // A plan whose nearest positioned item lies over 50 km from the aircraft (or its home
    // when its position is not known) is uploaded only after the operator agrees; nearer,
    // or with nothing known of the aircraft, it goes at once.
    void aFarPlanAsksFirst_data()
    {
        QTest::addColumn<Known>("known");
        QTest::addColumn<QGeoCoordinate>("item");
        QTest::addColumn<QGeoCoordinate>("from"); // invalid: no question
        QTest::newRow("9,000 km from the aircraft") << Known{.position = true, .home = true} << kDefault << kAircraft;
        QTest::newRow("far from the home") << Known{.home = true} << kDefault << kAircraftHome;
        QTest::newRow("51 km") << Known{.position = true} << kAircraft.atDistanceAndAzimuth(51000, 10) << kAircraft;
        QTest::newRow("49 km") << Known{.position = true} << kAircraft.atDistanceAndAzimuth(49000, 10)
                               << QGeoCoordinate();
        QTest::newRow("nothing known of the aircraft") << Known{} << kDefault << QGeoCoordinate();
    }

    void aFarPlanAsksFirst()
    {
        QFETCH(Known, known);
        QFETCH(QGeoCoordinate, item);
        QFETCH(QGeoCoordinate, from);
        Planner p(ScriptedPositionSource::factory(), register_(known));
        QSignalSpy progress(UiUtil::instance(), &UiUtil::progressDialogRequested);
        QVERIFY(p.add(item, 16));
        // A near item among far ones decides.
        if (from.isValid())
            QVERIFY(p.add(item.atDistanceAndAzimuth(100000, 0), 16));
        p.controller->uploadMission();
        if (!from.isValid()) {
            QVERIFY(p.confirmations.isEmpty());
            QCOMPARE(progress.size(), 1);
            return;
        }
        QCOMPARE(p.confirmations.size(), 1);
        const QString km = QLocale(QLocale::English).toString(std::round(from.distanceTo(item) / 1000), 'f', 0);
        QCOMPARE(p.confirmations.last().at(2).toString(),
                 QStringLiteral("The plan is %1 km from the aircraft. Upload anyway?").arg(km));
        QVERIFY(progress.isEmpty());
        p.answer(false);
        QVERIFY(progress.isEmpty());
        p.controller->uploadMission();
        p.answer(true);
        QCOMPARE(progress.size(), 1);
    }
};

NIMBREL_TEST_CLASS(TestPlannerAndAircraft)
#include "tst_planner_and_aircraft.moc"
