#pragma once

#include "arduplane_parameters.h"
#include "basic_settings_controller.h"
#include "fake_vehicle.h"
#include "failsafe_settings_controller.h"
#include "fc_settings_binding.h"
#include "fc_settings_controller.h"
#include "fc_tab_services.h"
#include "fc_settings_timings.h"
#include "manual_clock.h"
#include "mode_settings_controller.h"
#include "registry.h"
#include "serial_settings_controller.h"
#include "servo_settings_controller.h"
#include "state_wait.h"
#include "station.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "throw_settings_controller.h"

#include <QPointer>
#include <QTest>
#include <chrono>

namespace fixtures {

using namespace nimbrel::mavlink;
using namespace std::chrono_literals;

// The wait for an answer to a read or a write, scaled down from 1 s, yet long enough that
// a loaded machine's late answer is not taken for none (and retried).
inline TelemetryService::Timings scaledTimings()
{
    TelemetryService::Timings timings{.detection = 3s};
    timings.mavlink.parameters.answer = 400ms;
    return timings;
}

// An ArduPlane on the ground that speaks enough for the station to recognise MAVLink at once:
// the detection counts SYS_STATUS; heartbeats alone wait for its timeout.
inline void startTelemetry(FakeVehicle &vehicle)
{
    vehicle.sendEvery(5, Heartbeat{.type = 1, .autopilot = 3, .base_mode = 0x01, .custom_mode = 5,
                                   .system_status = 4, .mavlink_version = 3});
    vehicle.sendSysStatusEvery(5);
}

inline QString nameOf(const std::array<char, 16> &id)
{
    return QString::fromLatin1(id.data(), qsizetype(qstrnlen(id.data(), id.size())));
}

// The names of the reads by name that reached the vehicle, in order (the list's reads by
// index are left out); only those of `among` when it is given.
inline QStringList readNames(const FakeVehicle &vehicle, const QStringList &among = {})
{
    QStringList names;
    for (const ParamRequestRead &read : vehicle.receivedOf<ParamRequestRead>())
        if (read.param_id[0] != '\0' && (among.isEmpty() || among.contains(nameOf(read.param_id))))
            names << nameOf(read.param_id);
    return names;
}

// The reads a tab sends for `names`: those `cached` lacks, in order, a name the vehicle
// does not hold twice (the read and its retry).
inline QStringList expectedReads(const QStringList &names, const FakeVehicle &vehicle, const QStringList &cached = {})
{
    QStringList held;
    for (const FakeVehicle::Parameter &parameter : vehicle.parameters())
        held << parameter.name;
    QStringList reads;
    for (const QString &name : names) {
        if (cached.contains(name))
            continue;
        reads << name;
        if (!held.contains(name))
            reads << name;
    }
    return reads;
}

inline QList<QPair<QString, float>> writes(const FakeVehicle &vehicle)
{
    QList<QPair<QString, float>> sets;
    for (const ParamSet &set : vehicle.receivedOf<ParamSet>())
        sets << qMakePair(nameOf(set.param_id), set.param_value);
    return sets;
}

// The writes that reached `vehicle` before `tab` writes `marker`, a parameter none of them
// names: once the marker's write has arrived, so has any before it. None when it never does.
inline QList<QPair<QString, float>> writesBefore(const FakeVehicle &vehicle, SettingsTabController &tab,
                                                 const QString &marker, double value)
{
    tab.updateParameter(marker, value);
    if (!QTest::qWaitFor([&] { return !writes(vehicle).isEmpty() && writes(vehicle).last().first == marker; },
                         nimbrel::test::kStateWaitMs))
        return {};
    QList<QPair<QString, float>> sets = writes(vehicle);
    sets.removeLast();
    return sets;
}

// The settings screen's controllers as its route's binding registers them, on the
// station's services; the load sequences' gap waits on a clock of the test's. close()
// releases them as leaving the screen does.
struct FcScreen
{
    static constexpr int pageOwner = 20;

