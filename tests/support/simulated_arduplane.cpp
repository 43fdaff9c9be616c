/*
 * Simulates a fixed-wing aircraft for the station to talk to: a QTimer drives tick(), which
 * advances simulated time, runs the boot sequence, picks a Guidance (bearing, altitude, airspeed,
 * on-ground) from the vehicle's custom mode and mission, steps the flight model in fly() or
 * land(), and then streams telemetry through the FakeVehicle. The vehicle holds what the station
 * can change (mode, arming, mission, reposition target, message intervals); this class keeps
 * position, speeds, attitude, battery use and mission progress. Nothing happens until start() is
 * called.
 */
#include "simulated_arduplane.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

using namespace nimbrel::mavlink;

namespace {

// ArduPlane's custom modes.
enum Mode : uint32_t {
    // Values written to and compared with the vehicle's custom mode; any mode not handled in
    // guidance() falls to its pilot-mode branch, as manual does.
    kManual = 0,
    kCircle = 1,
    kAuto = 10,
    kRtl = 11,
    kLoiter = 12,
    kTakeoff = 13,
    kGuided = 15,
    kInitialising = 16,
};

// MAV_CMD of the mission items flown.
constexpr uint16_t kNavWaypoint = 16;
// The loiter commands are flown like waypoints: the aircraft moves on once within kWaypointRadius,
// without loitering.
constexpr uint16_t kNavLoiterUnlimited = 17;
constexpr uint16_t kNavLoiterTurns = 18;
constexpr uint16_t kNavLoiterTime = 19;
constexpr uint16_t kNavReturnToLaunch = 20;
constexpr uint16_t kNavLand = 21;
constexpr uint16_t kNavTakeoff = 22;
constexpr uint8_t kFrameGlobalRelativeAlt = 3; // MAV_FRAME_GLOBAL_RELATIVE_ALT


// MAV_SYS_STATUS_SENSOR: gyro, accelerometer, compass, barometer, airspeed, GPS.
constexpr uint32_t kSensors = 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x20;
constexpr uint8_t kGpsFix3d = 3;                 // GPS_FIX_TYPE_3D_FIX
constexpr uint8_t kGpsNoFix = 1;                 // GPS_FIX_TYPE_NO_FIX
constexpr uint8_t kOnGround = 1;                 // MAV_LANDED_STATE_ON_GROUND
constexpr uint8_t kInAir = 2;                    // MAV_LANDED_STATE_IN_AIR
constexpr int16_t kUnknownTemperature = INT16_MAX; // BATTERY_STATUS without a sensor
constexpr uint16_t kNoCell = UINT16_MAX;

// Boot times are in simulated seconds on m_time, so a speedup shortens them in wall time: at
// speedup 4 the fix comes after 1 s of real time.
constexpr double kGpsFixAfter = 4;      // s after boot
constexpr double kInitialisedAfter = 2; // s after boot
constexpr double kSelfArmAfter = 8;     // s after boot, when flying by itself
constexpr double kCruiseSpeed = 18;     // m/s
constexpr double kRotateSpeed = 12;     // m/s
// Radius of every circle flown by circling(); at twice this distance RTL and guided flight switch
// from flying at the target to circling it.
constexpr double kCircleRadius = 60;    // m
constexpr double kRtlAltitude = 100;    // m above home
constexpr double kTakeoffAltitude = 50; // m above home, TAKEOFF mode
constexpr double kWaypointRadius = 50;  // m
constexpr double kBatteryCapacity = 5000; // mAh
// The direction the wind blows from, so it pushes the aircraft towards 120 degrees.
constexpr double kWindFrom = 300;       // degrees
constexpr double kWindSpeed = 4.5;      // m/s

double wrap360(double degrees)
{
    // std::fmod keeps the sign of its argument, so -30 stays -30 and is lifted to 330.
    const double wrapped = std::fmod(degrees, 360);
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

// -180..180: the turn from `from` to `to`.
double turnBetween(double from, double to)
{
    // Shifting by 180 before wrapping puts the difference in -180..180: from 350 to 10 gives
    // wrap360(200) - 180 = 20, a right turn of 20 degrees.
    return wrap360(to - from + 180) - 180;
}

QGeoCoordinate coordinateOf(const MissionItemInt &item)
{
    // Mission coordinates are degrees times 1e7, held as integers.
    return {item.x / 1e7, item.y / 1e7};
}

MissionItemInt item(uint16_t seq, uint16_t command, const QGeoCoordinate &at, float altitude)
{
    // Rounded to the nearest 1e-7 degree; every item is relative to home altitude and continues on
    // its own.
    return {.seq = seq, .frame = kFrameGlobalRelativeAlt, .command = command, .autocontinue = 1,
            .x = int32_t(std::lround(at.latitude() * 1e7)), .y = int32_t(std::lround(at.longitude() * 1e7)),
            .z = altitude};
}

} // namespace

// Starts at home on the ground; a vehicle with no mission gets the default circuit, so auto mode
// has something to fly.
SimulatedArduPlane::SimulatedArduPlane(FakeVehicle &vehicle, const Options &options, QObject *parent)
    : QObject(parent), m_vehicle(vehicle), m_options(options), m_position(options.home),
      m_altitude(options.homeAltitude)
{
    // Nothing moves until start() starts this timer.
    connect(&m_timer, &QTimer::timeout, this, &SimulatedArduPlane::tick);
    if (m_vehicle.mission().isEmpty())
        m_vehicle.setMission(circuit(options.home));
}

QList<MissionItemInt> SimulatedArduPlane::circuit(const QGeoCoordinate &home)
{
    // A circuit around home: take-off to 60 m, 900 m east, 700 m north of that, 700 m out at 330
    // degrees from home, a 500 m final from the west at 40 m, then a landing at home. Item 0 holds
    // home and is never flown, since arming starts at item 1.
    const QGeoCoordinate crosswind = home.atDistanceAndAzimuth(900, 90);
    const QGeoCoordinate downwind = crosswind.atDistanceAndAzimuth(700, 0);
    const QGeoCoordinate base = home.atDistanceAndAzimuth(700, 330);
    const QGeoCoordinate final = home.atDistanceAndAzimuth(500, 270);
    return {item(0, kNavWaypoint, home, 0),         item(1, kNavTakeoff, home, 60),
            item(2, kNavWaypoint, crosswind, 100), item(3, kNavWaypoint, downwind, 120),
            item(4, kNavWaypoint, base, 100),      item(5, kNavWaypoint, final, 40),
            item(6, kNavLand, home, 0)};
}

void SimulatedArduPlane::start()
{
    // The station sees initialising and a pre-arm failure until boot() replaces both.
    m_vehicle.setCustomMode(kInitialising);
    m_vehicle.setArmingCheckFailure(QStringLiteral("PreArm: GPS 1: Bad fix"));
    m_vehicle.sendText(MAV_SEVERITY_INFO, QStringLiteral("ArduPlane V4.7.0-dev (fake vehicle)"));
    // The timer fires once per step of real time; tick() scales the step by the speedup.
    m_timer.start(m_options.step);
}

void SimulatedArduPlane::tick()
{
    // Simulated seconds per tick: a 100 ms step at speedup 2 gives dt = 0.2 s.
    const double dt = m_options.step.count() / 1000.0 * m_options.speedup;
    m_time += dt;
    boot(m_time);
    // Catches the moment of arming by comparing with the previous tick.
    if (m_vehicle.armed() && !m_wasArmed)
        m_seq = 1; // every arming flies the mission from its start
    m_wasArmed = m_vehicle.armed();
    // On any mode change the current position becomes the centre for loiter, circle, take-off and
    // guided flight without a target, so the aircraft circles where the mode was entered.
    if (m_vehicle.customMode() != m_lastMode) {
        m_lastMode = m_vehicle.customMode();
        m_circleCentre = m_position;
    }
    // A landing in progress, or a disarm while airborne, hands control to land(); disarmed on the
    // ground, the aircraft does not move.
    if (m_landing || (!m_vehicle.armed() && m_airborne))
        land(dt);
    else if (m_vehicle.armed())
        fly(guidance(), dt);
    // Mirrored every tick so the vehicle's flying state follows fly() and land().
    m_vehicle.setFlying(m_airborne);
    ++m_ticks;
    // Telemetry goes out after the move, and m_ticks is counted first, so the rate dividers in
    // stream() see this tick.
    stream();
}

void SimulatedArduPlane::boot(double t)
{
    // Leaves initialising once, and only if nothing else changed the mode meanwhile.
    if (m_vehicle.customMode() == kInitialising && t >= kInitialisedAfter)
        m_vehicle.setCustomMode(kManual);
    // m_gpsFix makes this run once: the pre-arm failure becomes the configured one, and home is
    // set and sent.
    if (!m_gpsFix && t >= kGpsFixAfter) {
        m_gpsFix = true;
        m_vehicle.sendText(MAV_SEVERITY_INFO, QStringLiteral("GPS 1: detected u-blox"));
        m_vehicle.sendText(MAV_SEVERITY_INFO, QStringLiteral("EKF3 IMU0 is using GPS"));
        m_vehicle.setArmingCheckFailure(m_options.armingCheckFailure);
        m_vehicle.setHome(m_options.home, m_options.homeAltitude);
        m_vehicle.sendHome();
    }
    // The self-arm is tried only in the second after kSelfArmAfter, so a pilot's later disarm is
    // not undone; within that second it is retried each tick, and a non-zero result is taken as a
    // refusal.
    if (m_options.flyByItself && m_gpsFix && !m_vehicle.armed() && !m_airborne && t >= kSelfArmAfter
        && t < kSelfArmAfter + 1) {
        m_vehicle.setCustomMode(kAuto);
        if (m_vehicle.armOrDisarm(true) != 0)
            m_vehicle.sendText(MAV_SEVERITY_CRITICAL, QStringLiteral("Arm: refused, waiting for the pilot"));
    }
}

SimulatedArduPlane::Guidance SimulatedArduPlane::guidance()
{
    // The height now, held by the modes that keep their current height.
    const double height = relativeAltitude();
    switch (m_vehicle.customMode()) {
    case kAuto:
        return autoGuidance();
    case kRtl:
        // Far from home the aircraft flies straight at it; within two circle radii (120 m) it
        // joins the circle around it.
        if (m_position.distanceTo(m_options.home) > 2 * kCircleRadius)
            return towards(m_options.home, kRtlAltitude);
        return circling(m_options.home, kRtlAltitude);
    case kLoiter:
    case kCircle:
        // Loiter and circle hold the current height, but no lower than 30 m.
        return circling(m_circleCentre, std::max(height, 30.0));
    case kGuided:
        // Guided flight goes to the reposition target when one is set, its z taken as the
        // altitude; otherwise it circles where guided mode began.
        if (const auto target = m_vehicle.reposition()) {
            const QGeoCoordinate point(target->x / 1e7, target->y / 1e7);
            if (m_position.distanceTo(point) > 2 * kCircleRadius)
                return towards(point, target->z);
            return circling(point, target->z);
        }
        return circling(m_circleCentre, height);
    case kTakeoff:
        // Take-off climbs straight ahead on the current heading until within 2 m of
        // kTakeoffAltitude, then circles where the mode was entered at that height.
        if (!m_airborne || height < kTakeoffAltitude - 2)
            return {m_heading, kTakeoffAltitude, kCruiseSpeed};
        return circling(m_circleCentre, kTakeoffAltitude);
    default:
        // The pilot's modes: the aircraft holds its heading and height, and stays on the
        // ground when it is there.
        return {m_heading, height, m_airborne ? kCruiseSpeed : 0, !m_airborne};
    }
}

SimulatedArduPlane::Guidance SimulatedArduPlane::autoGuidance()
{
    // Walks the mission from m_seq: items already satisfied are passed in the same call, so
    // several can be reached in one tick, and the first unfinished item gives the guidance.
    const QList<MissionItemInt> &mission = m_vehicle.mission();
    while (m_seq < mission.size()) {
        const MissionItemInt &current = mission[m_seq];
        const QGeoCoordinate target = coordinateOf(current);
        switch (current.command) {
        case kNavTakeoff:
            // A take-off item is done within 2 m of its altitude; until then the aircraft climbs
            // on its heading.
            if (relativeAltitude() >= current.z - 2) {
                nextItem();
                continue;
            }
            return {m_heading, current.z, kCruiseSpeed};
        case kNavWaypoint:
        case kNavLoiterUnlimited:
        case kNavLoiterTurns:
        case kNavLoiterTime:
            if (m_position.distanceTo(target) < kWaypointRadius) {
                nextItem();
                continue;
            }
            return towards(target, current.z);
        case kNavLand:
            // From the next tick land() flies the approach, towards m_circleCentre, which is now
            // the landing point.
            m_landing = true;
            m_circleCentre = target;
            return towards(target, 0);
        case kNavReturnToLaunch:
            // The mode switch makes the recursive guidance() take the RTL branch, which does not
            // come back here.
            m_vehicle.setCustomMode(kRtl);
            return guidance();
        default:
            nextItem(); // not flown by this model
            continue;
        }
    }
    // ArduPlane returns home at the end of its mission.
    m_vehicle.setCustomMode(kRtl);
    // Reached once m_seq is past the last item, and at once for an empty mission.
    return towards(m_options.home, kRtlAltitude);
}

void SimulatedArduPlane::nextItem()
{
    // The message names the item just finished, before the increment.
    m_vehicle.sendText(MAV_SEVERITY_INFO, QStringLiteral("Reached waypoint #%1").arg(m_seq));
    ++m_seq;
}

SimulatedArduPlane::Guidance SimulatedArduPlane::towards(const QGeoCoordinate &target, double altitude) const
{
    // Straight at the target at cruise speed; the turn limit in fly() brings the aircraft round
    // onto it.
    return {m_position.azimuthTo(target), altitude, kCruiseSpeed};
}

// Aims at a point 30 degrees ahead on the circle: the aircraft closes on it and then
// goes round it clockwise.
SimulatedArduPlane::Guidance SimulatedArduPlane::circling(const QGeoCoordinate &centre, double altitude) const
{
    // The azimuth from centre to aircraft is its place on the circle, and the heading is used when
    // the aircraft is within 1 m of the centre. An aircraft due north of the centre (0 degrees)
    // aims at the circle point at 30 degrees; as its azimuth grows the aim moves on, clockwise
    // seen from above.
    const double around = m_position.distanceTo(centre) < 1 ? m_heading : centre.azimuthTo(m_position);
    return towards(centre.atDistanceAndAzimuth(kCircleRadius, around + 30), altitude);
}

void SimulatedArduPlane::fly(const Guidance &guidance, double dt)
{
    // On the ground and not moving: everything stops and only an idle current of 0.4 A is drawn.
    if (guidance.onGround) {
        m_airspeed = m_groundspeed = m_climb = m_roll = m_pitch = 0;
        m_throttle = 0;
        m_current = 0.4;
        return;
    }
    // Speed: a take-off run at full throttle, then the cruise speed.
    m_airspeed = std::min(guidance.airspeed, m_airspeed + 3 * dt);
    const bool rolling = !m_airborne && m_airspeed < kRotateSpeed;
    // Leaving the ground happens once, when the run reaches the rotate speed.
    if (!rolling && !m_airborne) {
        m_airborne = true;
        m_vehicle.sendText(MAV_SEVERITY_INFO, QStringLiteral("Takeoff complete"));
    }
    // Heading: at most 15 degrees a second, banked as a coordinated turn.
    const double turn = rolling ? 0 : std::clamp(turnBetween(m_heading, guidance.bearing), -15 * dt, 15 * dt);
    m_heading = wrap360(m_heading + turn);
    // The turn rate in rad/s comes from this tick's turn, and the bank is atan(v·ω/g): at 18 m/s
    // and 15 deg/s (0.262 rad/s) that is about 25.7 degrees.
    const double turnRate = qDegreesToRadians(turn / dt);
    m_roll = qRadiansToDegrees(std::atan(m_airspeed * turnRate / 9.81));
    // Height: climb at 4 m/s at most, sink at 3.
    m_climb = rolling ? 0 : std::clamp((guidance.altitude - relativeAltitude()) * 0.4, -3.0, 4.0);
    // Pitch is the flight-path angle plus 2 degrees, and 0 at 1 m/s or less.
    m_pitch = m_airspeed > 1 ? qRadiansToDegrees(std::atan(m_climb / m_airspeed)) + 2 : 0;
    // Throttle grows with the climb rate: 48 % level, 80 % climbing at 4 m/s, 24 % sinking at 3
    // m/s, and full during the take-off run.
    m_throttle = rolling ? 100 : std::clamp(int(std::lround(48 + m_climb * 8)), 0, 100);
    m_altitude += m_climb * dt;

    // Over the ground: the air's motion plus the wind's.
    const double north = m_airspeed * std::cos(qDegreesToRadians(m_heading))
                         + kWindSpeed * std::cos(qDegreesToRadians(kWindFrom + 180));
    const double east = m_airspeed * std::sin(qDegreesToRadians(m_heading))
                        + kWindSpeed * std::sin(qDegreesToRadians(kWindFrom + 180));
    // Wind is left out during the ground run, where the course equals the heading.
    m_groundspeed = rolling ? m_airspeed : std::hypot(north, east);
    m_course = rolling ? m_heading : wrap360(qRadiansToDegrees(std::atan2(east, north)));
    m_position = m_position.atDistanceAndAzimuth(m_groundspeed * dt, m_course);
    // Current in A grows with throttle, from 6 A at idle throttle to 20 A at full, and usage adds
    // it up into mAh at 3.6 A·s to each mAh.
    m_current = 6 + m_throttle * 0.14;
    m_usedMah += m_current * dt / 3.6;
}

// The final descent and the roll-out: down to the ground on the way to the landing point,
// then a stop and the disarm.
void SimulatedArduPlane::land(double dt)
{
    if (m_airborne) {
        const double distance = m_position.distanceTo(m_circleCentre);
        const double height = relativeAltitude();
        // The sink rate is the height over the time left to the landing point at the current
        // ground speed: 30 m high and 600 m out at 20 m/s leaves 30 s, so 1 m/s; within 1 m of the
        // point it is 3 m/s.
        const double glide = distance > 1 ? height / (distance / std::max(m_groundspeed, 1.0)) : 3;
        // fly() climbs at 0.4 times the height error, so a target glide/0.4 below the current
        // height sinks at the glide rate, kept to 0.5..3 m/s, at 15 m/s airspeed.
        fly({m_position.azimuthTo(m_circleCentre), height - std::clamp(glide, 0.5, 3.0) / 0.4, 15}, dt);
        // Touchdown within 0.3 m of home height snaps the altitude to home, so the ground is
        // always at home altitude.
        if (relativeAltitude() <= 0.3) {
            m_altitude = m_options.homeAltitude;
            m_airborne = false;
            m_vehicle.setFlying(false);
            m_vehicle.sendText(MAV_SEVERITY_INFO, QStringLiteral("Landed"));
        }
        return;
    }
    // The roll-out slows at 4 m/s² along the heading, from 15 m/s in under 4 s, then ends the
    // landing and disarms.
    m_airspeed = std::max(0.0, m_airspeed - 4 * dt);
    m_groundspeed = m_airspeed;
    m_climb = m_roll = m_pitch = 0;
    m_throttle = 0;
    m_position = m_position.atDistanceAndAzimuth(m_groundspeed * dt, m_heading);
    if (m_airspeed > 0)
        return;
    m_landing = false;
    m_vehicle.armOrDisarm(false);
}

void SimulatedArduPlane::stream()
{
    // True on ticks that are a multiple of the divider; a divider below 1 sends on every tick.
    const auto every = [this](int ticks) { return m_ticks % std::max(1, ticks) == 0; };
    // Ticks per second: a 50 ms step gives 20.
    const int perSecond = int(1000 / m_options.step.count());
    // ATTITUDE at the interval the station asked for (in microseconds), else 4 a second.
    const std::optional<float> interval = m_vehicle.messageInterval(Attitude::msgid);
    // The requested interval in microseconds, over 1000 and over the step in ms: 100000 µs with a
    // 50 ms step means every 2 ticks.
    const int attitudeTicks = interval && *interval > 0 ? int(*interval / 1000 / m_options.step.count())
                                                        : perSecond / 4;
    if (every(attitudeTicks)) {
        m_vehicle.send(Attitude{.time_boot_ms = uint32_t(m_time * 1000), .roll = float(qDegreesToRadians(m_roll)),
                                .pitch = float(qDegreesToRadians(m_pitch)),
                                .yaw = float(qDegreesToRadians(m_heading))});
    }
    // Position and HUD go out 4 times a second, and system status, GPS and, with fixed sticks, RC
    // twice a second.
    if (every(perSecond / 4))
        sendPosition();
    if (every(perSecond / 2))
        sendStatus();
    // Moving sticks at ArduPilot's faster RC rate, so the tiles follow smoothly.
    if (m_options.movingSticks)
        sendRcChannels();
    // The rest goes out once a second, on ticks that also carry the faster messages.
    if (!every(perSecond))
        return;
    m_vehicle.send(m_vehicle.heartbeat());
    // A slow gust of up to 0.6 m/s and a swing of up to 8 degrees, both driven by simulated time.
    const double gust = 0.6 * std::sin(m_time / 7);
    // ArduPilot gives the direction the wind comes from as -180..180.
    const double from = turnBetween(0, kWindFrom + 8 * std::sin(m_time / 11));
    m_vehicle.send(Wind{.direction = float(from), .speed = float(kWindSpeed + gust), .speed_z = 0});
    // The board warms up slowly after power-on.
    const double boardCelsius = 31 + 9 * (1 - std::exp(-m_time / 600));
    // Pressure in hPa from the altitude above sea level by the standard-atmosphere formula:
    // 1013.25 at 0 m.
    const double pressure = 1013.25 * std::pow(1 - 2.25577e-5 * m_altitude, 5.25588);
    // The differential pressure is the dynamic pressure ½ρv² in Pa over 100: 18 m/s gives about
    // 1.98.
    m_vehicle.send(ScaledPressure{.time_boot_ms = uint32_t(m_time * 1000), .press_abs = float(pressure),
                                  .press_diff = float(0.5 * 1.225 * m_airspeed * m_airspeed / 100),
                                  .temperature = int16_t(std::lround(boardCelsius * 100))});
    const float vibration = m_airborne ? 4.0f : 0.4f;
    m_vehicle.send(Vibration{.vibration_x = vibration + 0.2f, .vibration_y = vibration - 0.3f,
                             .vibration_z = vibration * 1.5f});
    m_vehicle.send(ExtendedSysState{.landed_state = m_airborne ? kInAir : kOnGround});
    // The voltage falls 2.2 V from 16.6 over the whole capacity and sags 0.02 V per ampere drawn.
    const double voltage = 16.6 - 2.2 * m_usedMah / kBatteryCapacity - 0.02 * m_current;
    std::array<uint16_t, 10> cells{};
    cells.fill(kNoCell);
    // Four cells share the voltage in mV; the other slots say there is no cell.
    std::fill_n(cells.begin(), 4, uint16_t(std::lround(voltage / 4 * 1000)));
    m_vehicle.send(BatteryStatus{.temperature = kUnknownTemperature, .voltages = cells,
                                 .current_battery = int16_t(std::lround(m_current * 100)),
                                 .current_consumed = int32_t(std::lround(m_usedMah)),
                                 .energy_consumed = int32_t(std::lround(m_usedMah * 0.0576 * 100)),
                                 .battery_remaining = int8_t(std::lround(100 - 100 * m_usedMah / kBatteryCapacity))});
    // The mission item being flown and the number of items.
    m_vehicle.send(MissionCurrent{.seq = uint16_t(m_seq), .total = uint16_t(m_vehicle.mission().size())});
}

void SimulatedArduPlane::sendPosition()
{
    // Before the GPS fix, latitude and longitude go out as 0 while altitude and speeds stay real.
    const bool fix = m_gpsFix;
    const auto e7 = [fix](double degrees) { return fix ? int32_t(std::lround(degrees * 1e7)) : 0; };
    const double courseRadians = qDegreesToRadians(m_course);
    // Velocities in cm/s north, east and down, so a climb gives a negative vz; the heading in
    // centidegrees wraps 360.00 to 0.
    m_vehicle.send(GlobalPositionInt{
        .time_boot_ms = uint32_t(m_time * 1000), .lat = e7(m_position.latitude()), .lon = e7(m_position.longitude()),
        .alt = int32_t(std::lround(m_altitude * 1000)), .relative_alt = int32_t(std::lround(relativeAltitude() * 1000)),
        .vx = int16_t(std::lround(m_groundspeed * std::cos(courseRadians) * 100)),
        .vy = int16_t(std::lround(m_groundspeed * std::sin(courseRadians) * 100)),
        .vz = int16_t(std::lround(-m_climb * 100)), .hdg = uint16_t(std::lround(m_heading * 100) % 36000)});
    // HUD heading in whole degrees, wrapped the same way.
    m_vehicle.send(VfrHud{.airspeed = float(m_airspeed), .groundspeed = float(m_groundspeed),
                          .heading = int16_t(std::lround(m_heading) % 360), .throttle = uint16_t(m_throttle),
                          .alt = float(m_altitude), .climb = float(m_climb)});
}

void SimulatedArduPlane::sendStatus()
{
    // The same battery model as in stream().
    const double voltage = 16.6 - 2.2 * m_usedMah / kBatteryCapacity - 0.02 * m_current;
    // Sensor health lacks the GPS bit until the fix.
    m_vehicle.send(SysStatus{.onboard_control_sensors_present = kSensors, .onboard_control_sensors_enabled = kSensors,
                             .onboard_control_sensors_health = m_gpsFix ? kSensors : kSensors & ~0x20u,
                             .load = uint16_t(m_airborne ? 260 : 180),
                             .voltage_battery = uint16_t(std::lround(voltage * 1000)),
                             .current_battery = int16_t(std::lround(m_current * 100)),
                             .battery_remaining = int8_t(std::lround(100 - 100 * m_usedMah / kBatteryCapacity))});
    m_vehicle.send(GpsRawInt{.fix_type = m_gpsFix ? kGpsFix3d : kGpsNoFix,
                             .lat = m_gpsFix ? int32_t(std::lround(m_position.latitude() * 1e7)) : 0,
                             .lon = m_gpsFix ? int32_t(std::lround(m_position.longitude() * 1e7)) : 0,
                             .alt = int32_t(std::lround(m_altitude * 1000)), .eph = 70, .epv = 110,
                             .vel = uint16_t(std::lround(m_groundspeed * 100)),
                             .cog = uint16_t(std::lround(m_course * 100) % 36000),
                             .satellites_visible = uint8_t(m_gpsFix ? 14 : 3)});
    // With moving sticks, stream() sends RC on every tick instead.
    if (!m_options.movingSticks)
        sendRcChannels();
}

void SimulatedArduPlane::sendRcChannels()
{
    // 16 channels are reported, but only 1 to 8 are set; the rest stay 0.
    RcChannels channels{.time_boot_ms = uint32_t(m_time * 1000), .chancount = 16, .rssi = 220};
    if (m_options.movingSticks) {
        movedSticks(channels);
    } else {
        // Sticks follow the attitude around a 1500 centre, kept within 1100..1900: a 20 degree
        // bank gives 1580, and a 5 degree nose-up pitch gives 1470.
        const auto stick = [](double deflection) { return uint16_t(std::clamp(1500 + deflection, 1100.0, 1900.0)); };
        channels.chan1_raw = stick(m_roll * 4);
        channels.chan2_raw = stick(-m_pitch * 6);
        // Throttle maps 0..100 % onto 1100..1900.
        channels.chan3_raw = uint16_t(1100 + m_throttle * 8);
        channels.chan4_raw = 1500;
        channels.chan5_raw = 1100;
        channels.chan6_raw = 1500;
        channels.chan7_raw = 1100;
        channels.chan8_raw = 1500;
    }
    m_vehicle.send(channels);
}

// An operator at a radio calibration, on a receiver of 8 channels (9 to 16 report 0): the
// sticks sweep their travel at different paces, a knob turns slowly, a three-position and
// a two-position switch flip, and the mode switch steps through its six positions.
void SimulatedArduPlane::movedSticks(RcChannels &channels) const
{
    // Each sweep is a raised cosine, at its low end at t = 0 and at its high end half a period
    // later.
    const double t = m_time;
    const auto sweep = [t](double periodSeconds, double low, double high) {
        const double phase = 0.5 - 0.5 * std::cos(2 * M_PI * t / periodSeconds);
        return uint16_t(std::lround(low + (high - low) * phase));
    };
    // Steps hold each position for everySeconds and cycle: at t = 5 s with a 2 s step the
    // three-position switch is at index 2, so 2000.
    const auto step = [t](double everySeconds, std::initializer_list<uint16_t> positions) {
        return positions.begin()[qsizetype(t / everySeconds) % qsizetype(positions.size())];
    };
    channels.chan1_raw = sweep(3.1, 1018, 1982);
    channels.chan2_raw = sweep(4.3, 1034, 1966);
    channels.chan3_raw = sweep(5.7, 1000, 2000);
    channels.chan4_raw = sweep(3.7, 1102, 1898);
    channels.chan5_raw = step(2, {1000, 1500, 2000});
    channels.chan6_raw = sweep(9, 1000, 2000);
    channels.chan7_raw = step(3, {1000, 2000});
    // Six mode-switch positions, 130 apart.
    channels.chan8_raw = step(1.5, {1165, 1295, 1425, 1555, 1685, 1815});
}
