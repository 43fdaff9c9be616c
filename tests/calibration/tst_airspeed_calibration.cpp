#include "airspeed_calibration_binding.h"
#include "airspeed_calibration_controller.h"
#include "calibration_fixture.h"
#include "test_suite.h"

#include <QRegularExpression>

using namespace fixtures;

namespace {

struct AirspeedPage : CalibrationPage<AirspeedCalibrationController>
{
    QSignalSpy dialogs{UiUtil::instance(), &UiUtil::dialogRequested};

    void open() { CalibrationPage::open(AirspeedCalibrationBinding::dependencies); }

    // The log's texts without their time stamps; every line must carry one.
    QStringList texts() const
    {
        static const QRegularExpression stamp(QStringLiteral(R"(^\[([01]\d|2[0-3]):[0-5]\d:[0-5]\d\] )"));
        QStringList texts;
        for (const QString &line : controller->statusLogs()->lines()) {
            const QRegularExpressionMatch match = stamp.match(line);
            if (!match.hasMatch())
                return {QStringLiteral("unstamped: ") + line};
            texts << line.mid(match.capturedLength());
        }
        return texts;
    }
    // Sends `text` and waits until the record has it.
    bool vehicleSays(FakeVehicle &vehicle, const QString &text)
    {
        vehicle.sendText(MAV_SEVERITY_INFO, text);
        return QTest::qWaitFor([&] { return record()->statusText() == text; }, nimbrel::test::kStateWaitMs);
    }
};

const QString kWaiting = QStringLiteral("Waiting to start airspeed calibration...");
const QString kStarting = QStringLiteral("Starting airspeed calibration");
const QString kSent = QStringLiteral("Airspeed calibration command sent");
const QString kCancelled = QStringLiteral("Calibration cancelled");
const QString kCompleted = QStringLiteral("Calibration completed");

} // namespace

// The airspeed calibration against the fake vehicle: the log, the speeds and the three
// phases the operator moves through.
class TestAirspeedCalibration : public QObject
{
    Q_OBJECT

private slots:
    // One line per changed text in every phase.
    void logKeepsEveryChangedTextOfTheVehicle()
    {
        AirspeedPage page;
        FakeVehicle vehicle;
        vehicle.calibration().setTimings({.airspeedMs = 50});
        QVERIFY(page.connectTo(vehicle));
        page.open();
        QCOMPARE(page.texts(), QStringList{kWaiting});

        QVERIFY(page.vehicleSays(vehicle, QStringLiteral("before")));
        vehicle.sendText(MAV_SEVERITY_INFO, QStringLiteral("before"));
        page.controller->startCalibration();
        QTRY_COMPARE(page.texts().size(), 6);
        page.controller->completeCalibration();
        QVERIFY(page.vehicleSays(vehicle, QStringLiteral("after")));
        QCOMPARE(page.texts(), (QStringList{kWaiting, QStringLiteral("before"), kStarting, kSent,
                                            QStringLiteral("Airspeed 1 calibration started"),
                                            QStringLiteral("Airspeed 1 calibrated"), kCompleted,
                                            QStringLiteral("after")}));
        const QList<CommandLong> sent = calibrationCommands(vehicle);
        QCOMPARE(sent.size(), 1);
        QCOMPARE((QList<float>{sent[0].param1, sent[0].param2, sent[0].param3, sent[0].param4, sent[0].param5,
                               sent[0].param6, sent[0].param7, float(sent[0].confirmation)}),
                 (QList<float>{0, 0, 1, 0, 0, 0, 0, 1}));
    }

    // The copies start from the record and follow it; the page writes metres per second.
    void speedsShowInMetresPerSecond()
    {
        AirspeedPage page;
        FakeVehicle vehicle;
        QVERIFY(page.connectTo(vehicle));
        vehicle.send(VfrHud{.airspeed = 10, .groundspeed = 2.46f});
        QTRY_COMPARE(page.record()->airSpeed(), 36.0);
        page.open();
        QCOMPARE(AirspeedCalibrationController::speedText(page.controller->airspeed()), QStringLiteral("10.0 m/s"));
        QCOMPARE(AirspeedCalibrationController::speedText(page.controller->groundSpeed()), QStringLiteral("2.5 m/s"));

        vehicle.send(VfrHud{.airspeed = 0.04f, .groundspeed = 0});
        QTRY_COMPARE(AirspeedCalibrationController::speedText(page.controller->airspeed()), QStringLiteral("0.0 m/s"));
        QCOMPARE(AirspeedCalibrationController::speedText(page.controller->groundSpeed()), QStringLiteral("0.0 m/s"));
    }

    void finishAsksOnceForARestartWhateverTheAnswer_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void finishAsksOnceForARestartWhateverTheAnswer()
    {
        QFETCH(bool, confirmed);
        AirspeedPage page;
        FakeVehicle vehicle;
        QVERIFY(page.connectTo(vehicle));
        page.open();
        page.controller->startCalibration();
        QTRY_COMPARE(calibrationCommands(vehicle).size(), 1);
        page.controller->completeCalibration();
        QCOMPARE(page.dialogs.count(), 1);
        QCOMPARE(page.dialogs.at(0).at(1).toString(), QStringLiteral("Restart Required"));
        UiUtil::instance()->answerDialog(page.dialogs.at(0).at(0).toInt(), confirmed);

        QCOMPARE(phaseOf(*page.controller), QStringLiteral("success"));
        QCOMPARE(page.dialogs.count(), 1);
        QVERIFY(nextStationHeartbeat(vehicle));
        QCOMPARE(calibrationCommands(vehicle).size(), 1);
    }

    void cancelOffersTheStartAgainBelowTheOldLines()
    {
        AirspeedPage page;
        FakeVehicle vehicle;
        vehicle.calibration().setTimings({.airspeedMs = 60000});
        QVERIFY(page.connectTo(vehicle));
        page.open();
        page.controller->startCalibration();
        QTRY_COMPARE(page.texts().size(), 4);
        page.controller->cancelCalibration();
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        page.controller->startCalibration();
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("in progress"));
        QTRY_COMPARE(calibrationCommands(vehicle).size(), 2);
        QCOMPARE(page.texts().mid(0, 7), (QStringList{kWaiting, kStarting, kSent,
                                                      QStringLiteral("Airspeed 1 calibration started"), kCancelled,
                                                      kStarting, kSent}));
    }

    void aStartThatCannotBeSentLogsWhyAndCancels()
    {
        AirspeedPage page;
        page.open();
        page.controller->startCalibration();
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QCOMPARE(page.texts(), (QStringList{kWaiting, kStarting,
                                            QStringLiteral("Failed to send calibration command: Not connected to the "
                                                           "flight controller"),
                                            kCancelled}));
        QCOMPARE(page.toasts.count(), 0);
    }

    void armedStartOnlyShowsTheToast()
    {
        AirspeedPage page;
        FakeVehicle vehicle;
        vehicle.setArmed(true);
        QVERIFY(page.connectTo(vehicle));
        page.open();
        page.controller->startCalibration();
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::error), QStringList{QStringLiteral("Cannot calibrate while armed")});
        QCOMPARE(page.texts(), QStringList{kWaiting});
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QVERIFY(nextStationHeartbeat(vehicle));
        QVERIFY(calibrationCommands(vehicle).isEmpty());
    }
};

NIMBREL_TEST_CLASS(TestAirspeedCalibration)
#include "tst_airspeed_calibration.moc"
