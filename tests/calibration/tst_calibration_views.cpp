#include "airspeed_calibration_controller.h"
#include "calibration_fixture.h"
#include "test_suite.h"

using fixtures::CalibrationWindow;

namespace {

void click(QQuickItem *button)
{
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
}

} // namespace

// The calibration pages in the real window against the fake vehicle: what the operator
// sees and presses through a run.
class TestCalibrationViews : public QObject
{
    Q_OBJECT

private slots:
    void airspeedPageChangesOnlyItsButtons()
    {
        CalibrationWindow window;
        FakeVehicle vehicle;
        QVERIFY(window.connectTo(vehicle));
        QVERIFY(nimbrel::Router::instance()->push(QStringLiteral("/fc_calibration/airspeed")));
        QTRY_VERIFY(window.shows(QStringLiteral("airspeedStart")));
        QCOMPARE(window.item(QStringLiteral("airspeedStart"))->property("text").toString(), QStringLiteral("Start"));
        QCOMPARE(window.item(QStringLiteral("airspeedLog"))->property("count").toInt(), 1);
        QCOMPARE(window.item(QStringLiteral("airspeedValueText"))->property("text").toString(), QStringLiteral("0.0 m/s"));

        click(window.item(QStringLiteral("airspeedStart")));
        QTRY_VERIFY(window.shows(QStringLiteral("airspeedFinish")));
        QVERIFY(window.shows(QStringLiteral("airspeedCancel")));
        QVERIFY(window.shows(QStringLiteral("airspeedRing")));
        QTRY_COMPARE(window.item(QStringLiteral("airspeedLog"))->property("count").toInt(), 5);

        click(window.item(QStringLiteral("airspeedFinish")));
        QTRY_VERIFY(window.shows(QStringLiteral("airspeedOk")));
        QVERIFY(!window.shows(QStringLiteral("airspeedRing")));
        QVERIFY(window.env.visibleTexts().contains(QStringLiteral(
            "Calibration complete, you need to restart the flight controller to apply the new calibration values")));
    }
};

NIMBREL_TEST_CLASS(TestCalibrationViews)
#include "tst_calibration_views.moc"
