/*
 * Drives the compass calibration page in the real window against a fake vehicle whose compass
 * responders are scripted per test. CompassWindow points the shared CalibrationTimings at its
 * manual clock for its lifetime and restores the saved copy on destruction. It also gives the
 * vehicle the three compass settings, and its helpers tap controls the way the page's QML handlers
 * expect and read back the PARAM_SET traffic. open() must succeed before any other helper is used:
 * it connects, pushes the route, and waits for both the guide and the loaded settings. The first
 * test edits two settings and runs two compasses to success and back home. The second, in zh_CN,
 * lets a stalled run end through the time-out by advancing the clock.
 */
#include "calibration_fixture.h"
#include "compass_calibration_controller.h"
#include "test_suite.h"

using namespace fixtures;
using Outcome = MagCalResponder::Outcome;

namespace {

// Route pushed onto the router stack by open() to show the compass page.
const QString kRoute = QStringLiteral("/fc_calibration/compass");

// The compass page in the real window, its load wait and time-out on `clock`, against a
// vehicle with the three settings and two compasses.
struct CompassWindow
{
    // Declared first, so it is destroyed after window and vehicle; the destructor body restores
    // the timings before any member is destroyed.
    ManualClock clock;
    // Copied during member initialisation, before the constructor body swaps in the manual clock,
    // so the destructor puts back the timings that held before this page.
    const CalibrationTimings saved = CalibrationTimings::current();
    CalibrationWindow window;
    FakeVehicle vehicle;

    explicit CompassWindow(const QList<MagCalResponder::Compass> &compasses)
    {
        // From here the page's load wait and time-out move only when a test calls clock.advance().
        CalibrationTimings::current().clock = &clock;
        // The guide reads these back: enable and autodec at 1 show as checked switches, and
        // COMPASS_AUTO_ROT at 2 shows as "Check and Fix" in the first test.
        vehicle.setParameters({{QStringLiteral("COMPASS_ENABLE"), 1, 2},
                               {QStringLiteral("COMPASS_AUTODEC"), 1, 2},
                               {QStringLiteral("COMPASS_AUTO_ROT"), 2, 2}});
        vehicle.calibration().compass().setCompasses(compasses);
        vehicle.calibration().compass().setStreamMs(20);
    }
    ~CompassWindow() { CalibrationTimings::current() = saved; }

    // Opens the page once linked and lets its settings load.
    bool open()
    {
        // Each step runs only if the one before returned true. The second wait needs the guide on
        // screen and a timer pending on the manual clock. The third needs COMPASS_AUTO_ROT in the
        // record, meaning the parameters arrived.
        return window.connectTo(vehicle) && nimbrel::Router::instance()->push(kRoute)
            && QTest::qWaitFor([this] { return window.shows(QStringLiteral("compassGuide")) && clock.pending() > 0; },
                               nimbrel::test::kStateWaitMs)
            && QTest::qWaitFor([this] { return window.record()->parameterIndex(QStringLiteral("COMPASS_AUTO_ROT")) >= 0; },
                               nimbrel::test::kStateWaitMs);
    }
    // Looked up in the registry on each call, so it returns whichever controller the currently
    // open page registered.
    CompassCalibrationController *controller() const
    {
        return nimbrel::Registry::find<CompassCalibrationController>();
    }
    QString text(const QString &name) const
    {
        QQuickItem *found = window.item(name);
        // A missing item yields an empty string, so the QCOMPARE that follows fails with a
        // readable mismatch instead of dereferencing null.
        return found ? found->property("text").toString() : QString();
    }
    // As the operator's tap does.
    void toggle(const QString &name) const
    {
        QQuickItem *target = window.item(name);
        QVERIFY(target && target->isVisible());
        // QML toggle() flips the checked state without emitting toggled(), so the signal is
        // invoked next, as a real tap emits it and the page's handler expects.
        QVERIFY(QMetaObject::invokeMethod(target, "toggle"));
        QVERIFY(QMetaObject::invokeMethod(target, "toggled"));
    }
    void press(const QString &name) const
    {
        QQuickItem *button = window.item(name);
        // A hidden or disabled button fails the test here instead of being clicked; QVERIFY
        // returns from this helper, and the failure is still recorded for the test.
        QVERIFY(button && button->isVisible() && button->isEnabled());
        QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
    }
    QList<QPair<QString, float>> writes() const
    {
        QList<QPair<QString, float>> sets;
        // Every PARAM_SET the vehicle received, in arrival order, so tests compare both which
        // writes were made and their sequence.
        for (const ParamSet &set : vehicle.receivedOf<ParamSet>())
            sets << qMakePair(nameOf(set.param_id), set.param_value);
        return sets;
    }
};

} // namespace

