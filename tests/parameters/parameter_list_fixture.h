#pragma once

#include "connection_service.h"
#include "fake_vehicle.h"
#include "manual_clock.h"
#include "parameter_list_model.h"
#include "parameters_binding.h"
#include "parameters_controller.h"
#include "registry.h"
#include "router.h"
#include "state_wait.h"
#include "station.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_environment.h"
#include "ui_util.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <chrono>

namespace fixtures {

using namespace nimbrel::mavlink;
using namespace std::chrono_literals;

// MAV_PARAM_TYPE, as ArduPilot reports its parameters.
constexpr uint8_t kInt8 = 2;
constexpr uint8_t kInt16 = 4;
constexpr uint8_t kInt32 = 6;
constexpr uint8_t kReal32 = 9;

// The search's pause on the real window, scaled down from 300 ms.
constexpr auto kDebounce = 30ms;

// A few of ArduPlane's own parameters, with the values and types it reports.
inline QList<FakeVehicle::Parameter> arduPlaneSample()
{
    return {
        {QStringLiteral("FLTMODE_CH"), 8, kInt8},        {QStringLiteral("FLTMODE1"), 10, kInt8},
        {QStringLiteral("FLTMODE2"), 11, kInt8},         {QStringLiteral("THR_MAX"), 100, kInt8},
        {QStringLiteral("THR_MIN"), 0, kInt8},           {QStringLiteral("THR_SLEWRATE"), 100, kInt8},
        {QStringLiteral("TRIM_THROTTLE"), 45, kInt8},    {QStringLiteral("ARMING_CHECK"), 1, kInt32},
        {QStringLiteral("LOG_BITMASK"), 65534, kInt32},  {QStringLiteral("NAVL1_DAMPING"), 0.75f, kReal32},
        {QStringLiteral("ARSPD_RATIO"), 2.0f, kReal32},  {QStringLiteral("AIRSPEED_CRUISE"), 18, kReal32},
        {QStringLiteral("RTL_ALTITUDE"), 100, kReal32},  {QStringLiteral("SERVO1_FUNCTION"), 4, kInt16},
    };
}

// An ArduPlane on the ground that speaks enough for the station to recognise MAVLink at once.
inline void startTelemetry(FakeVehicle &vehicle)
{
    vehicle.sendEvery(5, Heartbeat{.type = 1, .autopilot = 3, .base_mode = 0x01, .custom_mode = 5,
                                   .system_status = 4, .mavlink_version = 3});
    vehicle.sendSysStatusEvery(5);
}

inline ParamValue paramValue(const QString &name, float value, uint8_t type, int count, int index)
{
    ParamValue message{.param_value = value, .param_type = type, .param_count = uint16_t(count),
                       .param_index = uint16_t(index)};
    setText(message.param_id, name.toStdString());
    return message;
}

// The names of the rows, top to bottom.
inline QStringList rowNames(const ParameterListModel &rows)
{
    QStringList names;
    for (int row = 0; row < rows.count(); ++row)
        names << rows.parameterAt(row).name;
    return names;
}

inline QString roleText(const ParameterListModel &rows, int row, ParameterListModel::Role role)
{
    return rows.data(rows.index(row), role).toString();
}

// The parameter list's controller as its route's binding registers it, on the station's
// services, its search waiting on a clock of the test's; close() releases it as leaving
// the page does.
struct ParameterList
{
    static constexpr int pageOwner = 18;

    Station station;
    ManualClock clock;
    ParametersController *controller = nullptr;

    ParameterList() { station.env.useLocale(QStringLiteral("en_US")); }
    ~ParameterList() { close(); }

    void open()
    {
        nimbrel::Registry::setCurrentOwner(pageOwner);
        ParametersBinding::dependencies();
        controller = nimbrel::Registry::find<ParametersController>();
        nimbrel::Registry::setCurrentOwner(0);
        controller->setClock(&clock);
    }
    // The operator types `text`, then pauses long enough for the search to follow.
    void search(const QString &text)
    {
        controller->updateSearchText(text);
        clock.advance(ParametersController::Timings{}.searchDebounce);
    }
    void close()
    {
        nimbrel::Registry::releaseOwner(pageOwner);
        controller = nullptr;
    }

    TelemetryData *record() const { return station.service->telemetryData(); }
    ParameterListModel &rows() const { return *controller->filteredParameters(); }
    QStringList names() const { return rowNames(rows()); }
    bool isConnected() const { return station.state->isConnected(); }

