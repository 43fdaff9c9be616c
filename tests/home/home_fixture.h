#pragma once

#include "app_state.h"
#include "connection_service.h"
#include "location_util.h"
#include "scripted_position_source.h"
#include "fake_vehicle.h"
#include "main_controller.h"
#include "registry.h"
#include "router.h"
#include "state_wait.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_environment.h"
#include "ui_util.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace fixtures {

using namespace nimbrel::mavlink;

// The real window on "/home": its binding registers the station's services and the page's
// controller, as start-up after the privacy consent does.
struct HomePage
{
    TestEnvironment env;
    MainController *main = nullptr;
    QSignalSpy toasts{UiUtil::instance(), &UiUtil::toastRequested};

    // `location` makes the ground station's position sources (a silent scripted one unless
    // the test says otherwise).
    explicit HomePage(LocationUtil::SourceFactory location = ScriptedPositionSource::factory())
    {
        LocationUtil::setSourceFactory(std::move(location));
        env.openStore();
        // The settings object outlives each case, and the home page starts in its language.
        AppState::instance()->setLanguage(AppEnums::Language::english);
        env.startWindow(QStringLiteral("/home"));
        env.useLocale(QStringLiteral("en_US"));
        main = nimbrel::Registry::find<MainController>();
        QVERIFY(QTest::qWaitForWindowExposed(window(), nimbrel::test::kStateWaitMs));
    }

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(env.window()); }
    QQuickItem *item(const QString &name) const { return env.findItem(name); }
    bool shows(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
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
    TelemetryService *service() const { return main->telemetryService(); }
    TelemetryData *record() const { return service()->telemetryData(); }
    ConnectionService *connection() const { return nimbrel::Registry::find<ConnectionService>(); }

    // The messages of the toasts shown so far, in order.
    QStringList toastMessages() const
    {
        QStringList messages;
        for (const QList<QVariant> &toast : toasts)
            messages << toast.at(2).toString();
        return messages;
    }

    // Connects the home page's link to `vehicle` over TCP, through the connection service.
    bool connectTo(FakeVehicle &vehicle) const
    {
        connection()->updateTcpHost(QStringLiteral("127.0.0.1"));
        connection()->updateTcpPort(QString::number(vehicle.listenTcp()));
        bool finished = false;
        connection()->connectTcp(0, [&finished] { finished = true; });
        return QTest::qWaitFor([&] { return finished; },
                               nimbrel::test::kStateWaitMs) && connection()->connectionState()->isConnected()
            && QTest::qWaitFor([&] { return vehicle.hasStation(); }, nimbrel::test::kStateWaitMs);
    }
};

// An ArduPlane on the ground that speaks enough for the station to recognise MAVLink at once.
inline void startTelemetry(FakeVehicle &vehicle, uint8_t baseMode = 0x01)
{
    vehicle.sendEvery(5, Heartbeat{.type = 1, .autopilot = 3, .base_mode = baseMode, .custom_mode = 5,
                                   .system_status = 4, .mavlink_version = 3});
    vehicle.sendSysStatusEvery(5);
}

// Some telemetry goes by: what an answer would have had time to arrive within.
inline bool letTelemetryFlow(const HomePage &home, qint64 bytes = 4000)
{
    const qint64 until = home.service()->receivedByteCount() + bytes;
    return QTest::qWaitFor([&] { return home.service()->receivedByteCount() >= until; }, nimbrel::test::kStateWaitMs);
}

inline GpsRawInt gpsFix(uint8_t satellites)
{
    return GpsRawInt{.fix_type = 3, .lat = 399042000, .lon = 1164074000, .satellites_visible = satellites};
}

inline GlobalPositionInt positionAt(const QGeoCoordinate &where)
{
    return GlobalPositionInt{.lat = int32_t(where.latitude() * 1e7), .lon = int32_t(where.longitude() * 1e7),
                             .relative_alt = 120000};
}

inline QList<FakeVehicle::Parameter> someParameters(int count)
{
    QList<FakeVehicle::Parameter> parameters;
    for (int i = 0; i < count; ++i)
        parameters.append({QStringLiteral("PRM_%1").arg(i), float(i), 9});
    return parameters;
}

inline bool click(QQuickItem *item)
{
    return item && QMetaObject::invokeMethod(item, "clicked");
}

} // namespace fixtures