    Station station{scaledTimings()};
    ManualClock clock;
    const FcSettingsTimings saved = FcSettingsTimings::current();
    QPointer<FcSettingsController> screen;
    QPointer<BasicSettingsController> basic;
    QPointer<FailsafeSettingsController> failsafe;
    QPointer<ThrowSettingsController> throwLaunch;
    QPointer<ModeSettingsController> modes;
    QPointer<SerialSettingsController> serial;
    QPointer<ServoSettingsController> servo;

    FcScreen()
    {
        station.env.useLocale(QStringLiteral("en_US"));
        FcSettingsTimings::current() = {.readGap = 50ms, .fade = 300ms, .clock = &clock};
    }
    ~FcScreen()
    {
        close();
        FcSettingsTimings::current() = saved;
    }

    void open()
    {
        nimbrel::Registry::setCurrentOwner(pageOwner);
        FcSettingsBinding::dependencies();
        screen = nimbrel::Registry::find<FcSettingsController>();
        basic = nimbrel::Registry::find<BasicSettingsController>();
        failsafe = nimbrel::Registry::find<FailsafeSettingsController>();
        throwLaunch = nimbrel::Registry::find<ThrowSettingsController>();
        modes = nimbrel::Registry::find<ModeSettingsController>();
        serial = nimbrel::Registry::find<SerialSettingsController>();
        servo = nimbrel::Registry::find<ServoSettingsController>();
        nimbrel::Registry::setCurrentOwner(0);
    }
    // Only the tab controller T, as the screen registers it, so that its reads go out alone.
    template <typename T>
    T *openTab()
    {
        nimbrel::Registry::setCurrentOwner(pageOwner);
        T *tab = nimbrel::Registry::put(new T(fcTabServices()));
        nimbrel::Registry::setCurrentOwner(0);
        return tab;
    }
    void close() { nimbrel::Registry::releaseOwner(pageOwner); }

    TelemetryData *record() const { return station.service->telemetryData(); }
    ParameterField *field(const QString &name) const { return basic->field(name); }

    // Connects to `vehicle` and waits until the station has recognised MAVLink and, when
    // the vehicle answers the list, until the whole list is in the cache.
    bool connectTo(FakeVehicle &vehicle, bool waitForList = true)
    {
        startTelemetry(vehicle);
        return station.connectTo(vehicle)
            && QTest::qWaitFor([this] { return station.service->currentProtocol() == QStringLiteral("mavlink"); },
                               nimbrel::test::kStateWaitMs)
            && (!waitForList || QTest::qWaitFor([this] { return record()->parameterListComplete(); },
                                                nimbrel::test::kStateWaitMs));
    }
    // Runs the gaps of the load sequences until they have all ended. A gap is scheduled
    // once the adapter's pause after a read is over, on the event loop's time: while a
    // tab is loading, its next gap is sure to come and is waited for; once none is (or the
    // tabs are gone and their sequences run on), the sequences have ended when no gap has
    // come for a while.
    void runLoadSequences()
    {
        const auto gap = [this] { return clock.pending() > 0; };
        while (QTest::qWaitFor([&] { return gap() || !anyTabLoading(); }, nimbrel::test::kStateWaitMs)
               && (gap() || QTest::qWaitFor(gap, 1000)))
            clock.advance(50ms);
    }
    bool anyTabLoading() const
    {
        for (const SettingsTabController *tab : std::initializer_list<const SettingsTabController *>{
                 basic, failsafe, throwLaunch, modes, serial, servo})
            if (tab && tab->isLoading())
                return true;
        return false;
    }
};

// Connected to an ArduPlane that has sent its whole list (`table`), the screen open and
// nothing received yet.
struct LoadedScreen
{
    FcScreen fc;
    FakeVehicle vehicle;

    explicit LoadedScreen(const QList<FakeVehicle::Parameter> &table = arduPlaneParameters())
    {
        vehicle.setParameters(table);
        if (!fc.connectTo(vehicle))
            qWarning("the list did not arrive");
        fc.open();
        vehicle.clearReceived();
    }
};

// A vehicle that takes PARAM_REQUEST_LIST and sends nothing back: the cache stays empty.
inline void withholdTheList(FakeVehicle &vehicle)
{
    vehicle.setHandler([](const StoredFrame &frame) { return frame.msgid() == ParamRequestList::msgid; });
}

} // namespace fixtures
