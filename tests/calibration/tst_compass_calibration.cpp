/*
 * Tests the compass calibration page against a FakeVehicle, with time-outs stepped on the page's
 * manual clock. On opening, the page reads COMPASS_ENABLE, COMPASS_AUTODEC and COMPASS_AUTO_ROT,
 * and maps their cached values to its fields; changes are written and then confirmed by the
 * vehicle's echo. Runs with one or two scripted compasses may be confirmed only when every compass
 * succeeded. Other tests cover the 500 s time-out, refused or unanswered commands, a dropped link
 * and closing mid-run. CompassPage wraps the page fixture with its timings and load wait; RunWatch
 * follows the record's reports and progress so a test knows when the scripted run is over;
 * compassCommands lists the compass commands the vehicle received.
 */
#include "calibration_fixture.h"
#include "compass_calibration_binding.h"
#include "compass_calibration_controller.h"
#include "test_suite.h"
#include "translator.h"

#include <cmath>
#include <limits>
#include <optional>

using namespace fixtures;
using Compass = MagCalResponder::Compass;
using Outcome = MagCalResponder::Outcome;
using Action = std::function<void(CompassCalibrationController &)>;

// These metatypes let the list and std::function values travel through QTest data columns.
Q_DECLARE_METATYPE(QList<Compass>)
Q_DECLARE_METATYPE(QList<FakeVehicle::Parameter>)
Q_DECLARE_METATYPE(Action)

namespace {

const QString kEnable = QStringLiteral("COMPASS_ENABLE");
const QString kAutodec = QStringLiteral("COMPASS_AUTODEC");
const QString kAutoRot = QStringLiteral("COMPASS_AUTO_ROT");

// The compass commands that reached the vehicle, in order: 42424 start, 42425 accept,
// 42426 cancel.
QList<int> compassCommands(const FakeVehicle &vehicle)
{
    // The range test relies on start, accept and cancel having consecutive ids, so every other
    // COMMAND_LONG is skipped while order is kept.
    QList<int> commands;
    for (const CommandLong &command : vehicle.receivedOf<CommandLong>())
        if (command.command >= MAV_CMD_DO_START_MAG_CAL && command.command <= MAV_CMD_DO_CANCEL_MAG_CAL)
            commands << command.command;
    return commands;
}

// Short names used in the data rows and the expected command lists.
constexpr int kStart = MAV_CMD_DO_START_MAG_CAL;
constexpr int kAccept = MAV_CMD_DO_ACCEPT_MAG_CAL;
constexpr int kCancel = MAV_CMD_DO_CANCEL_MAG_CAL;

// The compass page on the station, its load wait and time-out on the test's clock.
struct CompassPage : CalibrationPage<CompassCalibrationController>
{
    CompassPage()
    {
        TelemetryService::Timings timings{.detection = 3s};
        // Long enough that no read is asked twice on a loaded machine: a second answer of
        // the old value could land on a write that follows it.
        timings.mavlink.parameters.answer = 2s;
        // The timings must be set before any link is made, since they govern detection and
        // parameter reads.
        station.service->setTimings(timings);
    }