    // Connects to `vehicle` and waits until the station has recognised MAVLink.
    bool connectTo(FakeVehicle &vehicle)
    {
        startTelemetry(vehicle);
        return station.connectTo(vehicle) && QTest::qWaitFor([this] {
                   return station.service->currentProtocol() == QStringLiteral("mavlink");
               }, nimbrel::test::kStateWaitMs);
    }
};

// The real window on "/home", whose binding registers the station's services; the
// parameter list is reached through the main menu as the operator does.
struct StationWindow
{
    TestEnvironment env;

    StationWindow()
    {
        env.openStore();
        env.startWindow(QStringLiteral("/home"));
        env.useLocale(QStringLiteral("en_US"));
        if (!QTest::qWaitForWindowExposed(window(), nimbrel::test::kStateWaitMs))
            qWarning("the station's window was not shown");
    }

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(env.window()); }
    QQuickItem *item(const QString &name) const { return env.findItem(name); }
    bool shows(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    TelemetryService *service() const { return nimbrel::Registry::find<TelemetryService>(); }
    ConnectionService *connection() const { return nimbrel::Registry::find<ConnectionService>(); }
    ParametersController *controller() const
    {
        return nimbrel::Registry::isRegistered<ParametersController>() ? nimbrel::Registry::find<ParametersController>()
                                                                        : nullptr;
    }

    bool connectTo(FakeVehicle &vehicle) const
    {
        startTelemetry(vehicle);
        connection()->updateTcpHost(QStringLiteral("127.0.0.1"));
        connection()->updateTcpPort(QString::number(vehicle.listenTcp()));
        bool finished = false;
        connection()->connectTcp(0, [&finished] { finished = true; });
        return QTest::qWaitFor([&] { return finished; },
                               nimbrel::test::kStateWaitMs) && connection()->connectionState()->isConnected()
            && QTest::qWaitFor([&] { return vehicle.hasStation(); }, nimbrel::test::kStateWaitMs)
            && QTest::qWaitFor([&] { return service()->currentProtocol() == QStringLiteral("mavlink"); },
                               nimbrel::test::kStateWaitMs);
    }

    // The main menu's Parameters tile, as the operator taps it.
    bool openParametersFromTheMenu()
    {
        if (!click(item(QStringLiteral("statusBarSettings")))
            || !QTest::qWaitFor([this] { return shows(QStringLiteral("mainMenuGrid")); }, nimbrel::test::kStateWaitMs)
            || !click(item(QStringLiteral("mainMenuTile_parameters"))))
            return false;
        if (!QTest::qWaitFor([] { return nimbrel::Router::instance()->current() == QStringLiteral("/parameters"); },
                             nimbrel::test::kStateWaitMs)
            || !QTest::qWaitFor([this] { return shows(QStringLiteral("parametersView")); },
                                nimbrel::test::kStateWaitMs))
            return false;
        controller()->setTimings({.searchDebounce = kDebounce});
        return pagesSettled();
    }

    // The page stack stands still (no page transition under way).
    bool pagesSettled() const
    {
        QObject *stack = nullptr;
        for (QObject *child : window()->findChildren<QObject *>())
            if (child->inherits("QQuickStackView"))
                stack = child;
        return stack && QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); },
                                        nimbrel::test::kStateWaitMs);
    }

    static bool click(QQuickItem *target) { return target && QMetaObject::invokeMethod(target, "clicked"); }

    // A mouse click at the middle of the item, as the operator taps it.
    bool tap(QQuickItem *target) const
    {
        if (!target || !target->isVisible())
            return false;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return true;
    }
    bool tap(const QString &name) const { return tap(item(name)); }

    // No popup over the page any more, its closing transition over too.
    bool popupsClosed() const
    {
        return QTest::qWaitFor([this] {
            for (QQuickItem *layer : window()->contentItem()->childItems())
                if (layer->inherits("QQuickOverlay"))
                    for (QQuickItem *popup : layer->childItems())
                        if (popup->isVisible())
                            return false;
            return true;
        }, nimbrel::test::kStateWaitMs);
    }

    // Replaces the field's text by typing, key by key.
    void typeInto(const QString &objectName, const QString &text) const
    {
        tap(objectName);
        QTest::keySequence(window(), QKeySequence::SelectAll);
        QTest::keyClick(window(), Qt::Key_Backspace);
        for (const QChar character : text)
            QTest::keyClick(window(), character.toLatin1());
    }
};

} // namespace fixtures
