/*
 * Tests the accelerometer calibration controller against a fake vehicle that sends position
 * requests, result markers and status texts, while the test checks phases, step guidance, toasts,
 * log lines and the commands the vehicle received. Each test builds an AccelPage, connects it to
 * its vehicle and only then opens the page. After that it drives the controller (start, next,
 * cancel) and either lets the fake lead all six positions or scripts only the start and feeds
 * requests by hand. The helpers that send a message wait until the station's record shows it, so
 * each following check sees the state after that message was handled.
 */
#include "accelerometer_calibration_binding.h"
#include "accelerometer_calibration_controller.h"
#include "calibration_fixture.h"
#include "message_log.h"
#include "test_suite.h"

#include <optional>

using namespace fixtures;

namespace {

// statusMessage() returns these keys rather than display text, so the tests compare against the
// keys.
const QString kReady = QStringLiteral("page.accelerometer_calibration.status.ready_for_next");
const QString kInProgress = QStringLiteral("page.accelerometer_calibration.status.in_progress");
const QString kCancelledKey = QStringLiteral("page.accelerometer_calibration.status.cancelled");
// The markers travel as param1 of the same position command as positions 1-6; as ints they fit
// vehicleAsks and the int column of the data tables.
constexpr int kSuccessMarker = int(ACCELCAL_VEHICLE_POS_SUCCESS);
constexpr int kFailedMarker = int(ACCELCAL_VEHICLE_POS_FAILED);

struct AccelPage : CalibrationPage<AccelerometerCalibrationController>
{
    FakeVehicle vehicle;

    // A request every 100 ms keeps runs short and sets how often the end marker repeats in
    // aRepeatedEndMarkerIsLoggedOnce.
    AccelPage() { vehicle.calibration().setTimings({.requestEveryMs = 100, .samplingMs = 20}); }
    void open() { CalibrationPage::open(AccelerometerCalibrationBinding::dependencies); }
    // Returns false before opening if the connection fails, so QVERIFY stops the test at the
    // connection.
    bool connectAndOpen()
    {
        if (!connectTo(vehicle))
            return false;
        open();
        return true;
    }

    // The vehicle asks for `value` (a position or a result marker); waits until the record has it.
    bool vehicleAsks(int value)
    {
        // The wait is on the record, not the controller, so an out-of-range or out-of-run value
        // still counts as arrived: in requests a 7 reaches the record while currentPosition()
        // stays 0.
        vehicle.send(CommandLong{.target_system = 255, .command = MAV_CMD_ACCELCAL_VEHICLE_POS, .param1 = float(value)});
        return QTest::qWaitFor([&] { return record()->accelCalPosition() == value; }, nimbrel::test::kStateWaitMs);
    }
    bool vehicleSays(const QString &text)
    {
        vehicle.sendText(MAV_SEVERITY_INFO, text);
        // Sending the text the record already holds returns at once, since the wait can only
        // detect a change.
        return QTest::qWaitFor([&] { return record()->statusText() == text; }, nimbrel::test::kStateWaitMs);
    }
    // The vehicle takes the start, as ArduPilot does, and leaves the rest to the test.
    void scriptByHand()
    {
        // Without this the fake walks the six positions itself, as in
        // wholeRunFollowsTheVehiclesRequests.
        vehicle.scriptCommand(MAV_CMD_PREFLIGHT_CALIBRATION, {.result = MAV_RESULT_ACCEPTED});
    }
    // The positions the station confirmed, in order.
    QList<float> confirmations() const
    {
        // Every confirmation is kept, repeats included, so a resent step appears twice, as in
        // aLostConfirmationIsAskedForAgain's {1, 1, 2, 3, 4, 5, 6}.
        QList<float> positions;
        for (const CommandLong &command : vehicle.receivedOf<CommandLong>())
            if (command.command == MAV_CMD_ACCELCAL_VEHICLE_POS)
                positions << command.param1;
        return positions;
    }
    // Presses next on each request until the vehicle reports; gives false when a step
    // never comes.
    bool confirmEveryStep()
    {
        // Waits for both the position and canProceed() before each press, so next is never pressed
        // on the previous step; the first step that does not come within kStateWaitMs returns
        // false.
        for (int step = 1; step <= 6; ++step) {
            if (!QTest::qWaitFor([&] { return controller->currentPosition() == step && controller->canProceed(); },
                                 nimbrel::test::kStateWaitMs))
                return false;
            controller->nextStep();
        }
        return true;
    }
};

} // namespace