// The compass page as the operator sees and works it: the settings of the aircraft in the
// guide, the run of two compasses, and the end of a run by success or by the time-out.
class TestCompassCalibrationView : public QObject
{
    Q_OBJECT

private slots:
    void twoCompassesRunToSuccess()
    {
        CompassWindow page({{Outcome::success, 4}, {Outcome::success, 10}});
        QVERIFY(page.open());
        // Moves the manual clock on so the load wait that open() saw pending can run out before
        // the switches are read.
        page.clock.advance(500ms);
        QQuickItem *enable = page.window.item(QStringLiteral("compassEnableSwitch"));
        QQuickItem *autodec = page.window.item(QStringLiteral("compassAutodecSwitch"));
        QQuickItem *rotation = page.window.item(QStringLiteral("compassAutoRot"));
        QVERIFY(enable && autodec && rotation);
        QVERIFY(enable->property("checked").toBool());
        QVERIFY(autodec->property("checked").toBool());
        QCOMPARE(rotation->property("displayText").toString(), QStringLiteral("Check and Fix"));

        page.toggle(QStringLiteral("compassAutodecSwitch"));
        QVERIFY(!autodec->property("checked").toBool());
        // Invoked as the operator's choice of index 3 in the rotation combo; the expected writes
        // below are that 3 and the autodec 0, in that order and nothing else.
        QVERIFY(QMetaObject::invokeMethod(rotation, "activated", Q_ARG(int, 3)));
        QCOMPARE(rotation->property("displayText").toString(), QStringLiteral("Auto Rotate"));
        QTRY_COMPARE(page.writes(), (QList<QPair<QString, float>>{{QStringLiteral("COMPASS_AUTODEC"), 0.f},
                                                                  {QStringLiteral("COMPASS_AUTO_ROT"), 3.f}}));

        page.press(QStringLiteral("calibrationStart"));
        QTRY_VERIFY(page.window.shows(QStringLiteral("compassProgress")));
        QCOMPARE(page.text(QStringLiteral("compassInstructionHeading")),
                 QStringLiteral("Slowly rotate the aircraft to complete at least one full rotation on all axes:"));
        QCOMPARE(page.text(QStringLiteral("compassInstructionRow3")), QStringLiteral("3. Side-to-side (Roll)"));
        // The badge shows the progress cut to an int with a percent sign: a progress of 57.8 shows
        // as "57%".
        QTRY_VERIFY(page.controller()->calibrationProgress() >= 50);
        QCOMPARE(page.text(QStringLiteral("compassProgressBadge")),
                 QString::number(int(page.controller()->calibrationProgress())) + QLatin1Char('%'));

        // Confirm is pressed only once the controller says the run can complete, and its enabled
        // state must agree.
        QTRY_VERIFY(page.controller()->canComplete());
        QVERIFY(page.window.item(QStringLiteral("compassConfirm"))->isEnabled());
        page.press(QStringLiteral("compassConfirm"));
        QTRY_VERIFY(page.window.shows(QStringLiteral("compassSuccess")));
        QVERIFY(page.window.env.visibleTexts().contains(QStringLiteral("Calibration successfully completed!")));
        page.press(QStringLiteral("calibrationDone"));
        // Done leaves only /home on the router stack, so the calibration route is gone.
        QCOMPARE(page.window.stack(), QStringList{QStringLiteral("/home")});
    }

    // In Chinese: the instruction panel of the run, Confirm off while nothing succeeded,
    // then the guide again once 500 s pass.
    void theTimeOutEndsInTheGuide()
    {
        // A single compass that stalls, so nothing ever succeeds and only the time-out can end the
        // run.
        CompassWindow page({{Outcome::stall, 5}});
        QVERIFY(page.open());
        // Switched after open() and before the start, so the run's texts come out in zh_CN.
        page.window.env.useLocale(QStringLiteral("zh_CN"));
        page.press(QStringLiteral("calibrationStart"));
        QTRY_VERIFY(page.window.shows(QStringLiteral("compassProgress")));
        QCOMPARE(page.text(QStringLiteral("compassInstructionHeading")),
                 QStringLiteral("请慢慢旋转飞行器，使其在所有轴上完成至少一次完整旋转："));
        QCOMPARE(page.text(QStringLiteral("compassInstructionRow1")), QStringLiteral("1. 水平旋转 (偏航)"));
        // The badge reaches 100% even though the compass stalls; the checks below show that
        // progress alone does not enable Confirm.
        QTRY_COMPARE(page.text(QStringLiteral("compassProgressBadge")), QStringLiteral("100%"));
        // No compass has succeeded: Confirm shows that it cannot act.
        QQuickItem *confirm = page.window.item(QStringLiteral("compassConfirm"));
        QVERIFY(confirm && confirm->isVisible());
        QVERIFY(!confirm->isEnabled());
        QVERIFY(!page.controller()->canComplete());

        // The only way the 500 s time-out passes, since the page waits on the manual clock.
        page.clock.advance(500s);
        QTRY_VERIFY(page.window.shows(QStringLiteral("compassGuide")));
        QVERIFY(page.window.env.visibleTexts().contains(QStringLiteral("罗盘设置")));
        QTRY_VERIFY(!page.vehicle.calibration().compass().isRunning());
        const QList<CommandLong> commands = page.vehicle.receivedOf<CommandLong>();
        // Any cancel among the received commands is enough; how many were sent is not checked.
        QVERIFY(std::any_of(commands.begin(), commands.end(),
                            [](const CommandLong &c) { return c.command == MAV_CMD_DO_CANCEL_MAG_CAL; }));
    }
};

// Registers the class with the suite's runner.
NIMBREL_TEST_CLASS(TestCompassCalibrationView)
#include "tst_compass_calibration_view.moc"
