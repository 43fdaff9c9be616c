/*
 * Runs commands against a fake ArduPlane over TCP and checks that each ends with the aircraft's
 * own answer. Each case builds a Link, scripts the vehicle's answer to one command or leaves it to
 * its habit, waits until the station has detected MAVLink, sends an arm or a go-to with a
 * completion callback, and compares the CommandResult and the commands the vehicle received with
 * what it was told to do. Short timings keep silent cases near a second; one test lengthens the
 * answer wait so a disconnect lands before the first repeat.
 */
#include "fake_vehicle.h"
#include "mavlink_adapter.h"
#include "station.h"
#include "telemetry_data.h"
#include "test_suite.h"

#include <QTest>
#include <optional>

using namespace nimbrel::mavlink;
using namespace std::chrono_literals;

namespace {

constexpr uint16_t kArm = MAV_CMD_COMPONENT_ARM_DISARM;
constexpr uint16_t kReposition = MAV_CMD_DO_REPOSITION;

// Short waits, so that a silent aircraft ends a command in about a second.
const CommandExchange::Timings kTimings{.answer = 400ms, .retries = 2, .inProgress = 2s, .reasonWindow = 300ms};

// The station linked over TCP to a fake ArduPlane that has been heard.
struct Link
{
    FakeVehicle vehicle;
    Station station;

    // The station's own heartbeat is set to an hour, so none is due during a test, and protocol
    // detection is given 3 s.
    explicit Link(const CommandExchange::Timings &timings = kTimings)
        : station({.detection = 3s, .mavlink = {.commands = timings}, .gcsHeartbeat = 1h})
    {
    }

    bool up()
    {
        // The vehicle's heartbeat and SYS_STATUS streams are what detection hears; up succeeds
        // only when the connection opens and the current protocol reads mavlink within the state
        // wait.
        vehicle.sendHeartbeatEvery(20);
        vehicle.sendSysStatusEvery(20);
        return station.connectTo(vehicle)
            && QTest::qWaitFor([&] { return station.service->currentProtocol() == QLatin1String("mavlink"); },
                               nimbrel::test::kStateWaitMs);
    }
};

// Which of the two commands a row sends: the arm is counted as COMMAND_LONG and the go-to as
// COMMAND_INT.
enum class Sent { arm, goTo };

} // namespace

// addColumn and QFETCH need these types registered with the meta-type system.
Q_DECLARE_METATYPE(FakeVehicle::CommandScript)
Q_DECLARE_METATYPE(std::optional<FakeVehicle::CommandScript>)
Q_DECLARE_METATYPE(Sent)
Q_DECLARE_METATYPE(CommandOutcome)

