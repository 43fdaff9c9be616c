/*
 * Tests the airspeed calibration controller against a fake vehicle: its timestamped status log,
 * its speed readouts in metres per second, the restart dialog and how a run ends in the guide, in
 * progress or success. AirspeedPage spies on UiUtil's dialog requests and strips each log line's
 * [HH:MM:SS] stamp so tests can compare plain texts. Each test creates its own FakeVehicle,
 * connects it before opening the page where a vehicle is needed, then starts the run and checks
 * the log, phase, dialogs, toasts and the calibration commands sent. The page opened with no
 * vehicle shows how a start that cannot be sent is logged.
 */
#include "airspeed_calibration_binding.h"
#include "airspeed_calibration_controller.h"
#include "calibration_fixture.h"
#include "test_suite.h"

#include <QRegularExpression>
#include <optional>

using namespace fixtures;

namespace {

struct AirspeedPage : CalibrationPage<AirspeedCalibrationController>
{
    // Each recorded request holds the dialog's id at index 0, which goes back to answerDialog, and
    // its title at index 1.
    QSignalSpy dialogs{UiUtil::instance(), &UiUtil::dialogRequested};

    void open() { CalibrationPage::open(AirspeedCalibrationBinding::dependencies); }

    // The log's texts without their time stamps; every line must carry one.
    QStringList texts() const
    {
        // Hours 00-23 and minutes and seconds 00-59, followed by one space: "[09:05:30]
        // Calibration completed" gives "Calibration completed".
        static const QRegularExpression stamp(QStringLiteral(R"(^\[([01]\d|2[0-3]):[0-5]\d:[0-5]\d\] )"));
        QStringList texts;
        for (const QString &line : controller->statusLogs()->lines()) {
            const QRegularExpressionMatch match = stamp.match(line);
            // The first unstamped line replaces the whole result, so any comparison fails and
            // shows that line.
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

// kWaiting is the log's only line right after opening. A start adds kStarting then kSent before
// the vehicle's own lines, and a cancel adds kCancelled.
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
        // The repeated "before" is not a changed text, so the log keeps a single line for it.
        vehicle.sendText(MAV_SEVERITY_INFO, QStringLiteral("before"));
        page.controller->startCalibration();
        // Seven lines: waiting, before, starting, sent, started, calibrated and completed.
        QTRY_COMPARE(page.texts().size(), 7);
        QVERIFY(page.vehicleSays(vehicle, QStringLiteral("after")));
        QCOMPARE(page.texts(), (QStringList{kWaiting, QStringLiteral("before"), kStarting, kSent,
                                            QStringLiteral("Airspeed 1 calibration started"),
                                            QStringLiteral("Airspeed 1 calibrated"), kCompleted,
                                            QStringLiteral("after")}));
        const QList<CommandLong> sent = calibrationCommands(vehicle);
        QCOMPARE(sent.size(), 1);
        // Only param3 and the confirmation field are 1 in the start command; every other parameter
        // is 0.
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
        // The record stores km/h: 10 m/s × 3.6 = 36.
        QTRY_COMPARE(page.record()->airSpeed(), 36.0);
        // Opening after the record already holds speeds shows that the page's copies start from
        // the record.
        page.open();
        QCOMPARE(AirspeedCalibrationController::speedText(page.controller->airspeed()), QStringLiteral("10.0 m/s"));
        // 2.46 m/s shows with one decimal as 2.5, and 0.04 later shows as 0.0.
        QCOMPARE(AirspeedCalibrationController::speedText(page.controller->groundSpeed()), QStringLiteral("2.5 m/s"));

        vehicle.send(VfrHud{.airspeed = 0.04f, .groundspeed = 0});
        QTRY_COMPARE(AirspeedCalibrationController::speedText(page.controller->airspeed()), QStringLiteral("0.0 m/s"));
        QCOMPARE(AirspeedCalibrationController::speedText(page.controller->groundSpeed()), QStringLiteral("0.0 m/s"));
    }

    // The aircraft took the start and reported the sensor calibrated: complete, and the
    // restart notice once, whichever way the operator answers it.
    void theAircraftsReportAsksOnceForARestart_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void theAircraftsReportAsksOnceForARestart()
    {
        QFETCH(bool, confirmed);
        AirspeedPage page;
        FakeVehicle vehicle;
        vehicle.calibration().setTimings({.airspeedMs = 50});
        QVERIFY(page.connectTo(vehicle));
        page.open();
        page.controller->startCalibration();
        // The fake's quick report puts the page in success and raises one "Restart Required"
        // dialog.
        QTRY_COMPARE(page.dialogs.count(), 1);
        QCOMPARE(page.dialogs.at(0).at(1).toString(), QStringLiteral("Restart Required"));
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("success"));
        UiUtil::instance()->answerDialog(page.dialogs.at(0).at(0).toInt(), confirmed);

        QCOMPARE(phaseOf(*page.controller), QStringLiteral("success"));
        QCOMPARE(page.dialogs.count(), 1);
        // After either answer and a further station heartbeat there is still one dialog and one
        // calibration command.
        QVERIFY(nextStationHeartbeat(vehicle));
        QCOMPARE(calibrationCommands(vehicle).size(), 1);
        QCOMPARE(page.toasts.count(), 0);
    }