    // As connectTo, the station settling on MAVLink after a few SYS_STATUS, not after its 3 s.
    bool link(FakeVehicle &vehicle)
    {
        // Frequent SYS_STATUS frames let connectTo succeed well within the test's waits.
        vehicle.sendSysStatusEvery(10);
        return connectTo(vehicle);
    }
    void open() { CalibrationPage::open(CompassCalibrationBinding::dependencies); }
    // Waits until the three reads are out and their wait has begun.
    bool readsDone() { return QTest::qWaitFor([this] { return clock.pending() > 0; }, nimbrel::test::kStateWaitMs); }
    // The vehicle's answers are in the cache, then the load's wait ends.
    bool loaded()
    {
        // COMPASS_AUTO_ROT is the last of the three reads, so once it is in the record's cache all
        // three answers have arrived. The 500 ms advance then ends the load's wait; the first test
        // shows the fields change at exactly 500 ms.
        if (!readsDone() || !QTest::qWaitFor([this] { return record()->parameterIndex(kAutoRot) >= 0; },
                                             nimbrel::test::kStateWaitMs))
            return false;
        clock.advance(500ms);
        return true;
    }
    QList<QVariant> fields() const
    {
        // The field order is enabled, declination, rotation, matching every expected
        // QList<QVariant> below.
        return {controller->compassEnabled(), controller->compassAutodec(), controller->compassAutoRot()};
    }
};

// What the station has heard of each compass: its report records and its highest completion.
struct RunWatch
{
    // Every connection is bound to this object, so destroying the watch disconnects its lambdas
    // before the page and record it points to go away.
    QObject context;
    // Number of report records heard, keyed by compassId.
    QMap<int, int> reports;
    // Highest completionPct heard, keyed by compassId; progress can be repeated, so the maximum is
    // kept.
    QMap<int, int> completion;
    // Set if canComplete was ever true during the run, which also catches a state that shows only
    // briefly.
    bool everCompletable = false;

    RunWatch(TelemetryData *record, CompassCalibrationController *controller)
    {
        QObject::connect(record, &TelemetryData::magCalReportChanged, &context, [this, record] {
            // operator[] inserts a zero count for a new compass before incrementing it.
            ++reports[record->magCalReport().toMap().value(QStringLiteral("compassId")).toInt()];
        });
        QObject::connect(record, &TelemetryData::magCalProgressChanged, &context, [this, record] {
            const QVariantMap progress = record->magCalProgress().toMap();
            // A reference into the map updates the entry in place; a compass's first progress is
            // compared against 0.
            int &highest = completion[progress.value(QStringLiteral("compassId")).toInt()];
            highest = std::max(highest, progress.value(QStringLiteral("completionPct")).toInt());
        });
        QObject::connect(controller, &CompassCalibrationController::canCompleteChanged, &context,
                         [this, controller] { everCompletable = everCompletable || controller->canComplete(); });
    }

    // Every compass has ended its run as scripted, and with several each report has come
    // again a few times, as the vehicle repeats them.
    bool ended(const QList<Compass> &compasses) const
    {
        // Compass ids are taken as list indexes. A stalling compass never reports, so it counts as
        // done at 100 %. The others need one report alone, or three when several run; for example,
        // two compasses need at least three reports each.
        for (int id = 0; id < compasses.size(); ++id) {
            const bool done = compasses[id].outcome == Outcome::stall ? completion.value(id) == 100
                                                                       : reports.value(id) >= (compasses.size() > 1 ? 3 : 1);
            if (!done)
                return false;
        }
        return true;
    }
};

} // namespace

// The compass calibration against the fake vehicle: the settings read and written, and
// runs of one and two compasses that confirm only when every compass succeeded.
class TestCompassCalibration : public QObject
{
    Q_OBJECT

private slots:
    // The three settings are read in order, each once the aircraft has answered the one
    // before; the page takes them after its wait, on the test's clock.
    void openingReadsTheThreeSettingsInOrder()
    {
        CompassPage page;
        FakeVehicle vehicle;
        vehicle.setParameters({{kEnable, 1, 2}, {kAutodec, 1, 2}, {kAutoRot, 2, 2}});
        QVERIFY(page.link(vehicle));
        // The initial list download must finish before clearing, so that only the page's own reads
        // are counted.
        QTRY_COMPARE(page.record()->parameters().size(), 3);
        vehicle.clearReceived();
        // Collects the names of the PARAM_REQUEST_READ frames received since the clear, in arrival
        // order.
        const auto reads = [&vehicle] {
            QStringList names;
            for (const ParamRequestRead &read : vehicle.receivedOf<ParamRequestRead>())
                names << nameOf(read.param_id);
            return names;
        };

        page.open();
        QTRY_COMPARE(reads(), (QStringList{kEnable, kAutodec, kAutoRot}));
        QVERIFY(page.readsDone());
        // At 499 ms the fields still show their defaults; the cached values appear only when the
        // wait reaches 500 ms.
        page.clock.advance(499ms);
        QCOMPARE(page.fields(), (QList<QVariant>{false, false, 0}));
        page.clock.advance(1ms);
        QCOMPARE(page.fields(), (QList<QVariant>{true, true, 2}));
        // After the station's next heartbeat there are still three reads, so no read was repeated.
        QVERIFY(nextStationHeartbeat(vehicle));
        QCOMPARE(reads().size(), 3);
    }