// A command ends in the aircraft's own answer to it: never a success it did not give, and
// every refusal with the aircraft's reason.
class TestCommandExchange : public QObject
{
    Q_OBJECT

private slots:
    void theAircraftsAnswerEndsTheCommand_data()
    {
        using Script = FakeVehicle::CommandScript;
        QTest::addColumn<Sent>("sent");
        QTest::addColumn<std::optional<Script>>("script"); // none: the vehicle's own habit
        QTest::addColumn<QString>("armingCheck");           // the habit's failing check, if any
        QTest::addColumn<CommandOutcome>("outcome");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("sends"); // -1: as many as the answer's timing allows

        // An empty optional leaves the vehicle to answer by its own habit; an engaged but default
        // Script makes it silent.
        const std::optional<Script> habit;
        QTest::newRow("accepted") << Sent::arm << habit << QString() << CommandOutcome::accepted << QString() << -1;
        QTest::newRow("in progress, then accepted")
            << Sent::arm << std::optional(Script{.result = MAV_RESULT_ACCEPTED, .inProgressFirst = true}) << QString()
            << CommandOutcome::accepted << QString() << -1;
        QTest::newRow("denied with its text")
            << Sent::arm
            << std::optional(Script{.result = MAV_RESULT_DENIED, .text = QStringLiteral("PreArm: Compass not calibrated")})
            << QString() << CommandOutcome::denied << QStringLiteral("PreArm: Compass not calibrated") << -1;
        QTest::newRow("arming check of ArduPlane")
            << Sent::arm << habit << QStringLiteral("Arm: Battery 1 below minimum arming voltage")
            << CommandOutcome::failed << QStringLiteral("Arm: Battery 1 below minimum arming voltage") << -1;
        QTest::newRow("failed without a text") << Sent::arm << std::optional(Script{.result = MAV_RESULT_FAILED})
                                               << QString() << CommandOutcome::failed << QString() << -1;
        QTest::newRow("unsupported") << Sent::arm << std::optional(Script{.result = MAV_RESULT_UNSUPPORTED})
                                     << QString() << CommandOutcome::unsupported << QString() << -1;
        QTest::newRow("temporarily rejected")
            << Sent::arm << std::optional(Script{.result = MAV_RESULT_TEMPORARILY_REJECTED}) << QString()
            << CommandOutcome::temporarilyRejected << QString() << -1;
        // With kTimings a silent arm goes out once and is repeated twice, three sends each waited
        // 400 ms, so it times out after about 1.2 s.
        QTest::newRow("silent: sent three times, then timed out")
            << Sent::arm << std::optional(Script{}) << QString() << CommandOutcome::timedOut << QString() << 3;
        // Answers naming another command or coming from system 9 are ignored, so these rows end
        // exactly like a silent aircraft, with three sends.
        QTest::newRow("an answer to another command is not the answer")
            << Sent::arm << std::optional(Script{.result = MAV_RESULT_ACCEPTED, .answeredCommand = MAV_CMD_DO_SET_MODE})
            << QString() << CommandOutcome::timedOut << QString() << 3;
        QTest::newRow("an answer from another system is not the answer")
            << Sent::arm << std::optional(Script{.result = MAV_RESULT_ACCEPTED, .answeringSystem = 9}) << QString()
            << CommandOutcome::timedOut << QString() << 3;
        QTest::newRow("go-to accepted") << Sent::goTo << habit << QString() << CommandOutcome::accepted << QString()
                                        << 1;
        QTest::newRow("go-to denied") << Sent::goTo << std::optional(Script{.result = MAV_RESULT_DENIED}) << QString()
                                      << CommandOutcome::denied << QString() << 1;
        // The go-to is never repeated: even unanswered, only one COMMAND_INT reaches the vehicle.
        QTest::newRow("go-to unanswered is sent once") << Sent::goTo << std::optional(Script{}) << QString()
                                                       << CommandOutcome::timedOut << QString() << 1;
    }

