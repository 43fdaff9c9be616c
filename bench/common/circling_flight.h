/*
 * Makes a fake aircraft stream a flight for benchmarks. fly hands the fixed-value messages to the
 * vehicle's own periodic sending. It then creates two QTimers, parented to `context`, that send
 * ATTITUDE and GLOBAL_POSITION_INT with values advancing each tick. The vehicle is captured by
 * reference, so it must outlive `context`; destroying `context` deletes the timers and their
 * connections. Each call to fly starts two more timers.
 */
#pragma once

#include "fake_vehicle.h"
#include "mavlink_messages.h"

#include <QGeoCoordinate>
#include <QObject>
#include <QTimer>
#include <cmath>

namespace nimbrel::bench {

// An aircraft circling `centre` at 300 m: ATTITUDE at 10 Hz, HEARTBEAT at 1 Hz, and at
// 2 Hz SYS_STATUS, GPS_RAW_INT, VFR_HUD and the position, which moves `degreesPerStep`
// round the circle each time. `everyGroup` adds the rest of ArduPlane's stream groups
// (MISSION_CURRENT, RC_CHANNELS, SCALED_PRESSURE, BATTERY_STATUS, VIBRATION) at 2 Hz.
// `still` keeps every value as it is (an aircraft standing on the ground, still
// streaming), so that whatever the station draws shows nothing new.
struct CirclingFlight
{
    // The circle's centre, and also the fixed position that GPS_RAW_INT reports.
    QGeoCoordinate centre;
    // At 2 Hz, 3 degrees a step goes round in 120 steps, that is 60 s.
    double degreesPerStep = 3.0;
    bool everyGroup = false;
    bool still = false;

    void fly(FakeVehicle &vehicle, QObject *context) const
    {
        using namespace nimbrel::mavlink;
        vehicle.sendEvery(1000, Heartbeat{.type = 1, .autopilot = 3, .base_mode = 0x81 | 0x01, .custom_mode = 7,
                                          .system_status = 4, .mavlink_version = 3});
        vehicle.sendEvery(500, SysStatus{.voltage_battery = 15900, .current_battery = 1130, .battery_remaining = 76});
        // Built once from `centre`, so the GPS fix stays at the centre while the position message
        // circles.
        vehicle.sendEvery(500, GpsRawInt{.fix_type = 3, .lat = int32_t(centre.latitude() * 1e7),
                                         .lon = int32_t(centre.longitude() * 1e7), .eph = 90, .epv = 140,
                                         .satellites_visible = 14});
        vehicle.sendEvery(500, VfrHud{.airspeed = 19.5f, .groundspeed = 19.0f, .heading = 90, .throttle = 54,
                                      .alt = 162.3f, .climb = 0.2f});
        if (everyGroup)
            sendOtherGroups(vehicle);

        // Owned by `context`, which deletes it; nothing else stops it.
        auto *attitude = new QTimer(context);
        // `still` and `step` are captured by value, so each timer keeps its own counter and
        // ignores later changes to this struct.
        QObject::connect(attitude, &QTimer::timeout, context, [&vehicle, still = still, step = 0]() mutable {
            ++step;
            // t is in seconds at 100 ms a step: step 10 gives t = 1. Yaw, t / 19 kept below 2π,
            // turns once in about 119 s.
            const double t = still ? 0 : step / 10.0;
            // time_boot_ms advances 100 per step, matching the timer's interval.
            vehicle.send(Attitude{.time_boot_ms = uint32_t(step * 100), .roll = float(0.35 * std::sin(t / 3)),
                                  .pitch = float(0.05 * std::sin(t)), .yaw = float(std::fmod(t / 19, 2 * M_PI))});
        });
        attitude->start(100);
        auto *position = new QTimer(context);
        // Copies the whole struct, so the timer does not depend on this object still existing
        // after fly returns.
        QObject::connect(position, &QTimer::timeout, context, [&vehicle, flight = *this, step = 0]() mutable {
            ++step;
            // Step 1 puts the aircraft 300 m from the centre on azimuth 3 degrees, step 30 on
            // azimuth 90.
            const double degrees = flight.still ? 0 : step * flight.degreesPerStep;
            const QGeoCoordinate here = flight.centre.atDistanceAndAzimuth(300, degrees);
            vehicle.send(GlobalPositionInt{.time_boot_ms = uint32_t(step * 500),
                                           .lat = int32_t(here.latitude() * 1e7),
                                           .lon = int32_t(here.longitude() * 1e7), .alt = 212000,
                                           .relative_alt = 162300, .vx = 1900, .hdg = 9000});
        });
        position->start(500);
    }

private:
    // Registered once with the same 500 ms period as the other fixed messages.
    static void sendOtherGroups(FakeVehicle &vehicle)
    {
        using namespace nimbrel::mavlink;
        vehicle.sendEvery(500, MissionCurrent{.seq = 2, .total = 6});
        vehicle.sendEvery(500, RcChannels{.chancount = 16, .chan1_raw = 1500, .chan2_raw = 1500, .chan3_raw = 1620,
                                          .chan4_raw = 1500, .rssi = 235});
        vehicle.sendEvery(500, ScaledPressure{.press_abs = 995.2f, .press_diff = 0.6f, .temperature = 2450});
        vehicle.sendEvery(500, BatteryStatus{.voltages = {3980, 3970, 3975, 3970, 65535, 65535, 65535, 65535, 65535,
                                                          65535},
                                             .current_battery = 1130, .current_consumed = 1280,
                                             .battery_remaining = 76});
        vehicle.sendEvery(500, Vibration{.vibration_x = 4.1f, .vibration_y = 3.8f, .vibration_z = 6.2f});
    }
};

} // namespace nimbrel::bench
