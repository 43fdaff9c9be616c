/*
 * Runs the level calibration controller through the CalibrationPage fixture against a FakeVehicle,
 * with time moving only through page.clock. The data-driven test scripts the vehicle's status
 * reply, armed state and link. It then checks the phase, the error and warning toasts, the trims
 * parsed from the reply, and the exact PREFLIGHT_CALIBRATION commands sent. A second table scripts
 * the command's answer instead, so the run ends before any status text. The remaining tests repeat
 * a run with the same report, send texts outside a run, arm the vehicle without the record seeing
 * it, and close the page mid-run. Through all of them, the phase follows only texts that arrive
 * inside a run before the time-out.
 */
#include "calibration_fixture.h"
#include "level_calibration_binding.h"
#include "level_calibration_controller.h"
#include "test_suite.h"

#include <optional>

using namespace fixtures;

namespace {

// Opens in the constructor, so every test starts with a live controller in the guide phase.
struct LevelPage : CalibrationPage<LevelCalibrationController>
{
    LevelPage() { open(LevelCalibrationBinding::dependencies); }
};

// The aircraft's part of a run: how it is reached and what it says.
enum class Link { up, armed, down };

} // namespace

// Lets Link be used as a QTest data column and read back by QFETCH.
Q_DECLARE_METATYPE(Link)

