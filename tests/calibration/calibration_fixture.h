#pragma once

#include "calibration_timings.h"
#include "fake_vehicle.h"
#include "manual_animation_clock.h"
#include "mavlink_enums.h"
#include "manual_clock.h"
#include "mavlink_record.h"
#include "registry.h"
#include "router.h"
#include "state_wait.h"
#include "station.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_environment.h"
#include "ui_util.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <optional>

// A calibration result the tests expect, or none.
Q_DECLARE_METATYPE(std::optional<uint8_t>)

namespace fixtures {

using namespace nimbrel::mavlink;
using namespace std::chrono_literals;

// The phase a calibration page shows, as its view chooses it.
template <typename Controller>
QString phaseOf(const Controller &controller)
{
    if (controller.isCompleted())
        return QStringLiteral("success");
    return controller.isCalibrating() ? QStringLiteral("in progress") : QStringLiteral("guide");
}

// A calibration page's controller as its route's binding registers it, on the station's
// services; the level page's wait runs on `clock` and the drivers on `frames`. close()
// releases it as leaving the page does.
template <typename Controller>
struct CalibrationPage
{
    static constexpr int pageOwner = 30;

    Station station;
    ManualClock clock;
    ManualAnimationClock frames;
    const CalibrationTimings saved = CalibrationTimings::current();
    QSignalSpy toasts{UiUtil::instance(), &UiUtil::toastRequested};
    QPointer<Controller> controller;
    int heartbeats = 0; // the vehicle's HEARTBEAT repeat, once connected

    CalibrationPage()
    {
        station.env.useLocale(QStringLiteral("en_US"));
        CalibrationTimings::current() = {.levelTimeout = 15s, .clock = &clock, .animationClock = &frames};
    }
    ~CalibrationPage()
    {
        close();
        CalibrationTimings::current() = saved;
    }

    void open(void (*binding)())
    {
        nimbrel::Registry::setCurrentOwner(pageOwner);
        binding();
        controller = nimbrel::Registry::find<Controller>();
        nimbrel::Registry::setCurrentOwner(0);
    }
    void close() { nimbrel::Registry::releaseOwner(pageOwner); }

    TelemetryData *record() const { return station.service->telemetryData(); }

    // Connects to `vehicle`, whose HEARTBEAT shows its armed state, and waits until the
    // station speaks MAVLink and the record shows that state. SYS_STATUS lets the detection
    // decide at once instead of on its timer.
    bool connectTo(FakeVehicle &vehicle)
    {
        heartbeats = vehicle.sendHeartbeatEvery(5);
        vehicle.sendSysStatusEvery(20);
        return station.connectTo(vehicle)
            && QTest::qWaitFor([this] { return station.service->currentProtocol() == QStringLiteral("mavlink"); },
                               nimbrel::test::kStateWaitMs)
            && QTest::qWaitFor([&] { return record()->armed() == vehicle.armed(); }, nimbrel::test::kStateWaitMs);
    }

    // The texts of the toasts of `kind` shown so far.
    QStringList toastTexts(UiUtil::ToastKind kind) const
    {
        QStringList texts;
        for (const QList<QVariant> &toast : toasts)
            if (toast.at(0).value<UiUtil::ToastKind>() == kind)
                texts << toast.at(2).toString();
        return texts;
    }
};

// The PREFLIGHT_CALIBRATION commands that reached the vehicle.
inline QList<CommandLong> calibrationCommands(const FakeVehicle &vehicle)
{
    QList<CommandLong> commands;
    for (const CommandLong &command : vehicle.receivedOf<CommandLong>())
        if (command.command == MAV_CMD_PREFLIGHT_CALIBRATION)
            commands << command;
    return commands;
}

// The real window on "/home", whose binding registers the station's services; the pages
// run on the production clocks.
struct CalibrationWindow
{
    TestEnvironment env;
    QSignalSpy toasts{UiUtil::instance(), &UiUtil::toastRequested};

    CalibrationWindow()
    {
        env.openStore();
        env.startWindow(QStringLiteral("/home"));
        env.useLocale(QStringLiteral("en_US"));
        if (!QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(env.window()), nimbrel::test::kStateWaitMs))
            qWarning("the station's window was not shown");
    }

    TelemetryService *service() const { return nimbrel::Registry::find<TelemetryService>(); }
    TelemetryData *record() const { return service()->telemetryData(); }
    QStringList stack() const { return nimbrel::Router::instance()->stack(); }
    QQuickItem *item(const QString &name) const { return env.findItem(name); }
    bool shows(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    // Connects to `vehicle` through the registered connection service and waits until the
    // station speaks MAVLink. SYS_STATUS lets the detection decide at once; without it the
    // detection ends on its 15 s timer, as long as this wait.
    bool connectTo(FakeVehicle &vehicle) const
    {
        vehicle.sendHeartbeatEvery(5);
        vehicle.sendSysStatusEvery(20);
        auto *connection = nimbrel::Registry::find<ConnectionService>();
        connection->updateTcpHost(QStringLiteral("127.0.0.1"));
        connection->updateTcpPort(QString::number(vehicle.listenTcp()));
        connection->connectTcp(0, nullptr);
        return QTest::qWaitFor([this] { return service()->currentProtocol() == QStringLiteral("mavlink"); },
                               nimbrel::test::kStateWaitMs);
    }
};

// Waits for the station's next HEARTBEAT at the vehicle: whatever the station sent before
// it has arrived by then.
inline bool nextStationHeartbeat(FakeVehicle &vehicle)
{
    const qsizetype before = vehicle.receivedOf<Heartbeat>().size();
    return QTest::qWaitFor([&] { return vehicle.receivedOf<Heartbeat>().size() > before; },
                           nimbrel::test::kStateWaitMs);
}

// Presses an enabled button as a tap would.
inline void click(QQuickItem *button)
{
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
}

// A parameter name as the wire carries it, cut at its first NUL.
inline QString nameOf(const std::array<char, 16> &id)
{
    const std::string_view text = textOf(id);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace fixtures