    // Switches are true only at exactly 1: 0.5, 1.0001 and 2 all give false. Rotation is truncated
    // (1.9 gives 1) and kept even outside the choices (7). A rotation that is not finite or too
    // large for an int gives 0 without clearing the fields set before it.
    void fieldsTakeTheCachedValues_data()
    {
        QTest::addColumn<QList<FakeVehicle::Parameter>>("table");
        QTest::addColumn<QList<QVariant>>("fields");
        // The values are float because the table holds parameter values as floats.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float infinity = std::numeric_limits<float>::infinity();
        QTest::newRow("exactly 1") << QList<FakeVehicle::Parameter>{{kEnable, 1}, {kAutodec, 1}, {kAutoRot, 3}}
                                   << QList<QVariant>{true, true, 3};
        QTest::newRow("fractional") << QList<FakeVehicle::Parameter>{{kEnable, 0.5}, {kAutodec, 1.0001f}, {kAutoRot, 1.9f}}
                                    << QList<QVariant>{false, false, 1};
        QTest::newRow("2") << QList<FakeVehicle::Parameter>{{kEnable, 2}, {kAutodec, 2}, {kAutoRot, 2}}
                           << QList<QVariant>{false, false, 2};
        QTest::newRow("rotation out of range")
            << QList<FakeVehicle::Parameter>{{kEnable, 0}, {kAutodec, 1}, {kAutoRot, 7}} << QList<QVariant>{false, true, 7};
        QTest::newRow("rotation not finite: the fields before it stay set")
            << QList<FakeVehicle::Parameter>{{kEnable, 1}, {kAutodec, 1}, {kAutoRot, nan}}
            << QList<QVariant>{true, true, 0};
        QTest::newRow("rotation too large for an integer")
            << QList<FakeVehicle::Parameter>{{kEnable, 1}, {kAutodec, 0}, {kAutoRot, 1e10f}}
            << QList<QVariant>{true, false, 0};
        QTest::newRow("switches not finite")
            << QList<FakeVehicle::Parameter>{{kEnable, nan}, {kAutodec, infinity}, {kAutoRot, 1}}
            << QList<QVariant>{false, false, 1};
        // Only COMPASS_AUTO_ROT of the three is present, so the two switches stay false.
        QTest::newRow("missing") << QList<FakeVehicle::Parameter>{{QStringLiteral("COMPASS_USE"), 1}, {kAutoRot, 3}}
                                 << QList<QVariant>{false, false, 3};
    }
    void fieldsTakeTheCachedValues()
    {
        QFETCH(QList<FakeVehicle::Parameter>, table);
        QFETCH(QList<QVariant>, fields);
        CompassPage page;
        FakeVehicle vehicle;
        vehicle.setParameters(table);
        QVERIFY(page.link(vehicle));
        page.open();
        QVERIFY(page.loaded());
        QCOMPARE(page.fields(), fields);
    }

    // The operator's switch, changed while the load waits and lost on the way, gives way
    // to the aircraft's value.
    void theLoadOverwritesAnEarlierChange()
    {
        CompassPage page;
        FakeVehicle vehicle;
        vehicle.setParameters({{kEnable, 1}, {kAutodec, 0}, {kAutoRot, 0}});
        // The handler selects PARAM_SET frames; per the test's comment, these are the writes lost
        // on the way.
        vehicle.setHandler([](const StoredFrame &frame) { return frame.msgid() == ParamSet::msgid; });
        QVERIFY(page.link(vehicle));
        page.open();
        QVERIFY(page.readsDone());
        page.controller->setCompassEnabled(false);
        page.controller->setCompassAutodec(true);
        // The operator's changes show immediately, while the load is still waiting.
        QCOMPARE(page.fields(), (QList<QVariant>{false, true, 0}));
        // Both writes reached the vehicle before the load's wait ends, so the overwrite is not a
        // matter of ordering.
        QVERIFY(vehicle.waitFor<ParamSet>(2));
        QVERIFY(page.loaded());
        // The load then replaces the pending changes with the aircraft's values.
        QCOMPARE(page.fields(), (QList<QVariant>{true, false, 0}));
    }