// The six-position accelerometer calibration against a fake vehicle that leads it as
// ArduPilot does.
class TestAccelerometerCalibration : public QObject
{
    Q_OBJECT

private slots:
    void wholeRunFollowsTheVehiclesRequests()
    {
        AccelPage page;
        QVERIFY(page.connectAndOpen());
        page.controller->startCalibration();
        // The phase changes as soon as start is called, before the vehicle has asked for anything,
        // and next stays disabled until the first request.
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("in progress"));
        QVERIFY(!page.controller->canProceed());

        const QStringList titles{"Place the vehicle level", "Place the vehicle on its left side",
                                 "Place the vehicle on its right side", "Place the vehicle nose down",
                                 "Place the vehicle nose up", "Place the vehicle upside down"};
        const QStringList pictures{"accel_level", "accel_left", "accel_right", "accel_nose_down", "accel_nose_up",
                                   "accel_back"};
        // titles and pictures are indexed step - 1, so position 1 is level and 6 is upside down.
        for (int step = 1; step <= 6; ++step) {
            QTRY_VERIFY(page.controller->currentPosition() == step && page.controller->canProceed());
            const QVariantMap shown = page.controller->getCurrentStepInfo();
            QCOMPARE(shown.value("title").toString(), titles.at(step - 1));
            QCOMPARE(shown.value("image").toString(),
                     QStringLiteral("assets/images/calibration/%1.png").arg(pictures.at(step - 1)));
            QCOMPARE(page.controller->statusMessage(), kReady);
            QVERIFY(page.controller->isPositionReady());
            // After a press the controller disables next and shows the in-progress key until the
            // vehicle asks for the next position.
            page.controller->nextStep();
            QVERIFY(!page.controller->canProceed());
            QCOMPARE(page.controller->statusMessage(), kInProgress);
            QVERIFY(!page.controller->isCompleted());
        }
        QTRY_COMPARE(phaseOf(*page.controller), QStringLiteral("success"));
        QCOMPARE(page.record()->statusText(), QStringLiteral("Calibration successful"));
        // Each of the six positions is confirmed once and in order.
        QCOMPARE(page.confirmations(), (QList<float>{1, 2, 3, 4, 5, 6}));
        const QList<CommandLong> starts = calibrationCommands(page.vehicle);
        QCOMPARE(starts.size(), 1);
        // Of the seven start parameters only param5 is 1, which in MAVLink's preflight calibration
        // command selects the accelerometer.
        QCOMPARE((QList<float>{starts[0].param1, starts[0].param2, starts[0].param3, starts[0].param4,
                               starts[0].param5, starts[0].param6, starts[0].param7}),
                 (QList<float>{0, 0, 0, 0, 1, 0, 0}));
        QCOMPARE(page.toasts.count(), 0);
    }

    // With the fake set to fail, all six confirmations still go out, then the run falls back to
    // the guide with the vehicle's text as an error toast.
    void aFailingRunReturnsToTheGuide()
    {
        AccelPage page;
        page.vehicle.calibration().setAccelFailure(true);
        QVERIFY(page.connectAndOpen());
        page.controller->startCalibration();
        QVERIFY(page.confirmEveryStep());
        QTRY_COMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::error), QStringList{QStringLiteral("Calibration FAILED")});
        QCOMPARE(page.controller->statusMessage(), kCancelledKey);
    }

    // The guide's start lies where the run's last button was: a tap on it within half a
    // second of the run's end is the operator's double tap and starts nothing; later it starts.
    void aQuickTapAfterARunDoesNotRestartIt_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::newRow("the aircraft failed the run") << true;
        QTest::newRow("the operator cancelled") << false;
    }
    // The window is measured on the page's hand-driven clock from the run's end: taps at 0 ms and
    // at 499 ms do nothing, and the tap at 500 ms starts a second run.
    void aQuickTapAfterARunDoesNotRestartIt()
    {
        QFETCH(bool, failing);
        AccelPage page;
        page.vehicle.calibration().setAccelFailure(failing);
        QVERIFY(page.connectAndOpen());
        page.controller->startFromGuide();
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("in progress"));
        if (failing) {
            QVERIFY(page.confirmEveryStep());
        } else {
            QTRY_VERIFY(page.controller->canProceed());
            page.controller->cancelCalibration();
        }
        QTRY_COMPARE(phaseOf(*page.controller), QStringLiteral("guide"));

        page.controller->startFromGuide();
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        page.clock.advance(499ms);
        page.controller->startFromGuide();
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        // Only the first run's start command has been sent, so the ignored taps sent nothing.
        QCOMPARE(calibrationCommands(page.vehicle).size(), 1);
        page.clock.advance(1ms);
        page.controller->startFromGuide();
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("in progress"));
        // The second start command goes out only after the 500 ms tap.
        QTRY_COMPARE(calibrationCommands(page.vehicle).size(), 2);
    }

    // The end marker the vehicle repeats every second is logged once, not once a second.
    void aRepeatedEndMarkerIsLoggedOnce()
    {
        AccelPage page;
        page.vehicle.calibration().setAccelFailure(true);
        QVERIFY(page.connectAndOpen());
        MessageLog log("nimbrel.console");
        page.controller->startCalibration();
        QVERIFY(page.confirmEveryStep());
        QTRY_COMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        // Two more station heartbeats give the fake time to repeat the marker several times at its
        // 100 ms interval.
        const qsizetype sent = page.vehicle.receivedOf<Heartbeat>().size();
        // Some repeats of the marker (every 100 ms here) while the station's heartbeats pass.
        QTRY_VERIFY(page.vehicle.receivedOf<Heartbeat>().size() >= sent + 2);
        const QString marker = QString::number(kFailedMarker);
        QStringList markerLines;
        // Only log lines that contain the marker's number are kept; exactly two must remain, one
        // per message, however many repeats arrived.
        for (const QString &line : log.messages())
            if (line.contains(marker))
                markerLines << line;
        QCOMPARE(markerLines, (QStringList{QStringLiteral("收到加速度计校准位置命令: position=") + marker,
                                           QStringLiteral("已更新加速度计校准位置: ") + marker}));
    }

    // The vehicle never hears the first confirmation and asks again: next is offered again
    // and the run still completes.
    void aLostConfirmationIsAskedForAgain()
    {
        AccelPage page;
        bool dropped = false;
        // Returning true swallows a frame; the flag limits this to the first position
        // confirmation, and every other frame returns false.
        page.vehicle.setHandler([&dropped](const StoredFrame &frame) {
            if (dropped || frame.msgid() != CommandLong::msgid
                || frame.decode<CommandLong>().command != MAV_CMD_ACCELCAL_VEHICLE_POS)
                return false;
            dropped = true;
            return true;
        });
        QVERIFY(page.connectAndOpen());
        page.controller->startCalibration();
        QTRY_VERIFY(page.controller->canProceed());
        // The lost press leaves the vehicle asking for position 1 again, so next is offered a
        // second time on the same step.
        page.controller->nextStep();
        QTRY_VERIFY(page.controller->canProceed());
        QCOMPARE(page.controller->currentPosition(), 1);
        QVERIFY(page.confirmEveryStep());
        QTRY_COMPARE(phaseOf(*page.controller), QStringLiteral("success"));
        QCOMPARE(page.confirmations(), (QList<float>{1, 1, 2, 3, 4, 5, 6}));
    }

    void endsOfARun_data()
    {
        QTest::addColumn<bool>("requested");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("marker");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("errorToast");

        // Rows read as follows: whether the vehicle asked for position 1 first, the texts to say
        // ('|' separates several), a marker to send afterwards (0 for none), the expected phase
        // and the error toast. "Calibration FAILED" alone leaves the run in progress until a
        // failure marker arrives. A marker arriving before any request is ignored, and a text
        // naming both success and failure counts as success.
        QTest::newRow("success text") << true << "Calibration successful" << 0 << "success" << "";
        QTest::newRow("failure text in capitals alone") << true << "Calibration FAILED" << 0 << "in progress" << "";
        QTest::newRow("failure text in capitals, then the marker")
            << true << "Calibration FAILED" << kFailedMarker << "guide" << "Calibration FAILED";
        QTest::newRow("failure text in capitals, another text, then the marker")
            << true << "Calibration FAILED|PreArm: Compass not calibrated" << kFailedMarker << "guide"
            << "Calibration FAILED";
        QTest::newRow("failure text") << true << "Calibration failed" << 0 << "guide" << "Calibration failed";
        QTest::newRow("cancelled text") << true << "Calibration cancelled" << 0 << "guide" << "Calibration cancelled";
        QTest::newRow("success marker") << true << "" << kSuccessMarker << "success" << "";
        QTest::newRow("failure marker") << true << "" << kFailedMarker << "guide" << "Calibration cancelled.";
        QTest::newRow("stale success marker") << false << "" << kSuccessMarker << "in progress" << "";
        QTest::newRow("stale failure marker") << false << "" << kFailedMarker << "in progress" << "";
        QTest::newRow("both texts count as success")
            << true << "Calibration successful, not Calibration failed" << 0 << "success" << "";
    }
    void endsOfARun()
    {
        QFETCH(bool, requested);
        QFETCH(QString, text);
        QFETCH(int, marker);
        QFETCH(QString, phase);
        QFETCH(QString, errorToast);

        AccelPage page;
        page.scriptByHand();
        QVERIFY(page.connectAndOpen());
        page.controller->startCalibration();
        // The vehicle speaks only after the start has reached it, so nothing it says arrives
        // before the run exists.
        QTRY_COMPARE(calibrationCommands(page.vehicle).size(), 1);
        if (requested)
            QVERIFY(page.vehicleAsks(1));
        // SkipEmptyParts makes an empty text send nothing, and several texts are said in order.
        for (const QString &said : text.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            QVERIFY(page.vehicleSays(said));
        // A marker of 0 means the row sends none.
        if (marker)
            QVERIFY(page.vehicleAsks(marker));
        QCOMPARE(phaseOf(*page.controller), phase);
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::error), errorToast.isEmpty() ? QStringList{} : QStringList{errorToast});
    }

    // The start goes out while armed; the vehicle's refusal ends the run with the armed
    // toast, the second time too, though its words are those of the first.
    void armedVehicleRefusesTheStart()
    {
        AccelPage page;
        page.vehicle.setArmed(true);
        QVERIFY(page.connectAndOpen());
        // Toasts add up across runs, so the second run expects two copies of the armed text. One
        // start command per run shows that the start is sent even while armed.
        for (int run = 1; run <= 2; ++run) {
            page.controller->startCalibration();
            QTRY_COMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
            QCOMPARE(page.toastTexts(UiUtil::ToastKind::error),
                     QStringList(run, QStringLiteral("Cannot calibrate while armed")));
            QCOMPARE(calibrationCommands(page.vehicle).size(), run);
        }
    }

    // The aircraft's answer to the start decides at once: a refusal shows its reason (or
    // says that it refused), silence after the repeats says that it did not answer.
    void aStartTheAircraftDoesNotTakeEndsAtOnce_data()
    {
        // An empty result means the fake never answers the start.
        QTest::addColumn<std::optional<uint8_t>>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("errorToast");
        QTest::addColumn<QString>("warningToast");
        QTest::addColumn<int>("sent");

        QTest::newRow("denied with a reason") << std::optional<uint8_t>(MAV_RESULT_DENIED) << "PreArm: Gyros not healthy"
                                              << "PreArm: Gyros not healthy" << "" << 1;
        QTest::newRow("failed without a reason") << std::optional<uint8_t>(MAV_RESULT_FAILED) << ""
                                                 << "The flight controller refused the calibration" << "" << 1;
        QTest::newRow("failed as armed") << std::optional<uint8_t>(MAV_RESULT_FAILED) << "Disarm to allow calibration"
                                         << "Cannot calibrate while armed" << "" << 1;
        // Without an answer the start goes out three times in all before the warning.
        QTest::newRow("no answer") << std::optional<uint8_t>() << "" << ""
                                   << "The flight controller did not answer the calibration command" << 3;
    }
    void aStartTheAircraftDoesNotTakeEndsAtOnce()
    {
        QFETCH(std::optional<uint8_t>, result);
        QFETCH(QString, text);
        QFETCH(QString, errorToast);
        QFETCH(QString, warningToast);
        QFETCH(int, sent);

        AccelPage page;
        // The answer timeout is cut to 100 ms so the no-answer row ends quickly.
        TelemetryService::Timings quick = page.station.service->timings();
        quick.mavlink.commands.answer = 100ms;
        page.station.service->setTimings(quick);
        page.vehicle.scriptCommand(MAV_CMD_PREFLIGHT_CALIBRATION, {.result = result, .text = text});
        QVERIFY(page.connectAndOpen());

        page.controller->startCalibration();
        QTRY_COMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QCOMPARE(page.toasts.count(), 1);
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::error), errorToast.isEmpty() ? QStringList{} : QStringList{errorToast});
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::warning),
                 warningToast.isEmpty() ? QStringList{} : QStringList{warningToast});
        QCOMPARE(calibrationCommands(page.vehicle).size(), sent);
        // A refused or unanswered start leaves the controller at position 0, because no request
        // ever came.
        QCOMPARE(page.controller->currentPosition(), 0);
    }

    void requests_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QStringList>("logged");

        // Worked rows: {2, 7} keeps position 2 and next enabled but logs both lines. {0, -3} logs
        // nothing. In {2, 0, 2} the zero between the two requests does not make the second 2 a new
        // step, so only one line is logged.
        const QString taken = QStringLiteral("Accelerometer calibration: position %1 asked for");
        const QString outOfRange = taken + QStringLiteral(", not one of 1-6");
        QTest::newRow("a position") << QList<int>{3} << 3 << true << QStringList{taken.arg(3)};
        QTest::newRow("out of range") << QList<int>{7} << 0 << false << QStringList{outOfRange.arg(7)};
        QTest::newRow("out of range after a position")
            << QList<int>{2, 7} << 2 << true << QStringList{taken.arg(2), outOfRange.arg(7)};
        QTest::newRow("zero and negative") << QList<int>{0, -3} << 0 << false << QStringList{};
        // The aircraft repeats a request every second until it is named back: one step.
        QTest::newRow("repeated after a zero") << QList<int>{2, 0, 2} << 2 << true << QStringList{taken.arg(2)};
    }
    void requests()
    {
        QFETCH(QList<int>, values);
        QFETCH(int, position);
        QFETCH(bool, ready);
        QFETCH(QStringList, logged);

        AccelPage page;
        page.scriptByHand();
        QVERIFY(page.connectAndOpen());
        page.controller->startCalibration();
        // The log is opened after the start, and only lines beginning with the position prefix are
        // compared.
        MessageLog log("nimbrel.console");
        for (int value : values)
            QVERIFY(page.vehicleAsks(value));
        QCOMPARE(page.controller->currentPosition(), position);
        QCOMPARE(page.controller->canProceed(), ready);
        QCOMPARE(page.controller->isPositionReady(), ready);
        QCOMPARE(log.startingWith(QStringLiteral("Accelerometer calibration: position")), logged);
    }

    // Outside a run the vehicle's texts and requests change nothing, cancel sends nothing,
    // and a new visit starts fresh.
    void onlyARunListens()
    {
        AccelPage page;
        page.scriptByHand();
        QVERIFY(page.connectAndOpen());
        // Before any start, both a request and a success text reach the record yet leave the guide
        // and position 0.
        QVERIFY(page.vehicleAsks(2));
        QVERIFY(page.vehicleSays(QStringLiteral("Calibration successful, an earlier run")));
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QCOMPARE(page.controller->currentPosition(), 0);

        page.controller->startCalibration();
        // Starting resets the record's position to 0, so the request of 2 made before the run does
        // not carry into it.
        QCOMPARE(page.record()->accelCalPosition(), 0);
        QVERIFY(page.vehicleAsks(1));
        page.controller->cancelCalibration();
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QVERIFY(!page.controller->canProceed());
        // Waiting for the station's next heartbeat gives any confirmation sent on cancel time to
        // arrive before checking that none was sent.
        QVERIFY(nextStationHeartbeat(page.vehicle));
        QVERIFY(page.confirmations().isEmpty());

        page.controller->startCalibration();
        // A success marker that comes before any request in this run is stale; the run then
        // succeeds on the text that follows.
        QVERIFY(page.vehicleAsks(kSuccessMarker));
        QVERIFY(page.vehicleAsks(1));
        QVERIFY(page.vehicleSays(QStringLiteral("Calibration successful")));
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("success"));
        // Once the run has succeeded, later requests and a failure text change neither the phase
        // nor the position.
        QVERIFY(page.vehicleAsks(3));
        QVERIFY(page.vehicleSays(QStringLiteral("Calibration failed")));
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("success"));
        QCOMPARE(page.controller->currentPosition(), 1);

        // Closing and reopening returns the page to the guide at position 0 without sending a
        // third start.
        page.close();
        page.open();
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QCOMPARE(page.controller->currentPosition(), 0);
        QCOMPARE(calibrationCommands(page.vehicle).size(), 2);
    }
};

NIMBREL_TEST_CLASS(TestAccelerometerCalibration)
#include "tst_accelerometer_calibration.moc"