    void theAircraftsAnswerEndsTheCommand()
    {
        QFETCH(Sent, sent);
        QFETCH(std::optional<FakeVehicle::CommandScript>, script);
        QFETCH(QString, armingCheck);
        QFETCH(CommandOutcome, outcome);
        QFETCH(QString, reason);
        QFETCH(int, sends);

        Link link;
        // The script is attached to the command number this row will send, before the link comes
        // up.
        const uint16_t command = sent == Sent::arm ? kArm : kReposition;
        if (script)
            link.vehicle.scriptCommand(command, *script);
        link.vehicle.setArmingCheckFailure(armingCheck);
        QVERIFY(link.up());

        std::optional<CommandResult> result;
        // The inner QVERIFY fails a second call; it returns only from the lambda, so the test goes
        // on and reports the failure.
        const auto done = [&result](const CommandResult &end) {
            QVERIFY(!result); // once
            result = end;
        };
        if (sent == Sent::arm) {
            link.station.service->setArmed(true, done);
        } else {
            // The go-to's height comes from the record's relative altitude, so one is set before
            // the command.
            link.station.service->telemetryData()->updateRelativeAltitude(60);
            link.station.service->goLocation(QGeoCoordinate(47.40, 8.55), done);
        }
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), nimbrel::test::kStateWaitMs);
        QCOMPARE(result->command, command);
        QCOMPARE(result->outcome, outcome);
        QCOMPARE(result->reason, reason);
        if (!script) // the vehicle's own arming: armed exactly when it accepted
            QCOMPARE(link.vehicle.armed(), sent == Sent::arm && outcome == CommandOutcome::accepted);

        if (sent == Sent::arm) {
            const QList<CommandLong> arms = link.vehicle.receivedOf<CommandLong>();
            // A sends of -1 skips only the count; the confirmation and target checks below still
            // run for every arm received.
            if (sends >= 0)
                QCOMPARE(arms.size(), sends);
            for (int i = 0; i < arms.size(); ++i) {
                QCOMPARE(arms.at(i).confirmation, uint8_t(i)); // each repeat raised by one
                QCOMPARE(arms.at(i).target_system, uint8_t(1));
            }
        } else {
            QCOMPARE(link.vehicle.receivedOf<CommandInt>().size(), sends);
        }
    }

    // IN_PROGRESS is reported as progress; the command goes on until the final answer.
    void progressIsReportedAndTheFinalAnswerWaitedFor()
    {
        Link link;
        link.vehicle.scriptCommand(kArm, {.result = MAV_RESULT_DENIED, .text = QStringLiteral("Arm: Throttle too high"),
                                          .inProgressFirst = true});
        QVERIFY(link.up());
        auto *mavlink = qobject_cast<MavlinkAdapter *>(link.station.service->selectedAdapter());
        QVERIFY(mavlink);
        QList<CommandResult> progress;
        std::optional<CommandResult> result;
        // Sends straight through the adapter's exchange, with param1 of 1 asking to arm and a
        // second callback that receives progress steps before the final result.
        mavlink->commandExchange().send(
            MAV_CMD_COMPONENT_ARM_DISARM, {1, 0, 0, 0, 0, 0, 0}, [&](const CommandResult &end) { result = end; },
            [&](const CommandResult &step) {
                // Progress arriving after the final result fails here, so the order is checked as
                // well as the count.
                QVERIFY(!result);
                progress << step;
            });
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), nimbrel::test::kStateWaitMs);
        QCOMPARE(progress.size(), 1);
        QCOMPARE(progress.constFirst().outcome, CommandOutcome::inProgress);
        QCOMPARE(result->outcome, CommandOutcome::denied);
        QCOMPARE(result->reason, QStringLiteral("Arm: Throttle too high"));
        QCOMPARE(link.vehicle.receivedOf<CommandLong>().size(), 1); // no repeat while in progress
    }

    // The same refusal twice, word for word: each arm carries the reason, though the
    // record's last text does not change.
    void aRepeatedTextIsTheReasonEachTime()
    {
        Link link;
        const QString text = QStringLiteral("PreArm: Compass not calibrated");
        link.vehicle.setArmingCheckFailure(text);
        QVERIFY(link.up());
        // Both attempts fail on the same check; the second must still carry the reason even though
        // the same text arrived before.
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::optional<CommandResult> result;
            link.station.service->setArmed(true, [&result](const CommandResult &end) { result = end; });
            QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), nimbrel::test::kStateWaitMs);
            QCOMPARE(result->outcome, CommandOutcome::failed);
            QCOMPARE(result->reason, text);
        }
    }

    // A link that drops with a command under way ends it without link at its next repeat;
    // a command after that is not sent at all.
    void noLinkIsNeverASuccess()
    {
        // A 2 s answer wait leaves time to disconnect before the first repeat, so only one arm
        // reaches the vehicle.
        Link link({.answer = 2s, .retries = 2, .inProgress = 2s, .reasonWindow = 300ms});
        link.vehicle.scriptCommand(kArm, {});
        QVERIFY(link.up());
        std::optional<CommandResult> result;
        link.station.service->setArmed(true, [&result](const CommandResult &end) { result = end; });
        // Waits until the vehicle holds the arm, so the disconnect falls while the command is
        // waiting for its answer.
        QVERIFY(link.vehicle.waitFor<CommandLong>());
        bool closed = false;
        link.station.connection->disconnect([&closed] { closed = true; });
        QTRY_VERIFY_WITH_TIMEOUT(closed, nimbrel::test::kStateWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), nimbrel::test::kStateWaitMs);
        QCOMPARE(result->outcome, CommandOutcome::noLink);
        QCOMPARE(link.vehicle.receivedOf<CommandLong>().size(), 1);

        std::optional<CommandResult> after;
        link.station.service->setArmed(true, [&after](const CommandResult &end) { after = end; });
        // Checked without waiting: with the link closed, the second arm's callback has already run
        // by the time setArmed returns.
        QVERIFY(after);
        QCOMPARE(after->outcome, CommandOutcome::noLink);
    }
};

NIMBREL_TEST_CLASS(TestCommandExchange)
#include "tst_command_exchange.moc"
