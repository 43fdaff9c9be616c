/*
 * Drives the status bar of a home page linked over local TCP to a FakeVehicle, and checks which
 * MAVLink commands the vehicle receives when tiles and dialog buttons are tapped. Cockpit owns the
 * page fixture, the fake aircraft and the registry-held ConnectionState and ConnectionService. A
 * test calls connect() first, then flyMavlink() so the station detects MAVLink, and only then
 * taps. tapThenChoose() ties each tap to the dialog id FlightDialogs emits and searches only that
 * popup for the choice. init() skips every test when mavlink_command_util.h cannot be included.
 */
#include "connection_service.h"
#include "connection_state.h"
#include "fake_vehicle.h"
#include "flight_dialogs.h"
#include "flight_mode.h"
#include "instrument_fixtures.h"
#include "mavlink_adapter.h"
#include "registry.h"
#include "test_suite.h"
#include "ui_util.h"

#include <QSignalSpy>

using namespace nimbrel::mavlink;
using namespace std::chrono_literals;

namespace {

// The home page's status bar on a station linked over TCP to a fake ArduPlane.
struct Cockpit
{
    fixtures::Instruments home;
    FakeVehicle vehicle;
    // Both objects are handed to Registry::put as permanent entries in the constructor; the struct
    // keeps raw pointers and deletes neither.
    ConnectionState *state = nullptr;
    ConnectionService *connection = nullptr;
    // Handle returned by sendEvery; stopSending needs it to end this stream so a heartbeat with a
    // different arm state can replace it. It stays 0 until flyMavlink runs.
    int heartbeat = 0; // the aircraft's repeated HEARTBEAT

    Cockpit()
    {
        using nimbrel::Registry;
        // The detection timing is set on the shared service before ConnectionService is built on
        // it and before the status bar is created.
        home.service->setTimings({.detection = 300ms});
        state = Registry::put(new ConnectionState, {.permanent = true});
        connection = Registry::put(new ConnectionService(state, home.service), {.permanent = true});
        home.create(fixtures::kStatusBar);
    }

    // Points the service at the fake vehicle's TCP listener on localhost, starts connectTcp, then
    // waits in turn for the completion callback, a connected ConnectionState and the vehicle
    // seeing a station. Each wait is bounded by kStateWaitMs, and the && chain stops at the first
    // one that fails.
    bool connect()
    {
        connection->updateTcpHost(QStringLiteral("127.0.0.1"));
        connection->updateTcpPort(QString::number(vehicle.listenTcp()));
        bool finished = false;
        connection->connectTcp(0, [&finished] { finished = true; });
        return QTest::qWaitFor([&] { return finished; }, nimbrel::test::kStateWaitMs) && state->isConnected()
               && QTest::qWaitFor([&] { return vehicle.hasStation(); }, nimbrel::test::kStateWaitMs);
    }

    // The aircraft speaks until the station has chosen MAVLink.
    bool flyMavlink(bool armed = false)
    {
        // Both streams repeat every 10; only the heartbeat's handle is kept, so only it can be
        // stopped later. The armed and disarmed heartbeats differ only in the 0x80 bit of
        // base_mode (0x81 vs 0x01).
        heartbeat = vehicle.sendEvery(10, Heartbeat{.type = 1, .autopilot = 3, .base_mode = uint8_t(armed ? 0x81 : 0x01),
                                                    .custom_mode = 0, .system_status = 4, .mavlink_version = 3});
        vehicle.sendEvery(10, SysStatus{.voltage_battery = 16420, .battery_remaining = 64});
        // Succeeds only once the service reports the protocol "mavlink" and the page record's
        // armed flag matches the one sent, so each test starts from a known arm state.
        return QTest::qWaitFor([&] { return home.service->currentProtocol() == QLatin1String("mavlink"); },
                               nimbrel::test::kStateWaitMs)
               && QTest::qWaitFor([&] { return home.record()->armed() == armed; }, nimbrel::test::kStateWaitMs);
    }

    // Taps a status-bar tile and then a tile or button of the dialog it opens (not of one
    // still fading out).
    bool tapThenChoose(const QString &tile, const QString &choice)
    {
        // The spy is made before the click so it records the dialogRequested the tap emits; an
        // empty spy means the tile opened no dialog (a notice or toast instead), and the method
        // returns false.
        QSignalSpy opened(FlightDialogs::instance(), &FlightDialogs::dialogRequested);
        if (!fixtures::click(home.item(QStringLiteral("statusTile_") + tile)) || opened.isEmpty())
            return false;
        // The first argument of the newest emission is the dialog id; matching on it keeps an
        // older popup with the same item names from being clicked while it closes.
        const int dialogId = opened.constLast().at(0).toInt();
        QQuickItem *target = nullptr;
        // A choice that never shows leaves `target` null, which the click refuses.
        static_cast<void>(QTest::qWaitFor([&] { return (target = inDialog(dialogId, choice)) != nullptr; },
                                          nimbrel::test::kStateWaitMs));
        return fixtures::click(target);
    }