    // Every row starts from the table {1, 1, 2} and changes one setting. The row gives the
    // parameter name and the float expected in the PARAM_SET, and the fields afterwards.
    void eachSettingIsWrittenThenReadBack_data()
    {
        QTest::addColumn<Action>("change");
        QTest::addColumn<QString>("name");
        QTest::addColumn<float>("value");
        QTest::addColumn<QList<QVariant>>("fields");
        QTest::newRow("compass off") << Action([](auto &c) { c.setCompassEnabled(false); }) << kEnable << 0.f
                                     << QList<QVariant>{false, true, 2};
        QTest::newRow("declination off") << Action([](auto &c) { c.setCompassAutodec(false); }) << kAutodec << 0.f
                                         << QList<QVariant>{true, false, 2};
        QTest::newRow("rotation disabled") << Action([](auto &c) { c.setCompassAutoRot(0); }) << kAutoRot << 0.f
                                           << QList<QVariant>{true, true, 0};
        QTest::newRow("rotation auto") << Action([](auto &c) { c.setCompassAutoRot(3); }) << kAutoRot << 3.f
                                       << QList<QVariant>{true, true, 3};
    }
    void eachSettingIsWrittenThenReadBack()
    {
        QFETCH(Action, change);
        QFETCH(QString, name);
        QFETCH(float, value);
        QFETCH(QList<QVariant>, fields);
        CompassPage page;
        FakeVehicle vehicle;
        // The third field of each entry is the same 2 expected as the write's param_type below.
        vehicle.setParameters({{kEnable, 1, 2}, {kAutodec, 1, 2}, {kAutoRot, 2, 2}});
        QVERIFY(page.link(vehicle));
        QTRY_VERIFY(page.record()->parameterListComplete()); // no list answer still on its way
        page.open();
        QVERIFY(page.loaded());
        // Only the write caused by the change is counted after this clear.
        vehicle.clearReceived();

        change(*page.controller);
        // The fields take the new value at once, before any echo.
        QCOMPARE(page.fields(), fields);
        // Exactly one PARAM_SET goes out per change.
        QTRY_COMPARE(vehicle.receivedOf<ParamSet>().size(), 1);
        const ParamSet set = vehicle.receivedOf<ParamSet>().first();
        QCOMPARE(nameOf(set.param_id), name);
        QCOMPARE(set.param_value, value);
        QCOMPARE(set.param_type, uint8_t(2));
        // The aircraft's echo confirms it: no toast, and the page shows what it holds.
        QTRY_COMPARE(page.record()->parameters().at(page.record()->parameterIndex(name)).value, double(value));
        QVERIFY(nextStationHeartbeat(vehicle));
        // A heartbeat later the fields still hold the value and no toast appeared, so the echo was
        // accepted as a confirmation.
        QCOMPARE(page.fields(), fields);
        QCOMPARE(page.toasts.count(), 0);
    }

