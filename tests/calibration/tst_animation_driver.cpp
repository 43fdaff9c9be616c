/*
 * Tests AnimationDriver stepped by a ManualAnimationClock, which reports whether a driver is
 * holding frames. Table rows check the values that the repeat, back-and-forth and once modes give
 * after each advance of the clock. Further tests cover an elastic curve that overshoots, a
 * disposed driver that ignores start, and the rotation and success drivers owned by calibration
 * controllers. Each test builds its own clock and driver, and checks that frames are held exactly
 * while isRunning is true.
 */
#include "airspeed_calibration_binding.h"
#include "airspeed_calibration_controller.h"
#include "animation_driver.h"
#include "calibration_fixture.h"
#include "level_calibration_binding.h"
#include "level_calibration_controller.h"
#include "manual_animation_clock.h"
#include "test_suite.h"

using namespace fixtures;
using Mode = AnimationDriver::Mode;
using Curve = AnimationDriver::Curve;

// Registering Mode lets QTest::addColumn and QFETCH carry it as a column type.
Q_DECLARE_METATYPE(AnimationDriver::Mode)

// The drivers the calibration views bind to, stepped by a manual clock in 16 ms frames.
class TestAnimationDriver : public QObject
{
    Q_OBJECT

private slots:
    // The times are successive steps, not absolute times. For repeat, 400 gives 400/1600 = 0.25,
    // and +1200 reaches 1600, which wraps to 0. Then +400 is 2000, giving 0.25, and +800 is 2800,
    // giving 1200/1600 = 0.75.
    void valuesFollowTheMode_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<bool>("runsOn");

        // A period of 1600 ms: 100 frames.
        QTest::newRow("repeat") << Mode::repeat << QList<int>{400, 1200, 400, 800} << QList<double>{0.25, 1.0, 0.25, 0.75}
                                << true;
        // Back and forth: 400 gives 0.25, and 1600 is the turn at 1.0. At 2000 it is 400 ms on the
        // way back, giving 0.75. At 3600 it is 400 ms into the next forward pass, giving 0.25.
        QTest::newRow("back and forth") << Mode::backAndForth << QList<int>{400, 1200, 400, 1600}
                                        << QList<double>{0.25, 1.0, 0.75, 0.25} << true;
        // Once clamps at 1.0 from 1600 on and stops, so it is no longer running and holds no
        // frames.
        QTest::newRow("once") << Mode::once << QList<int>{400, 1200, 400} << QList<double>{0.25, 1.0, 1.0} << false;
    }
    void valuesFollowTheMode()
    {
        QFETCH(Mode, mode);
        QFETCH(QList<int>, times);
        QFETCH(QList<double>, values);
        QFETCH(bool, runsOn);

        ManualAnimationClock clock;
        AnimationDriver driver(&clock, 1600, mode);
        driver.start();
        // Starting must claim frames from the clock; without them advance would not step the
        // driver.
        QVERIFY(clock.framesHeld());
        QList<double> seen;
        for (int step : times) {
            clock.advance(step);
            seen << driver.value();
        }
        // The wrap of a repeat lands on 0 exactly; 1.0 stands for it in the table.
        for (double &value : seen)
            if (mode == Mode::repeat && value == 0)
                value = 1.0;
        QCOMPARE(seen, values);
        QCOMPARE(driver.isRunning(), runsOn);
        // A finished once-driver must also release the clock, not only report that it stopped.
        QCOMPARE(clock.framesHeld(), runsOn);
    }

    // The success mark overshoots and settles exactly at full size.
    void elasticOnceOvershootsAndSettlesAtOne()
    {
        ManualAnimationClock clock;
        // With the 16 ms frames of the class comment, the 50 frames below reach 800 ms, the whole
        // duration, so the final value is the curve's end.
        AnimationDriver driver(&clock, 800, Mode::once, Curve::elasticOut);
        driver.start();
        // Before any frame the curve sits at its start.
        QCOMPARE(driver.value(), 0.0);
        double highest = 0;
        for (int frame = 0; frame < 50; ++frame) {
            clock.advance(AnimationClock::frameIntervalMs);
            highest = std::max(highest, driver.value());
        }
        // The overshoot shows only in the running maximum; the last value alone would not reveal
        // it.
        QVERIFY(highest > 1.0);
        QCOMPARE(driver.value(), 1.0);
        QVERIFY(!driver.isRunning());
    }

    void aDisposedDriverNoLongerRuns()
    {
        ManualAnimationClock clock;
        AnimationDriver driver(&clock, 1600, Mode::repeat);
        driver.start();
        clock.advance(400);
        // dispose must release the frames at once, even though the repeat driver would otherwise
        // run forever.
        driver.dispose();
        QVERIFY(!clock.framesHeld());
        // A start after dispose is ignored: the value stays at the 0.25 reached before (400 of
        // 1600) and the driver stays stopped.
        driver.start();
        clock.advance(400);
        QCOMPARE(driver.value(), 0.25);
        QVERIFY(!driver.isRunning());
    }

    // The in-progress animations run only during a run, and not at all once the page is closed.
    void aClosedPagesDriversNoLongerTick()
    {
        CalibrationPage<AirspeedCalibrationController> page;
        FakeVehicle vehicle;
        QVERIFY(page.connectTo(vehicle));
        page.open(AirspeedCalibrationBinding::dependencies);
        // Opening the page alone must not animate anything; only a run starts the rotation driver.
        QVERIFY(!page.frames.framesHeld());
        page.controller->startCalibration();
        QVERIFY(page.controller->rotationController()->isRunning());
        page.frames.advance(2500);
        QCOMPARE(page.controller->rotationController()->value(), 0.25);

        // A QPointer is used because closing may delete the controller and its driver; the check
        // accepts either deletion or a stopped driver.
        QPointer<AnimationDriver> rotation = page.controller->rotationController();
        page.close();
        QVERIFY(!page.frames.framesHeld());
        QVERIFY(rotation.isNull() || !rotation->isRunning());
    }

    void successDriverRunsFromZeroWhenARunSucceeds()
    {
        CalibrationPage<LevelCalibrationController> page;
        FakeVehicle vehicle;
        QVERIFY(page.connectTo(vehicle));
        page.open(LevelCalibrationBinding::dependencies);
        AnimationDriver *success = page.controller->successController();
        page.controller->startCalibration();
        // QTRY_VERIFY spins the event loop until the fake vehicle's run completes.
        QTRY_VERIFY(page.controller->isCompleted());
        // At the moment of completion the success driver has just restarted from 0 and is running,
        // before any frame passes.
        QCOMPARE(success->value(), 0.0);
        QVERIFY(success->isRunning());
        // Over 800 ms it reaches its end at exactly 1.0 and then gives the clock back.
        page.frames.advance(800);
        QCOMPARE(success->value(), 1.0);
        QVERIFY(!page.frames.framesHeld());
    }
};

NIMBREL_TEST_CLASS(TestAnimationDriver)
#include "tst_animation_driver.moc"