    // Scans every QObject under the window's content item for a QQuickPopup whose dialogId
    // property equals the id, then searches that popup's contentItem by objectName. Only the first
    // matching popup is searched; no match, or a name that is absent, returns null.
    QQuickItem *inDialog(int dialogId, const QString &name) const
    {
        for (QObject *object : home.window()->contentItem()->findChildren<QObject *>()) {
            if (!object->inherits("QQuickPopup") || object->property("dialogId").toInt() != dialogId)
                continue;
            return findIn(object->property("contentItem").value<QQuickItem *>(), name);
        }
        return nullptr;
    }

    // Depth-first and pre-order: the item itself is checked before its children, in childItems
    // order, and the first hit wins. A null item returns null, which ends that branch.
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        if (!item || item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findIn(child, name))
                return found;
        return nullptr;
    }

    // Every CommandLong the fake vehicle has received so far; tests compare counts before and
    // after a tap to single out the new one.
    QList<CommandLong> commands() const { return vehicle.receivedOf<CommandLong>(); }
};

#if __has_include("mavlink_command_util.h")
// True when mavlink_command_util.h can be included; otherwise init() skips every test.
constexpr bool kCommandsWired = true;
#else
constexpr bool kCommandsWired = false;
#endif

} // namespace

// Arming, disarming and mode changes from the status bar, as the aircraft receives them.
class TestFlightCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<Cockpit> m_cockpit; // one link for the whole mode table