// The board-level calibration against the fake vehicle: the page shows success only when
// the aircraft says "Trim OK".
class TestLevelCalibration : public QObject
{
    Q_OBJECT

private slots:
    void runEndsAsTheVehicleAnswers_data()
    {
        QTest::addColumn<Link>("link");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("errorToast");
        QTest::addColumn<QString>("warningToast");
        QTest::addColumn<QList<double>>("trims");
        QTest::addColumn<int>("commandsSent");

        const QList<double> untouched{0, 0, 0};
        // Each of the three groups is parsed on its own, a negative sign included.
        QTest::newRow("trims with a negative one")
            << Link::up << "Trim OK: roll=0.012 pitch=-0.034 yaw=1.5" << "success" << "" << ""
            << QList<double>{0.012, -0.034, 1.5} << 1;
        QTest::newRow("Trim OK alone") << Link::up << "Trim OK" << "success" << "" << "" << untouched << 1;
        // A group that is no number leaves that trim at 0, while the groups that are numbers are
        // still taken.
        QTest::newRow("groups that are no number")
            << Link::up << "Trim OK: roll=1.2.3 pitch=- yaw=0.5" << "success" << "" << ""
            << QList<double>{0, 0, 0.5} << 1;
        QTest::newRow("trim over maximum")
            << Link::up << "trim over maximum of 10 degrees" << "guide" << "trim over maximum of 10 degrees" << ""
            << untouched << 1;
        QTest::newRow("unsupported rotation") << Link::up << "unsupported trim rotation" << "guide"
                                              << "unsupported trim rotation" << "" << untouched << 1;
        // No reply at all: the run ends by time-out with a warning rather than an error.
        QTest::newRow("silence until the time-out")
            << Link::up << "" << "guide" << ""
            << "The flight controller did not confirm the level calibration" << untouched << 1;
        // Refused by the controller's own armed check, so no command reaches the vehicle.
        QTest::newRow("armed at start") << Link::armed << "Trim OK" << "guide" << "Cannot calibrate while armed" << ""
                                        << untouched << 0;
        // With no link, startCalibration stays in the guide with no toast and sends nothing.
        QTest::newRow("no link") << Link::down << "Trim OK" << "guide" << "" << "" << untouched << 0;
    }
    void runEndsAsTheVehicleAnswers()
    {
        QFETCH(Link, link);
        QFETCH(QString, reply);
        QFETCH(QString, phase);
        QFETCH(QString, errorToast);
        QFETCH(QString, warningToast);
        QFETCH(QList<double>, trims);
        QFETCH(int, commandsSent);

        LevelPage page;
        FakeVehicle vehicle;
        vehicle.calibration().setLevelReply(reply);
        vehicle.setArmed(link == Link::armed);
        // The down row never connects, so the page has no vehicle to talk to.
        if (link != Link::down)
            QVERIFY(page.connectTo(vehicle));

        page.controller->startCalibration();
        if (commandsSent > 0) {
            // Waits for the command to reach the vehicle before moving the clock, so the time-out
            // counts from a start that really went out.
            QTRY_VERIFY(!calibrationCommands(vehicle).isEmpty());
            if (reply.isEmpty()) {
                // 14999 ms still leaves the run in progress, and 1 ms more ends it, so the
                // time-out falls exactly at 15000 ms on the manual clock.
                page.clock.advance(14999ms);
                QCOMPARE(phaseOf(*page.controller), QStringLiteral("in progress"));
                page.clock.advance(1ms);
            }
            QTRY_COMPARE(phaseOf(*page.controller), phase);
        }
        // For rows that send no command, the phase must already be final when startCalibration
        // returns, since nothing was waited for.
        QCOMPARE(phaseOf(*page.controller), phase);
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::error), errorToast.isEmpty() ? QStringList{} : QStringList{errorToast});
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::warning),
                 warningToast.isEmpty() ? QStringList{} : QStringList{warningToast});
        QCOMPARE((QList<double>{page.controller->rollTrim(), page.controller->pitchTrim(), page.controller->yawTrim()}),
                 trims);

        if (link != Link::down)
            QVERIFY(nextStationHeartbeat(vehicle));
        const QList<CommandLong> sent = calibrationCommands(vehicle);
        QCOMPARE(sent.size(), commandsSent);
        // Every command carries 2 in param5 and zero in the other params and the confirmation.
        for (const CommandLong &command : sent)
            QCOMPARE((QList<float>{command.param1, command.param2, command.param3, command.param4, command.param5,
                                   command.param6, command.param7, float(command.confirmation)}),
                     (QList<float>{0, 0, 0, 0, 2, 0, 0, 0}));
    }

    // The aircraft's answer to the start decides at once: a refusal shows its reason (or
    // says that it refused), silence says that it did not answer; never a success.
    void aStartTheAircraftDoesNotTakeEndsAtOnce_data()
    {
        // An empty optional scripts no answer at all to the command.
        QTest::addColumn<std::optional<uint8_t>>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("errorToast");
        QTest::addColumn<QString>("warningToast");

        QTest::newRow("denied with a reason") << std::optional<uint8_t>(MAV_RESULT_DENIED)
                                              << "PreArm: Gyros not healthy" << "PreArm: Gyros not healthy" << "";
        QTest::newRow("failed without a reason") << std::optional<uint8_t>(MAV_RESULT_FAILED) << ""
                                                 << "The flight controller refused the calibration" << "";
        QTest::newRow("temporarily rejected") << std::optional<uint8_t>(MAV_RESULT_TEMPORARILY_REJECTED)
                                              << "Calibration too soon" << "Calibration too soon" << "";
        QTest::newRow("no answer") << std::optional<uint8_t>() << "" << ""
                                   << "The flight controller did not answer the calibration command";
    }
    void aStartTheAircraftDoesNotTakeEndsAtOnce()
    {
        QFETCH(std::optional<uint8_t>, result);
        QFETCH(QString, text);
        QFETCH(QString, errorToast);
        QFETCH(QString, warningToast);

        LevelPage page;
        TelemetryService::Timings quick = page.station.service->timings();
        // Shortens the wait for a command answer to 100 ms so the no-answer row ends within the
        // QTRY waits.
        quick.mavlink.commands.answer = 100ms;
        page.station.service->setTimings(quick);
        FakeVehicle vehicle;
        // The answer's result and text are scripted, so the run ends on that answer without any
        // status text.
        vehicle.scriptCommand(MAV_CMD_PREFLIGHT_CALIBRATION, {.result = result, .text = text});
        QVERIFY(page.connectTo(vehicle));

        page.controller->startCalibration();
        QTRY_COMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        // Exactly one toast per refused start, whether it is an error or a warning.
        QTRY_COMPARE(page.toasts.count(), 1);
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::error), errorToast.isEmpty() ? QStringList{} : QStringList{errorToast});
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::warning),
                 warningToast.isEmpty() ? QStringList{} : QStringList{warningToast});
    }

    // Every report reaches the run, also one identical to the text before it.
    void aSecondRunWithTheSameReportSucceeds()
    {
        LevelPage page;
        FakeVehicle vehicle;
        QVERIFY(page.connectTo(vehicle));
        // Both runs get the fake's same default report. Each must still succeed with its pitch
        // trim, and each must send a new command, as the running count shows.
        for (int run = 0; run < 2; ++run) {
            page.controller->startCalibration();
            QTRY_COMPARE(phaseOf(*page.controller), QStringLiteral("success"));
            QCOMPARE(page.controller->pitchTrim(), -0.034);
            QTRY_COMPARE(calibrationCommands(vehicle).size(), run + 1);
        }
        // Passes the 15 s time-out after both successes: a finished run starts no late warning.
        page.clock.advance(20s);
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("success"));
        QCOMPARE(page.toasts.count(), 0);
    }

    // A time-out that falls after the answer, and texts outside a run, change nothing.
    void onlyARunTakesTheVehiclesTexts()
    {
        LevelPage page;
        FakeVehicle vehicle;
        QVERIFY(page.connectTo(vehicle));
        // A text before any run reaches the record's status but not the controller: the phase
        // stays guide and the trims stay 0.
        vehicle.sendText(MAV_SEVERITY_INFO, QStringLiteral("Trim OK: roll=1 pitch=1 yaw=1"));
        QTRY_COMPARE(page.record()->statusText(), QStringLiteral("Trim OK: roll=1 pitch=1 yaw=1"));
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QCOMPARE(page.controller->rollTrim(), 0.0);

        page.controller->startCalibration();
        QTRY_COMPARE(phaseOf(*page.controller), QStringLiteral("success"));
        // A failure text after the success reaches the record, yet the run that already succeeded
        // keeps its phase.
        vehicle.sendText(MAV_SEVERITY_WARNING, QStringLiteral("trim over maximum of 10 degrees"));
        QTRY_COMPARE(page.record()->statusText(), QStringLiteral("trim over maximum of 10 degrees"));
        page.clock.advance(20s);
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("success"));
        QCOMPARE(page.toasts.count(), 0);
    }

    // The vehicle's own refusal, when the record did not know yet that it is armed.
    void aRefusalFromTheVehicleReturnsToTheGuide()
    {
        LevelPage page;
        FakeVehicle vehicle;
        QVERIFY(page.connectTo(vehicle));
        // With heartbeats stopped, the record still holds the disarmed state, so the start passes
        // the controller's armed check and the vehicle itself refuses.
        vehicle.stopSending(page.heartbeats);
        vehicle.setArmed(true);
        page.controller->startCalibration();
        // This refusal toast differs from the controller's own "Cannot calibrate while armed".
        QTRY_COMPARE(page.toastTexts(UiUtil::ToastKind::error), QStringList{QStringLiteral("Disarm to allow calibration")});
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
    }

    void leavingMidRunLeavesNothingBehind()
    {
        LevelPage page;
        FakeVehicle vehicle;
        // An empty reply keeps the run in progress until the page is closed.
        vehicle.calibration().setLevelReply({});
        QVERIFY(page.connectTo(vehicle));
        page.controller->startCalibration();
        QTRY_VERIFY(!calibrationCommands(vehicle).isEmpty());
        QPointer<LevelCalibrationController> left = page.controller;
        // Closing destroys the controller, which the guarded pointer confirms.
        page.close();
        QVERIFY(left.isNull());

        page.open(LevelCalibrationBinding::dependencies);
        QVERIFY(page.controller);
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        // Passes the old run's 15 s time-out; the new controller must show no warning from it.
        page.clock.advance(20s);
        // A text matching success must not reach a controller that has not started.
        vehicle.sendText(MAV_SEVERITY_INFO, QStringLiteral("Trim OK"));
        QTRY_COMPARE(page.record()->statusText(), QStringLiteral("Trim OK"));
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QCOMPARE(page.toasts.count(), 0);
        QVERIFY(nextStationHeartbeat(vehicle));
        // Only the first run's command ever left, so reopening the page sent none.
        QCOMPARE(calibrationCommands(vehicle).size(), 1);
    }
};

NIMBREL_TEST_CLASS(TestLevelCalibration)
#include "tst_level_calibration.moc"