    // An empty choice writes nothing; a write the protocol cannot carry (CRSF: nothing is
    // sent) says so, and the controls go back to what the aircraft last reported.
    void writesThatDoNotGoOut()
    {
        CompassPage page;
        FakeVehicle vehicle;
        vehicle.setParameters({{kEnable, 1}, {kAutodec, 1}, {kAutoRot, 2}});
        QVERIFY(page.link(vehicle));
        page.open();
        QVERIFY(page.loaded());
        // A null choice leaves the rotation at 2, and the heartbeat wait shows no PARAM_SET was
        // sent.
        page.controller->setCompassAutoRot(QVariant());
        QCOMPARE(page.controller->compassAutoRot(), 2);
        QVERIFY(nextStationHeartbeat(vehicle));
        QCOMPARE(vehicle.receivedOf<ParamSet>().size(), 0);

        // After switching to the crsf adapter, each of the two writes gives its own error toast,
        // and the fields return to {true, true, 2}.
        QVERIFY(page.station.service->setAdapter(QStringLiteral("crsf")).ok());
        page.controller->setCompassEnabled(false);
        page.controller->setCompassAutoRot(1);
        QCOMPARE(page.fields(), (QList<QVariant>{true, true, 2}));
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::error),
                 QStringList(2, QStringLiteral("The current protocol does not support parameters")));
    }

    void runConfirmsOnlyWhenEveryCompassSucceeded_data()
    {
        QTest::addColumn<QList<Compass>>("compasses");
        QTest::addColumn<bool>("confirms");
        QTest::newRow("one compass succeeds") << QList<Compass>{{Outcome::success, 5}} << true;
        QTest::newRow("one compass fails") << QList<Compass>{{Outcome::failure, 5}} << false;
        QTest::newRow("success, then a failure") << QList<Compass>{{Outcome::success, 4}, {Outcome::failure, 8}} << false;
        QTest::newRow("failure, then a success") << QList<Compass>{{Outcome::failure, 4}, {Outcome::success, 8}} << false;
        QTest::newRow("both succeed") << QList<Compass>{{Outcome::success, 4}, {Outcome::success, 8}} << true;
        // A compass that reaches 100 % but never sends a report must not allow confirmation.
        QTest::newRow("100 % without a report") << QList<Compass>{{Outcome::stall, 5}} << false;
    }
    void runConfirmsOnlyWhenEveryCompassSucceeded()
    {
        QFETCH(QList<Compass>, compasses);
        QFETCH(bool, confirms);
        CompassPage page;
        FakeVehicle vehicle;
        vehicle.calibration().compass().setCompasses(compasses);
        vehicle.calibration().compass().setStreamMs(20);
        QVERIFY(page.link(vehicle));
        page.open();
        // The watch is made after open and before start, so it hears the whole run and nothing
        // earlier.
        RunWatch watch(page.record(), page.controller);

        page.controller->startCalibration();
        // The phase changes synchronously on start, before any answer from the vehicle.
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("in progress"));
        QTRY_VERIFY(page.controller->calibrationProgress() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(watch.ended(compasses), nimbrel::test::kStateWaitMs);
        // A failing compass keeps canComplete false throughout, even while another compass has
        // already succeeded.
        QCOMPARE(watch.everCompletable, confirms);
        QCOMPARE(page.controller->canComplete(), confirms);

        // Confirm is called in every row; when the run is not completable it sends nothing and the
        // phase stays in progress.
        page.controller->completeCalibration();
        QTRY_COMPARE(phaseOf(*page.controller), confirms ? QStringLiteral("success") : QStringLiteral("in progress"));
        QVERIFY(nextStationHeartbeat(vehicle));
        QCOMPARE(compassCommands(vehicle), confirms ? (QList<int>{kStart, kAccept}) : QList<int>{kStart});
        const QList<CommandLong> commands = vehicle.receivedOf<CommandLong>();
        // Dereferencing find_if relies on the start command, which the command list above has just
        // shown to be present.
        const CommandLong start =
            *std::find_if(commands.begin(), commands.end(), [](const CommandLong &c) { return c.command == kStart; });
        // The start's first four parameters and its confirmation field are compared together as
        // floats.
        QCOMPARE((QList<float>{start.param1, start.param2, start.param3, start.param4, float(start.confirmation)}),
                 (QList<float>{0, 1, 1, 0, 1}));
        QCOMPARE(page.toasts.count(), 0);
    }

    // Without confirm the page gives up after 500 s, even after a success report.
    void theTimeOutCancels()
    {
        CompassPage page;
        FakeVehicle vehicle;
        vehicle.calibration().compass().setStreamMs(20);
        QVERIFY(page.link(vehicle));
        page.open();
        page.controller->startCalibration();
        // Waiting until the run is completable shows that even a success report does not stop the
        // time-out.
        QTRY_VERIFY(page.controller->canComplete());

        // Just before 500 s the run is still in progress; the last millisecond triggers the
        // time-out.
        page.clock.advance(500s - 1ms);
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("in progress"));
        page.clock.advance(1ms);
        QTRY_COMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QVERIFY(!page.controller->canComplete());
        // The time-out clears canComplete but leaves the progress reached on display.
        QVERIFY(page.controller->calibrationProgress() > 0);
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::warning),
                 QStringList{QStringLiteral("The compass calibration did not finish in time and was stopped")});
        QVERIFY(nextStationHeartbeat(vehicle));
        QCOMPARE(compassCommands(vehicle), (QList<int>{kStart, kCancel}));
        // The cancel also stops the fake vehicle's own run.
        QVERIFY(!vehicle.calibration().compass().isRunning());
    }

    // Start, confirm and cancel each end the run in the aircraft's answer: a refusal goes
    // back to the guide with its reason (or says that it refused), silence after the
    // repeats says that it did not answer; never a success.
    void commandsTheAircraftDoesNotTakeEndTheRun_data()
    {
        QTest::addColumn<int>("command");
        // An empty optional scripts no answer at all. The text is the reason sent with the result,
        // and each row expects exactly one toast, either an error or a warning.
        QTest::addColumn<std::optional<uint8_t>>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("errorToast");
        QTest::addColumn<QString>("warningToast");

        const QString refused = QStringLiteral("The flight controller refused the calibration");
        const QString silent = QStringLiteral("The flight controller did not answer the calibration command");
        QTest::newRow("start denied with a reason") << kStart << std::optional<uint8_t>(MAV_RESULT_DENIED)
                                                    << "PreArm: Compass not healthy" << "PreArm: Compass not healthy" << "";
        QTest::newRow("start failed without a reason")
            << kStart << std::optional<uint8_t>(MAV_RESULT_FAILED) << "" << refused << "";
        QTest::newRow("start unanswered") << kStart << std::optional<uint8_t>() << "" << "" << silent;
        QTest::newRow("confirm failed with a reason") << kAccept << std::optional<uint8_t>(MAV_RESULT_FAILED)
                                                      << "Mag cal not complete" << "Mag cal not complete" << "";
        QTest::newRow("confirm unanswered") << kAccept << std::optional<uint8_t>() << "" << "" << silent;
        QTest::newRow("cancel failed") << kCancel << std::optional<uint8_t>(MAV_RESULT_FAILED) << "" << refused << "";
        QTest::newRow("cancel unanswered") << kCancel << std::optional<uint8_t>() << "" << "" << silent;
    }
    void commandsTheAircraftDoesNotTakeEndTheRun()
    {
        QFETCH(int, command);
        QFETCH(std::optional<uint8_t>, result);
        QFETCH(QString, text);
        QFETCH(QString, errorToast);
        QFETCH(QString, warningToast);

        CompassPage page;
        TelemetryService::Timings quick = page.station.service->timings();
        // The command answer wait is cut to 100 ms so that the repeats of an unanswered command
        // finish quickly.
        quick.mavlink.commands.answer = 100ms;
        page.station.service->setTimings(quick);
        FakeVehicle vehicle;
        vehicle.calibration().compass().setStreamMs(20);
        // Only the command of this row is scripted; the others are answered normally.
        vehicle.scriptCommand(uint16_t(command), {.result = result, .text = text});
        QVERIFY(page.link(vehicle));
        page.open();

        page.controller->startCalibration();
        // Confirm and cancel rows first need a completable run, since before that neither would be
        // sent.
        if (command != kStart) {
            QTRY_VERIFY(page.controller->canComplete());
            if (command == kAccept)
                page.controller->completeCalibration();
            else
                page.controller->cancelCalibration();
        }
        QTRY_COMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QCOMPARE(page.toasts.count(), 1);
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::error), errorToast.isEmpty() ? QStringList{} : QStringList{errorToast});
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::warning),
                 warningToast.isEmpty() ? QStringList{} : QStringList{warningToast});
        QVERIFY(!page.controller->canComplete());
        // An answered command is sent once; an unanswered one goes out three times in all before
        // the page gives up.
        QCOMPARE(compassCommands(vehicle).count(command), result ? 1 : 3);
    }

    void anArmedVehicleIsRefused()
    {
        CompassPage page;
        FakeVehicle vehicle;
        // Because the vehicle is armed before linking, the record learns it from heartbeats and
        // the page refuses locally without sending a command.
        vehicle.setArmed(true);
        QVERIFY(page.link(vehicle));
        page.open();
        page.controller->startCalibration();
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QCOMPARE(page.toastTexts(UiUtil::ToastKind::error), QStringList{QStringLiteral("Cannot calibrate while armed")});
        QVERIFY(nextStationHeartbeat(vehicle));
        QCOMPARE(compassCommands(vehicle), QList<int>{});
    }

    // The vehicle's own refusal, when the record did not know yet that it is armed.
    void theVehiclesRefusalReturnsToTheGuide()
    {
        CompassPage page;
        FakeVehicle vehicle;
        QVERIFY(page.link(vehicle));
        // Stopping the heartbeats before arming keeps the record believing the vehicle is
        // disarmed, so the start goes out and the refusal comes from the vehicle.
        vehicle.stopSending(page.heartbeats);
        vehicle.setArmed(true);
        page.open();
        page.controller->startCalibration();
        // The vehicle's refusal gives the same text as the local check.
        QTRY_COMPARE(page.toastTexts(UiUtil::ToastKind::error), QStringList{QStringLiteral("Cannot calibrate while armed")});
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QCOMPARE(compassCommands(vehicle), QList<int>{kStart});
    }

    // A command that cannot go out (the link is down) returns the page to the guide.
    void failedCommandsReturnToTheGuide_data()
    {
        QTest::addColumn<Action>("act");
        // The compass commands expected to reach the vehicle before the link dropped.
        QTest::addColumn<QList<int>>("sent");
        QTest::newRow("start") << Action([](auto &c) { c.startCalibration(); }) << QList<int>{};
        QTest::newRow("confirm") << Action([](auto &c) { c.completeCalibration(); }) << QList<int>{kStart};
        QTest::newRow("cancel") << Action([](auto &c) { c.cancelCalibration(); }) << QList<int>{kStart};
    }
    void failedCommandsReturnToTheGuide()
    {
        QFETCH(Action, act);
        QFETCH(QList<int>, sent);
        CompassPage page;
        FakeVehicle vehicle;
        vehicle.calibration().compass().setStreamMs(20);
        QVERIFY(page.link(vehicle));
        page.open();
        // The confirm and cancel rows need a completable run before the link is dropped.
        if (!sent.isEmpty()) {
            page.controller->startCalibration();
            QTRY_VERIFY(page.controller->canComplete());
        }
        vehicle.dropStation();
        // The action is taken only once the station itself sees the link as down.
        QTRY_VERIFY(!page.station.state->isConnected());

        act(*page.controller);
        // The return to the guide happens synchronously, without waiting for any command answer.
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QVERIFY(!page.controller->canComplete());
        QCOMPARE(compassCommands(vehicle), sent);
        // No time-out left armed from the failed run fires later.
        page.clock.advance(500s);
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
    }

    // The listeners hear only what comes after the page opened.
    void recordsFromBeforeTheOpeningDoNothing()
    {
        CompassPage page;
        FakeVehicle vehicle;
        vehicle.calibration().compass().setCompasses({{Outcome::success, 3}, {Outcome::stall, 3}});
        vehicle.calibration().compass().setStreamMs(20);
        QVERIFY(page.link(vehicle));
        // The run is started through the service directly, before the page exists, so the record
        // fills with a report and progress the page never asked for.
        page.station.service->startCompassCalibration({}, [](const CalibrationResult &) {});
        QTRY_COMPARE(page.record()->magCalReport().toMap().value(QStringLiteral("calStatus")).toInt(), 4);
        QTRY_COMPARE(page.record()->magCalProgress().toMap().value(QStringLiteral("completionPct")).toInt(), 100);
        // Slowing the stream keeps newer records from arriving after the page opens.
        vehicle.calibration().compass().setStreamMs(60000);

        page.open();
        // The page starts from zero progress and is not completable despite the earlier records.
        QCOMPARE(page.controller->calibrationProgress(), 0.0);
        QVERIFY(!page.controller->canComplete());
    }

    void closingMidRunSendsNothing()
    {
        CompassPage page;
        FakeVehicle vehicle;
        // A stalling compass keeps the vehicle's run going for the whole test.
        vehicle.calibration().compass().setCompasses({{Outcome::stall, 50}});
        vehicle.calibration().compass().setStreamMs(20);
        QVERIFY(page.link(vehicle));
        page.open();
        page.controller->startCalibration();
        QTRY_VERIFY(page.controller->calibrationProgress() > 0);
        QPointer<CompassCalibrationController> left = page.controller;
        page.close();
        // Closing destroys the controller, which the QPointer shows.
        QVERIFY(left.isNull());
        // Passing the time-out after closing must send no cancel.
        page.clock.advance(500s);

        // Reopening gives a fresh controller in the guide; only the first start was ever sent, and
        // the vehicle's run keeps going.
        page.open();
        QCOMPARE(phaseOf(*page.controller), QStringLiteral("guide"));
        QCOMPARE(page.controller->calibrationProgress(), 0.0);
        QVERIFY(nextStationHeartbeat(vehicle));
        QCOMPARE(compassCommands(vehicle), QList<int>{kStart});
        QVERIFY(vehicle.calibration().compass().isRunning());
    }

    void instructionPanelIsCutFromTheText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("footnote");
        // In the locale rows the text comes from the translation, so the given text is empty.
        QTest::newRow("English") << "en_US" << ""
                                 << "Slowly rotate the aircraft to complete at least one full rotation on all axes:"
                                 << QStringList{"1. Horizontally (Yaw)", "2. Front-to-back (Pitch)", "3. Side-to-side (Roll)"}
                                 << "";
        QTest::newRow("Chinese") << "zh_CN" << ""
                                 << "请慢慢旋转飞行器，使其在所有轴上完成至少一次完整旋转："
                                 << QStringList{"1. 水平旋转 (偏航)", "2. 前后翻转 (俯仰)", "3. 左右翻转 (横滚)"} << "";
        // Without a blank line only the first line becomes the heading; the second line appears in
        // no field, and the rows are padded to three empty strings.
        QTest::newRow("one paragraph") << "" << "Turn it\nslowly" << "Turn it" << QStringList{"", "", ""} << "";
        QTest::newRow("two rows") << "" << "Turn:\n\nyaw\npitch" << "Turn:" << QStringList{"yaw", "pitch", ""} << "";
        // After the blank line the first three lines fill the rows, the fourth becomes the
        // footnote, and a fifth is dropped.
        QTest::newRow("a fourth line") << "" << "Turn:\n\na\nb\nc\nd\ne" << "Turn:" << QStringList{"a", "b", "c"} << "d";
    }
    void instructionPanelIsCutFromTheText()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, heading);
        QFETCH(QStringList, rows);
        QFETCH(QString, footnote);
        TestEnvironment env;
        if (!locale.isEmpty()) {
            env.useLocale(locale);
            // The key is looked up after the locale is set, so the shipped translation is split.
            text = nimbrel::tr(QStringLiteral("page.compass_calibration.calibrating.instruction"));
        }
        // instructionPanel is static and needs no controller or vehicle.
        const QVariantMap panel = CompassCalibrationController::instructionPanel(text);
        QCOMPARE(panel.value(QStringLiteral("heading")).toString(), heading);
        QCOMPARE(panel.value(QStringLiteral("rows")).toStringList(), rows);
        QCOMPARE(panel.value(QStringLiteral("footnote")).toString(), footnote);
    }
};

NIMBREL_TEST_CLASS(TestCompassCalibration)
#include "tst_compass_calibration.moc"