private slots:
    // Runs before each test function and each data row, so a skip covers all of them.
    void init()
    {
        if (!kCommandsWired)
            QSKIP("the MAVLink command builders are not wired into this build yet");
    }

    void armingAndDisarmingAreConfirmedFirst()
    {
        // A fresh Cockpit per test, with its own link, fake vehicle and registry entries.
        Cockpit cockpit;
        QVERIFY(cockpit.connect());
        QVERIFY(cockpit.flyMavlink(false));

        QVERIFY(fixtures::click(cockpit.home.item("statusTile_arm")));
        QTRY_VERIFY(cockpit.home.item("armDialogAction"));
        QCOMPARE(cockpit.home.item("armDialogAction")->property("text").toString(), "ARM");
        QVERIFY(cockpit.commands().isEmpty()); // nothing before the confirmation
        QVERIFY(fixtures::click(cockpit.home.item("armDialogAction")));
        // Waits for the first CommandLong. Arm and disarm both use command 400 and are told apart
        // by param1: 1 arms and 0 disarms.
        QVERIFY(cockpit.vehicle.waitFor<CommandLong>());
        const CommandLong arm = cockpit.commands().constFirst();
        QCOMPARE(arm.command, 400);
        QCOMPARE(arm.param1, 1.f);
        QCOMPARE(arm.param2, 0.f); // not forced: the aircraft's own checks decide
        QCOMPARE(arm.target_system, 1);
        QCOMPARE(arm.target_component, 0);
        // The test reads the header of the last received frame as the station's sender ids: system
        // 255, component 0.
        const auto &frame = cockpit.vehicle.received().back();
        QCOMPARE(frame.header().sysid, 255);
        QCOMPARE(frame.header().compid, 0);
        // The arm dialog must close after its action before the next tap opens another.
        QTRY_VERIFY(!cockpit.home.item("armDialogAction"));

        // The aircraft reports itself armed; cancelling the disarm sends nothing.
        cockpit.vehicle.stopSending(cockpit.heartbeat);
        // The disarmed heartbeat was stopped first so the vehicle never sends both arm states. The
        // new one carries base_mode 0x81, and its handle is not stored.
        cockpit.vehicle.sendEvery(10, Heartbeat{.type = 1, .autopilot = 3, .base_mode = 0x81, .system_status = 4,
                                                .mavlink_version = 3});
        QTRY_VERIFY(cockpit.home.record()->armed());
        // Cancel is chosen first; the count of 2 below shows that it added no command.
        QVERIFY(cockpit.tapThenChoose("arm", "armDialogCancel"));
        QTRY_VERIFY(!cockpit.home.item("armDialogAction"));
        QVERIFY(cockpit.tapThenChoose("arm", "armDialogAction"));
        // waitFor(2) waits until two CommandLong messages have arrived: the earlier arm and this
        // disarm.
        QVERIFY(cockpit.vehicle.waitFor<CommandLong>(2));
        const QList<CommandLong> commands = cockpit.commands();
        QCOMPARE(commands.size(), 2);
        QCOMPARE(commands.at(1).command, 400);
        QCOMPARE(commands.at(1).param1, 0.f);
        QCOMPARE(commands.at(1).param2, 0.f); // a disarm in flight stays the aircraft's to refuse
    }

    // An arm the aircraft refuses: the home page says so with the aircraft's reason, its
    // "PreArm: ..." text reaches the status messages, and the aircraft stays disarmed.
    void aRefusedArmShowsTheAircraftsText()
    {
        Cockpit cockpit;
        const QString refusal = QStringLiteral("PreArm: Battery 1 below minimum arming voltage");
        // The refusal is set before connecting, so the fake vehicle answers the arm with this
        // text.
        cockpit.vehicle.setArmingCheckFailure(refusal);
        QVERIFY(cockpit.connect());
        QVERIFY(cockpit.flyMavlink(false));
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);
        QVERIFY(cockpit.tapThenChoose("arm", "armDialogAction"));
        // Argument 0 of the toast is its kind and argument 2 its text. The text is "Arming
        // refused: " followed by the refusal with its "PreArm: " prefix removed.
        QTRY_COMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(0).value<UiUtil::ToastKind>(), UiUtil::ToastKind::error);
        QCOMPARE(toasts.first().at(2).toString(), "Arming refused: Battery 1 below minimum arming voltage");
        // The full text, prefix included, becomes both statusText and the last statusMessages
        // entry.
        QTRY_COMPARE(cockpit.home.record()->statusText(), refusal);
        const QVariantMap entry = cockpit.home.record()->statusMessages().constLast().toMap();
        QCOMPARE(entry.value("text").toString(), refusal);
        QCOMPARE(entry.value("severity").toInt(), 2); // CRITICAL
        QVERIFY(cockpit.vehicle.waitFor<CommandLong>());
        // param2 is 0 here as well: the arm was not forced, even though the vehicle refused it.
        QCOMPARE(cockpit.commands().constFirst().param2, 0.f);
        QVERIFY(!cockpit.vehicle.armed());
        QVERIFY(!cockpit.home.record()->armed());
    }

    // A refused mode change, with or without the aircraft's words, is shown where it was
    // asked for; an accepted arm shows nothing.
    void refusalsAreShownOnTheHomePage_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("result"); // MAV_RESULT
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // empty: no toast
        // The toast text is "Mode change refused: " or "Arming refused: " followed by the
        // aircraft's text when there is one; otherwise a phrase for the result code follows (2
        // gives "denied" and 3 "not supported by the aircraft"). Result 0 shows no toast.
        QTest::newRow("mode denied, no text") << "mode" << "modeTile_RTL" << 176 << 2 << QString()
                                              << "Mode change refused: denied";
        QTest::newRow("mode failed, with text") << "mode" << "modeTile_Auto" << 176 << 4
                                                << "Mode change failed: no mission" << "Mode change refused: Mode change failed: no mission";
        QTest::newRow("arm unsupported") << "arm" << "armDialogAction" << 400 << 3 << QString()
                                         << "Arming refused: not supported by the aircraft";
        QTest::newRow("arm accepted") << "arm" << "armDialogAction" << 400 << 0 << QString() << QString();
    }
    void refusalsAreShownOnTheHomePage()
    {
        QFETCH(QString, tile);
        QFETCH(QString, choice);
        QFETCH(int, command);
        QFETCH(int, result);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        Cockpit cockpit;
        // The fake vehicle answers this command number with the scripted result and text; the
        // script is set before connecting.
        cockpit.vehicle.scriptCommand(uint16_t(command), {.result = uint8_t(result), .text = text});
        QVERIFY(cockpit.connect());
        QVERIFY(cockpit.flyMavlink(false));
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);
        // commandAnswered marks when the vehicle sent its answer, so the waits below start from
        // that point.
        QSignalSpy answered(&cockpit.vehicle, &FakeVehicle::commandAnswered);
        QVERIFY(cockpit.tapThenChoose(tile, choice));
        QTRY_COMPARE(answered.size(), 1);
        if (shown.isEmpty()) {
            // The answer is in; a toast would come on the same turn as the result.
            QTRY_VERIFY(cockpit.home.service->selectedAdapter()
                        && !qobject_cast<MavlinkAdapter *>(cockpit.home.service->selectedAdapter())
                                ->commandExchange()
                                .isBusy());
            QCOMPARE(toasts.size(), 0);
            return;
        }
        QTRY_COMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(0).value<UiUtil::ToastKind>(), UiUtil::ToastKind::error);
        QCOMPARE(toasts.first().at(2).toString(), shown);
    }

    // One row per mode number in every section of FlightDialogs::modeSections(), named by
    // FlightMode::getMavlinkModeName, so the rows follow the dialog's own sections.
    void eachModeOfTheArduPlaneTableGoesOutAsDoSetMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("number");
        for (const FlightDialogs::ModeSection &section : FlightDialogs::modeSections())
            for (int number : section.modes)
                QTest::newRow(qPrintable(FlightMode::getMavlinkModeName(number)))
                    << FlightMode::getMavlinkModeName(number) << number;
    }
    void eachModeOfTheArduPlaneTableGoesOutAsDoSetMode()
    {
        // The first row builds and links the shared Cockpit; later rows reuse it, and
        // cleanupTestCase releases it.
        if (!m_cockpit) {
            m_cockpit = std::make_unique<Cockpit>();
            QVERIFY(m_cockpit->connect());
            QVERIFY(m_cockpit->flyMavlink());
        }
        QFETCH(QString, mode);
        QFETCH(int, number);
        // The count is taken before the tap because the shared vehicle keeps commands from earlier
        // rows; waitFor(before + 1) waits for the new one, which is then read with constLast.
        const qsizetype before = m_cockpit->commands().size();
        QVERIFY(m_cockpit->tapThenChoose("mode", "modeTile_" + mode));
        QVERIFY(m_cockpit->vehicle.waitFor<CommandLong>(int(before) + 1));
        const CommandLong sent = m_cockpit->commands().constLast();
        // Each mode goes out as command 176 with param1 1 and param2 the mode number; Loiter, for
        // example, goes out as 12.
        QCOMPARE(sent.command, 176);
        QCOMPARE(sent.param1, 1.f);
        QCOMPARE(sent.param2, float(number));
    }
    // Releases the cockpit shared by the mode rows once the whole class has run.
    void cleanupTestCase() { m_cockpit.reset(); }

    // With the link down, STATE opens no dialog and says there is no link.
    void withoutALinkTheStateTileSaysSo()
    {
        Cockpit cockpit;
        QVERIFY(cockpit.connect());
        QVERIFY(cockpit.flyMavlink(false));
        bool closed = false;
        // The disconnect callback sets closed, and the tap waits until it has run.
        cockpit.connection->disconnect([&closed] { closed = true; });
        QTRY_VERIFY(closed);
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);
        QVERIFY(fixtures::click(cockpit.home.item("statusTile_arm")));
        // With no link the arm tile gives exactly one toast, and neither an arm dialog nor a
        // notice.
        QTRY_COMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(2).toString(), "Not connected to an aircraft");
        QVERIFY(!cockpit.home.item("armDialogAction"));
        QVERIFY(!cockpit.home.shows("noticeTitle"));
    }

    void overCrsfNothingIsSentAndNothingBreaks()
    {
        Cockpit cockpit;
        QVERIFY(cockpit.connect());
        // The adapter switches to crsf once TCP is up, without flyMavlink, so no MAVLink protocol
        // has been detected.
        QVERIFY(cockpit.home.service->setAdapter(QStringLiteral("crsf")));
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);

        QVERIFY(fixtures::click(cockpit.home.item("statusTile_arm")));
        // Over crsf the arm tile shows a notice instead of a dialog; the mode tile still opens its
        // selector, but a choice there gives a toast.
        QTRY_VERIFY(cockpit.home.shows("noticeTitle"));
        QVERIFY(!cockpit.home.item("armDialogAction"));
        QVERIFY(cockpit.tapThenChoose("mode", "modeTile_RTL"));
        QTRY_COMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(2).toString(), "Current protocol does not support mode change");
        // Setting armed and RTL while on crsf must not queue commands: after switching back, the
        // vehicle has exactly one.
        cockpit.home.service->setArmed(true);
        cockpit.home.service->setFlightMode(QStringLiteral("RTL"));

        // Back on MAVLink, the first command the aircraft gets is the one sent now.
        QVERIFY(cockpit.home.service->setAdapter(QStringLiteral("mavlink")));
        // Loiter goes out as mode 12 and is the only CommandLong the vehicle has.
        cockpit.home.service->setFlightMode(QStringLiteral("Loiter"));
        QVERIFY(cockpit.vehicle.waitFor<CommandLong>());
        QCOMPARE(cockpit.commands().size(), 1);
        QCOMPARE(cockpit.commands().constFirst().param2, 12.f);
    }
};

// The moc include supplies the meta-object code for the Q_OBJECT class defined in this .cpp.
NIMBREL_TEST_CLASS(TestFlightCommands)
#include "tst_flight_commands.moc"
