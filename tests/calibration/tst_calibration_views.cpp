/*
 * Tests drive the accelerometer and airspeed pages in a CalibrationWindow connected to a
 * FakeVehicle. Routes are pushed through the Router singleton, and controls are pressed by object
 * name with click. Waits use QTRY so the vehicle's replies can arrive. The accelerometer test
 * walks all six positions through to the success screen and back to home. The airspeed test checks
 * which buttons, ring and log entries appear from start to the vehicle's own completion.
 */
#include "airspeed_calibration_controller.h"
#include "calibration_fixture.h"
#include "test_suite.h"

using fixtures::CalibrationWindow;
using fixtures::click;

// The calibration pages in the real window against the fake vehicle: what the operator
// sees and presses through a run.
class TestCalibrationViews : public QObject
{
    Q_OBJECT

private slots:
    void accelerometerPageLeadsThroughTheSixPositions()
    {
        CalibrationWindow window;
        FakeVehicle vehicle;
        // The fake vehicle's calibration timings are shortened so that all six positions pass
        // within the QTRY waits.
        vehicle.calibration().setTimings({.requestEveryMs = 100, .samplingMs = 20});
        QVERIFY(window.connectTo(vehicle));
        QVERIFY(nimbrel::Router::instance()->push(QStringLiteral("/fc_calibration/accelerometer")));
        QTRY_VERIFY(window.shows(QStringLiteral("accelerometerGuide")));
        click(window.item(QStringLiteral("calibrationStart")));
        QTRY_VERIFY(window.shows(QStringLiteral("accelerometerProgress")));

        // Each position waits until Next is enabled and the progress bar shows that step. Only the
        // sixth step relabels the button to complete the run.
        for (int step = 1; step <= 6; ++step) {
            QQuickItem *next = window.item(QStringLiteral("accelerometerNext"));
            QTRY_VERIFY(next->isEnabled() && window.item(QStringLiteral("stepProgress"))->property("value").toInt() == step);
            QCOMPARE(next->property("text").toString(),
                     step < 6 ? QStringLiteral("Next") : QStringLiteral("Complete Calibration"));
            QVERIFY(window.item(QStringLiteral("progressPicture"))->property("pictureShown").toBool());
            QCOMPARE(window.item(QStringLiteral("stepStatus"))->property("text").toString(),
                     QStringLiteral("Current step is ready, click next to continue."));
            click(next);
            // Pressing Next disables it at once, before the vehicle asks for the next position, so
            // a double press cannot skip a step.
            QVERIFY(!next->isEnabled());
        }
        QTRY_VERIFY(window.shows(QStringLiteral("accelerometerSuccess")));
        click(window.item(QStringLiteral("calibrationDone")));
        // The page was pushed directly over home, so Done pops back to home alone.
        QCOMPARE(window.stack(), QStringList{QStringLiteral("/home")});
    }

    void airspeedPageChangesOnlyItsButtons()
    {
        CalibrationWindow window;
        FakeVehicle vehicle;
        QVERIFY(window.connectTo(vehicle));
        QVERIFY(nimbrel::Router::instance()->push(QStringLiteral("/fc_calibration/airspeed")));
        QTRY_VERIFY(window.shows(QStringLiteral("airspeedStart")));
        QCOMPARE(window.item(QStringLiteral("airspeedStart"))->property("text").toString(), QStringLiteral("Start"));
        // Before the start the log already holds one entry, and the reading shows zero.
        QCOMPARE(window.item(QStringLiteral("airspeedLog"))->property("count").toInt(), 1);
        QCOMPARE(window.item(QStringLiteral("airspeedValueText"))->property("text").toString(), QStringLiteral("0.0 m/s"));

        click(window.item(QStringLiteral("airspeedStart")));
        QTRY_VERIFY(window.shows(QStringLiteral("airspeedFinish")));
        QVERIFY(window.shows(QStringLiteral("airspeedCancel")));
        QVERIFY(window.shows(QStringLiteral("airspeedRing")));
        // Complete on the aircraft's report, without the operator pressing Finish.
        QTRY_VERIFY(window.shows(QStringLiteral("airspeedOk")));
        // The run adds five entries to the log, and the ring is gone once the run is complete.
        QCOMPARE(window.item(QStringLiteral("airspeedLog"))->property("count").toInt(), 6);
        QVERIFY(!window.shows(QStringLiteral("airspeedRing")));
        QVERIFY(window.env.visibleTexts().contains(QStringLiteral(
            "Calibration complete, you need to restart the flight controller to apply the new calibration values")));
    }
};

NIMBREL_TEST_CLASS(TestCalibrationViews)
#include "tst_calibration_views.moc"