    // Complete only on the aircraft's answer and its report; otherwise the page says
    // why it is not, in the aircraft's words where it gave them.
    void runEndsInTheAircraftsAnswer_data()
    {
        QTest::addColumn<bool>("scripted");
        QTest::addColumn<std::optional<uint8_t>>("result"); // scripted only; none: silent
        QTest::addColumn<bool>("inProgressFirst");
        QTest::addColumn<QString>("report"); // sent once the start was answered
        QTest::addColumn<bool>("finish");    // the operator presses Finish after it
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("errorToast");
        QTest::addColumn<QString>("warningToast");

        const auto none = std::optional<uint8_t>();
        const QString notConfirmed = QStringLiteral("The flight controller did not confirm the airspeed calibration");
        // Unscripted rows let the fake take the start itself. The 60000 ms fake timing keeps its
        // own report from arriving, so only the row's hand-sent report counts. The silent scripted
        // row ends in the no-answer warning, and finishing before any report ends in the
        // not-confirmed warning.
        QTest::newRow("taken, then reported") << false << none << false << "Airspeed 1 calibrated" << false
                                              << "success" << "" << "";
        QTest::newRow("in progress, then reported") << true << std::optional<uint8_t>(MAV_RESULT_ACCEPTED) << true
                                                    << "Airspeed 2 calibrated" << false << "success" << "" << "";
        QTest::newRow("taken, finished before a report") << false << none << false << "" << true << "guide" << ""
                                                         << notConfirmed;
        QTest::newRow("no answer")
            << true << none << false << "" << true << "guide" << ""
            << "The flight controller did not answer the calibration command";
        QTest::newRow("refused with a reason") << true << std::optional<uint8_t>(MAV_RESULT_DENIED) << false << ""
                                               << false << "guide" << "Airspeed 1 not healthy" << "";
        QTest::newRow("taken, then failed") << false << none << false << "Airspeed 1 calibration failed" << false
                                            << "guide" << "Airspeed 1 calibration failed" << "";
    }
    void runEndsInTheAircraftsAnswer()
    {
        QFETCH(bool, scripted);
        QFETCH(std::optional<uint8_t>, result);
        QFETCH(bool, inProgressFirst);
        QFETCH(QString, report);
        QFETCH(bool, finish);
        QFETCH(QString, phase);
        QFETCH(QString, errorToast);
        QFETCH(QString, warningToast);

        AirspeedPage page;
        TelemetryService::Timings quick = page.station.service->timings();
        quick.mavlink.commands.answer = 100ms;
        page.station.service->setTimings(quick);
        FakeVehicle vehicle;
        vehicle.calibration().setTimings({.airspeedMs = 60000});
        if (scripted)
            vehicle.scriptCommand(MAV_CMD_PREFLIGHT_CALIBRATION,
                                  {.result = result, .text = result == MAV_RESULT_DENIED ? errorToast : QString(),
                                   .inProgressFirst = inProgressFirst});
        // Waiting for the start's answer makes the report follow the answer, as the data's comment
        // requires.
        QSignalSpy answers(&vehicle, &FakeVehicle::commandAnswered);
        QVERIFY(page.connectTo(vehicle));
        page.open();
        page.controller->startCalibration();
        QTRY_COMPARE(calibrationCommands(vehicle).size(), 1);
        if (!scripted || result) {
            QTRY_VERIFY(!answers.isEmpty());
            if (!report.isEmpty())
                vehicle.sendText(report.contains(QLatin1String("fail")) ? MAV_SEVERITY_WARNING : MAV_SEVERITY_INFO,
                                 report);
        } else {
            // With no answer coming there is nothing to wait for but the run's own end.
            QTRY_COMPARE(phaseOf(*page.controller), phase);
        }
        // Finish is pressed only while still calibrating, since the no-answer row may already have
        // ended the run.
        if (finish && page.controller->isCalibrating())
            page.controller->completeCalibration();

        QTRY_COMPARE(phaseOf(*page.controller), phase);
        // The restart dialog appears only on success.
        QCOMPARE(page.dialogs.count(), phase == QStringLiteral("success") ? 1 : 0);
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::error), errorToast.isEmpty() ? QStringList{} : QStringList{errorToast});
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::warning),
                 warningToast.isEmpty() ? QStringList{} : QStringList{warningToast});
        // No row has both an error and a warning toast, so joining them gives the one toast text
        // that must also appear in the log.
        const QString shown = errorToast + warningToast;
        if (!shown.isEmpty())
            QVERIFY2(page.texts().contains(shown), qPrintable(page.texts().join(QLatin1Char('|'))));
    }

    void cancelOffersTheStartAgainBelowTheOldLines()
    {
        AirspeedPage page;
        FakeVehicle vehicle;
        vehicle.calibration().setTimings({.airspeedMs = 60000});
        QVERIFY(page.connectTo(vehicle));
        page.open();
        page.controller->startCalibration();
        // Four lines (waiting, starting, sent, started) mean the vehicle has begun before the
        // cancel.
        QTRY_COMPARE(page.texts().size(), 4);
        page.controller->cancelCalibration();
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        page.controller->startCalibration();
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("in progress"));
        QTRY_COMPARE(calibrationCommands(vehicle).size(), 2);
        // The old run's lines stay above the new start's, and only the first seven are compared
        // because the second run may already have added more.
        QCOMPARE(page.texts().mid(0, 7), (QStringList{kWaiting, kStarting, kSent,
                                                      QStringLiteral("Airspeed 1 calibration started"), kCancelled,
                                                      kStarting, kSent}));
    }

    // With no vehicle connected the send fails at once: the reason and a cancel are logged, and no
    // toast is shown.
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

    // Unlike the accelerometer page, an armed start is stopped here before sending. Only the toast
    // appears, the log is unchanged, and no command reaches the vehicle even after a station
    // heartbeat.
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
