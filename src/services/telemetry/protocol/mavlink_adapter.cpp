/*
 * Decodes the MAVLink stream into the record. handleRawData parses each chunk and only queues the
 * autopilot's frames; flush then runs the queued frames in arrival order through a handler table
 * searched by message id. Handlers update the record directly, or pass the message to the
 * parameter, mission or command exchange, or to the calibration helpers. Some figures are kept
 * across messages: absolute altitude, battery current and percent, landed state, course, RSSI
 * source and flight mode name. So a message's effect can depend on what arrived before it. init
 * must be called before any bytes are accepted.
 */
#include "mavlink_adapter.h"

#include "console.h"
#include "flight_mode.h"
#include "mavlink_command_util.h"
#include "mavlink_messages.h"
#include "number_text.h"
#include "telemetry_data.h"
#include "telemetry_range.h"
#include "vehicle_link.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace mavlink = nimbrel::mavlink;
using TelemetryRange::checked;
using Field = TelemetryRange::Field;

namespace {

// Frames from any other component are dropped in handleRawData before they are queued.
constexpr uint8_t kAutopilotComponent = mavlink::MAV_COMP_ID_AUTOPILOT1;
// Must equal the number of entries written out in _messageHandlers; _findHandler copies exactly
// that many into its sorted array.
constexpr std::size_t kHandlerCount = 33; // the message types handled or taken and ignored

// A function-local static, built on first use and returned by reference, so every caller compares
// against and returns the same string.
const QString &unknownText()
{
    static const QString text = QStringLiteral("UNKNOWN");
    return text;
}

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// A real off the link as the record keeps it: NaN and the infinities are no reading.
double reading(double value)
{
    // Example: a float NaN or infinity sent for a pitch becomes kUnknown.
    return std::isfinite(value) ? value : kUnknown;
}

// A scaled integer for which MAVLink reserves `unknown`.
template <typename Integer>
double scaled(Integer value, Integer unknown, double divisor)
{
    // The check runs on the raw integer before dividing: a voltage of 65535 gives NaN, 12600 gives
    // 12.6.
    return value == unknown ? kUnknown : value / divisor;
}

// The text of a value among the known ones; "UNKNOWN" for any other.
template <typename Enum, std::size_t N>
const QString &textOf(const std::array<std::pair<Enum, QString>, N> &texts, unsigned value)
{
    // Linear search: the projection turns each enum key into unsigned so it compares with the raw
    // byte off the link.
    const auto found = std::ranges::find(texts, value, [](const auto &entry) { return unsigned(entry.first); });
    return found != texts.end() ? found->second : unknownText();
}

const QString &fixTypeText(uint8_t fixType)
{
    static const std::array<std::pair<mavlink::GpsFixType, QString>, 7> texts{{
        {mavlink::GPS_FIX_TYPE_NO_GPS, QStringLiteral("NO_GPS")},
        {mavlink::GPS_FIX_TYPE_NO_FIX, QStringLiteral("NO_FIX")},
        {mavlink::GPS_FIX_TYPE_2D_FIX, QStringLiteral("2D_FIX")},
        {mavlink::GPS_FIX_TYPE_3D_FIX, QStringLiteral("3D_FIX")},
        {mavlink::GPS_FIX_TYPE_DGPS, QStringLiteral("DGPS")},
        {mavlink::GPS_FIX_TYPE_RTK_FLOAT, QStringLiteral("RTK_FLOAT")},
        {mavlink::GPS_FIX_TYPE_RTK_FIXED, QStringLiteral("RTK_FIXED")},
    }};
    return textOf(texts, fixType);
}

const QString &landedStateText(uint8_t landedState)
{
    static const std::array<std::pair<mavlink::MavLandedState, QString>, 5> texts{{
        {mavlink::MAV_LANDED_STATE_UNDEFINED, QStringLiteral("UNDEFINED")},
        {mavlink::MAV_LANDED_STATE_ON_GROUND, QStringLiteral("ON_GROUND")},
        {mavlink::MAV_LANDED_STATE_IN_AIR, QStringLiteral("IN_AIR")},
        {mavlink::MAV_LANDED_STATE_TAKEOFF, QStringLiteral("TAKING_OFF")},
        {mavlink::MAV_LANDED_STATE_LANDING, QStringLiteral("LANDING")},
    }};
    return textOf(texts, landedState);
}

// The flight time left on the charge left, at the present current; none when the figures
// do not allow an estimate. The charge left follows from the charge used and the percent
// remaining: used x remaining / (100 - remaining).
std::optional<int> remainingSeconds(int32_t consumedMah, std::optional<int> remainingPercent, double currentAmps)
{
    // No estimate for a negative charge used, a missing or negative percent, or 100 percent, where
    // the divisor 100 - remaining would be zero.
    if (consumedMah < 0 || !remainingPercent || *remainingPercent < 0 || *remainingPercent >= 100)
        return std::nullopt;
    // Example: 1500 mAh used at 25 percent left gives 1500 x 25 / 75 = 500 mAh left.
    const double leftMah = double(consumedMah) * *remainingPercent / (100 - *remainingPercent);
    // Continuing the example at 10 A: 500 / 1000 / 10 x 3600 = 180 seconds. The caller only passes
    // a current above 0.
    const double seconds = std::round(leftMah / 1000 / currentAmps * 3600);
    // The estimate is capped at INT_MAX before the cast, so a very small current cannot push the
    // conversion out of range.
    return int(std::min(seconds, double(std::numeric_limits<int>::max())));
}

} // namespace

// The parameter and mission exchanges write through the link's outlet; the command exchange gets
// the whole link.
MavlinkAdapter::MavlinkAdapter(TelemetryData *telemetryData, VehicleLink &link, QObject *parent)
    : ProtocolAdapter(telemetryData, parent), m_link(link), m_parameters(telemetryData, link.outlet()),
      m_missions(telemetryData, link.outlet()), m_commands(link)
{
}

void MavlinkAdapter::setTimings(const Timings &timings)
{
    m_parameters.setTimings(timings.parameters);
    m_missions.setTimings(timings.missions);
    m_commands.setTimings(timings.commands);
}

nimbrel::Result<void> MavlinkAdapter::init()
{
    // A second init fails with an error. The reserve lets a typical batch of frames queue without
    // reallocating.
    if (m_initialized)
        return nimbrel::Error{QStringLiteral("MavlinkAdapter 已初始化")};
    m_initialized = true;
    m_pending.reserve(64);
    return nimbrel::success();
}

void MavlinkAdapter::handleRawData(QByteArrayView chunk)
{
    // Before init, bytes never reach the parser, so no partial frame is carried into the first
    // chunk after init.
    if (!m_initialized)
        return;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t *>(chunk.data()), std::size_t(chunk.size()));
    // Only the autopilot's frames are kept: a telemetry radio's or a camera's are not the
    // aircraft speaking, and must not become the command target either.
    m_parser.feed(bytes, [this](const mavlink::Frame &frame) {
        if (frame.compid == kAutopilotComponent)
            m_pending.emplace_back(frame);
    });
}

void MavlinkAdapter::flush()
{
    // By index: still sound should a handler ever lead to more frames being queued.
    for (std::size_t i = 0; i < m_pending.size(); ++i)
        _handleMavlinkMessage(m_pending[i]);
    // Cleared only after every handler has run, so a frame queued during the loop is still handled
    // in this pass.
    m_pending.clear();
}

void MavlinkAdapter::dispose()
{
    // Stops the exchanges and the accelerometer and compass helpers. It also clears the RSSI
    // source, so the next link can claim it with any message type.
    m_parameters.stop();
    m_rssiSource = RssiSource::none;
    m_missions.stop();
    m_accelerometer.stop();
    m_compass.stop();
    m_commands.stop();
}

void MavlinkAdapter::_handleMavlinkMessage(const mavlink::StoredFrame &frame)
{
    // Runs for every queued frame, including ignored and unknown ids, and before the handler, so a
    // COMMAND_ACK is matched against its own sender.
    m_link.learn(frame.header().sysid, frame.header().compid);
    // A null result is an id outside the table; a null handle is an id listed as ignored. Neither
    // does more than the learn above.
    if (const Handler *handler = _findHandler(frame.msgid()); handler && handler->handle)
        handler->handle(*this, frame.payload());
}

template <typename Record, void (MavlinkAdapter::*Handle)(const Record &)>
constexpr MavlinkAdapter::Handler MavlinkAdapter::_entry()
{
    // A lambda with no captures turns into a plain function pointer, which keeps the table
    // constexpr. It decodes the payload into Record and calls the member handler.
    return {Record::msgid, [](MavlinkAdapter &adapter, std::span<const uint8_t> payload) {
                (adapter.*Handle)(Record::decode(payload));
            }};
}

// A message of an exchange: `Exchange` is the adapter's member, `Handle` its handler.
template <typename Record, auto Exchange, auto Handle>
constexpr MavlinkAdapter::Handler MavlinkAdapter::_exchangeEntry()
{
    // Exchange picks the member exchange inside the adapter, Handle the method called on it with
    // the decoded record.
    return {Record::msgid, [](MavlinkAdapter &adapter, std::span<const uint8_t> payload) {
                ((adapter.*Exchange).*Handle)(Record::decode(payload));
            }};
}

template <typename Record>
constexpr MavlinkAdapter::Handler MavlinkAdapter::_ignored()
{
    // Known ids with a null handle: the frame is taken, and only its sender is learnt.
    return {Record::msgid, nullptr};
}

std::span<const MavlinkAdapter::Handler> MavlinkAdapter::_messageHandlers()
{
    // The order here does not matter; _findHandler sorts a copy by msgid.
    static constexpr std::array<Handler, kHandlerCount> handlers{
        _entry<mavlink::Attitude, &MavlinkAdapter::_handleAttitude>(),
        _entry<mavlink::GlobalPositionInt, &MavlinkAdapter::_handleGlobalPositionInt>(),
        _entry<mavlink::SysStatus, &MavlinkAdapter::_handleSysStatus>(),
        _entry<mavlink::Heartbeat, &MavlinkAdapter::_handleHeartbeat>(),
        _entry<mavlink::GpsRawInt, &MavlinkAdapter::_handleGpsRawInt>(),
        _entry<mavlink::RcChannels, &MavlinkAdapter::_handleRcChannels>(),
        _entry<mavlink::RcChannelsRaw, &MavlinkAdapter::_handleRcChannelsRaw>(),
        _entry<mavlink::BatteryStatus, &MavlinkAdapter::_handleBatteryStatus>(),
        _entry<mavlink::RadioStatus, &MavlinkAdapter::_handleRadioStatus>(),
        _entry<mavlink::VfrHud, &MavlinkAdapter::_handleVfrHud>(),
        _entry<mavlink::ExtendedSysState, &MavlinkAdapter::_handleExtendedSysState>(),
        _entry<mavlink::WindCov, &MavlinkAdapter::_handleWindCov>(),
        _entry<mavlink::Wind, &MavlinkAdapter::_handleWind>(),
        _entry<mavlink::Vibration, &MavlinkAdapter::_handleVibration>(),
        _exchangeEntry<mavlink::MissionCount, &MavlinkAdapter::m_missions, &MissionExchange::handleMissionCount>(),
        _exchangeEntry<mavlink::MissionItem, &MavlinkAdapter::m_missions, &MissionExchange::handleMissionItem>(),
        _exchangeEntry<mavlink::MissionItemInt, &MavlinkAdapter::m_missions, &MissionExchange::handleMissionItemInt>(),
        _exchangeEntry<mavlink::MissionCurrent, &MavlinkAdapter::m_missions, &MissionExchange::handleMissionCurrent>(),
        _exchangeEntry<mavlink::MissionRequestInt, &MavlinkAdapter::m_missions,
                       &MissionExchange::handleMissionRequestInt>(),
        _exchangeEntry<mavlink::MissionRequest, &MavlinkAdapter::m_missions, &MissionExchange::handleMissionRequest>(),
        _exchangeEntry<mavlink::MissionAck, &MavlinkAdapter::m_missions, &MissionExchange::handleMissionAck>(),
        _exchangeEntry<mavlink::ParamValue, &MavlinkAdapter::m_parameters, &ParameterExchange::handleParamValue>(),
        _exchangeEntry<mavlink::ParamRequestRead, &MavlinkAdapter::m_parameters,
                       &ParameterExchange::handleParamRequestRead>(),
        _ignored<mavlink::GpsStatus>(),
        _entry<mavlink::ScaledPressure, &MavlinkAdapter::_handleScaledPressure>(),
        _entry<mavlink::HomePosition, &MavlinkAdapter::_handleHomePosition>(),
        _ignored<mavlink::HighresImu>(),
        _entry<mavlink::CommandAck, &MavlinkAdapter::_handleCommandAck>(),
        _entry<mavlink::Statustext, &MavlinkAdapter::_handleStatustext>(),
        _entry<mavlink::MagCalProgress, &MavlinkAdapter::_handleMagCalProgress>(),
        _entry<mavlink::MagCalReport, &MavlinkAdapter::_handleMagCalReport>(),
        _entry<mavlink::CommandLong, &MavlinkAdapter::_handleCommandLong>(),
        _ignored<mavlink::DeviceOpRead>(),
    };
    return handlers;
}

const MavlinkAdapter::Handler *MavlinkAdapter::_findHandler(uint32_t msgid)
{
    // Sorted once, on first use, into a static copy; each lookup is then a binary search.
    static const auto byId = [] {
        std::array<Handler, kHandlerCount> sorted{};
        std::ranges::copy(_messageHandlers(), sorted.begin());
        std::ranges::sort(sorted, {}, &Handler::msgid);
        return sorted;
    }();
    const auto found = std::ranges::lower_bound(byId, msgid, {}, &Handler::msgid);
    // Only an exact msgid match counts; lower_bound alone would return the next larger id.
    return found != byId.end() && found->msgid == msgid ? &*found : nullptr;
}

void MavlinkAdapter::_handleAttitude(const mavlink::Attitude &message)
{
    // The yaw shown is the heading the record already holds (from VFR_HUD or CRSF GPS).
    TelemetryData *record = telemetryData();
    // Pitch and roll go from radians to degrees, and a non-finite value becomes NaN. Yaw is
    // whatever heading the record already holds.
    record->updateAttitude(reading(degrees(message.pitch)), reading(degrees(message.roll)), record->heading());
}

void MavlinkAdapter::_handleGlobalPositionInt(const mavlink::GlobalPositionInt &message)
{
    // Kept even without a fix, in metres from millimetres; GPS_RAW_INT reports nothing until this
    // has been set once.
    m_absoluteAltitude = checked(Field::altitude, message.alt / 1000.0);
    if (message.lat == 0 || message.lon == 0)
        return; // no fix yet
    // Degrees x 10^7: a raw 473977000 gives 47.3977.
    const double latitude = message.lat / 1e7;
    const double longitude = message.lon / 1e7;
    if (std::abs(latitude) > 90 || std::abs(longitude) > 180)
        return; // no place on the globe: a broken sender, not a position
    TelemetryData *record = telemetryData();
    // The height first: readers that follow the position (the recorder) see this message's.
    record->updateRelativeAltitude(checked(Field::altitude, message.relative_alt / 1000.0));
    record->updatePosition(QGeoCoordinate(latitude, longitude));
}

void MavlinkAdapter::_handleSysStatus(const mavlink::SysStatus &message)
{
    // Millivolts to volts: 12600 gives 12.6, and 65535 gives NaN before the range check.
    const double voltage =
        checked(Field::voltage, scaled(message.voltage_battery, std::numeric_limits<uint16_t>::max(), 1000.0));
    // Centiamps to amps: 1250 gives 12.5, and -1 gives NaN.
    const double current = checked(Field::current, scaled(message.current_battery, int16_t(-1), 100.0));
    m_batteryVoltage = voltage;
    m_batteryCurrent = current;
    // The raw percent, possibly -1; remainingSeconds refuses negative values.
    m_batteryRemaining = message.battery_remaining;
    _refillSensorHealth(message.onboard_control_sensors_health);

    TelemetryData *record = telemetryData();
    record->updateBattery(checked(Field::batteryLevel, message.battery_remaining), voltage, current);
    // The load in tenths of a percent, rounded to a whole percent: 455 gives 46.
    record->updateSystemStatus(int(std::lround(message.load / 10.0)), voltage);
    record->updateSensorHealth(m_sensorHealth);
}

void MavlinkAdapter::_refillSensorHealth(uint32_t healthBits)
{
    // In the order the map is filled.
    static const std::array<std::pair<QString, uint32_t>, 5> sensors{{
        {QStringLiteral("3D_GYRO"), mavlink::MAV_SYS_STATUS_SENSOR_3D_GYRO},
        {QStringLiteral("3D_ACCEL"), mavlink::MAV_SYS_STATUS_SENSOR_3D_ACCEL},
        {QStringLiteral("3D_MAG"), mavlink::MAV_SYS_STATUS_SENSOR_3D_MAG},
        {QStringLiteral("ABSOLUTE_PRESSURE"), mavlink::MAV_SYS_STATUS_SENSOR_ABSOLUTE_PRESSURE},
        {QStringLiteral("GPS"), mavlink::MAV_SYS_STATUS_SENSOR_GPS},
    }};
    // The map is rebuilt only when a flag changed, so the steady state costs no allocation.
    const bool unchanged = m_sensorHealth.size() == qsizetype(sensors.size())
        && std::ranges::all_of(sensors, [&](const auto &sensor) {
               // A key missing from the map reads false. The size check before this keeps all five
               // keys in place, so a flag that turns false is still seen as a change.
               return m_sensorHealth.value(sensor.first).toBool() == bool(healthBits & sensor.second);
           });
    if (unchanged)
        return;
    QVariantMap health;
    for (const auto &[name, bit] : sensors)
        health.insert(name, bool(healthBits & bit));
    m_sensorHealth = health;
}

void MavlinkAdapter::_handleHeartbeat(const mavlink::Heartbeat &message)
{
    // An uninitialised system changes nothing: no mode, armed or landed update.
    if (message.system_status == mavlink::MAV_STATE_UNINIT)
        return;
    const QString name = FlightMode::getMavlinkModeName(message.custom_mode);
    // A mode that maps to no name drops the whole heartbeat, so the armed state is not updated
    // from it either.
    if (name == unknownText()) {
        nimbrel::print(QStringLiteral("Unknown custom mode: %1").arg(message.custom_mode));
        return;
    }
    // Compares a string with an optional: the first named mode always differs from nullopt, so it
    // is logged as a change from "none".
    if (name != m_flightModeName) {
        nimbrel::print(QStringLiteral("Flight mode changed from %1 to %2 (customMode: %3)")
                           .arg(m_flightModeName.value_or(QStringLiteral("none")), name)
                           .arg(message.custom_mode));
    }
    m_flightModeName = name;

    TelemetryData *record = telemetryData();
    record->updateFlightMode(name);
    // Armed follows the safety-armed bit of base_mode on each heartbeat that gets this far.
    record->updateArmed(message.base_mode & mavlink::MAV_MODE_FLAG_SAFETY_ARMED);
    // Sends again the last EXTENDED_SYS_STATE state, or "UNKNOWN" until one has arrived.
    record->updateLandedState(m_landedState.value_or(unknownText()));
}

void MavlinkAdapter::_handleGpsRawInt(const mavlink::GpsRawInt &message)
{
    // Nothing until GLOBAL_POSITION_INT has given the altitude shown with the fix.
    if (!m_absoluteAltitude)
        return;
    constexpr uint16_t unknown = std::numeric_limits<uint16_t>::max();
    // A course of 0 is skipped like the unknown 65535, so the last known course stays.
    if (message.cog != 0 && message.cog != unknown)
        m_courseOverGround = message.cog / 100.0;

    TelemetryData *record = telemetryData();
    record->updateAbsoluteAltitude(*m_absoluteAltitude);
    if (message.satellites_visible != std::numeric_limits<uint8_t>::max()) // 255: not known
        record->updateSatelliteCount(message.satellites_visible);
    record->updateGpsFixType(fixTypeText(message.fix_type));
    // Centimetres to metres: 150 gives 1.5, and 65535 gives NaN.
    record->updateGpsAccuracy(scaled(message.eph, unknown, 100.0), scaled(message.epv, unknown, 100.0));
    if (m_courseOverGround)
        record->updateCourseOverGround(*m_courseOverGround);
}

void MavlinkAdapter::_handleRcChannels(const mavlink::RcChannels &message)
{
    const std::array<int, 16> channels{
        message.chan1_raw,  message.chan2_raw,  message.chan3_raw,  message.chan4_raw,
        message.chan5_raw,  message.chan6_raw,  message.chan7_raw,  message.chan8_raw,
        message.chan9_raw,  message.chan10_raw, message.chan11_raw, message.chan12_raw,
        message.chan13_raw, message.chan14_raw, message.chan15_raw, message.chan16_raw,
    };
    _updateRcChannels(channels);
    // 1 to 254 maps onto percent with integer division: 127 gives 12700 / 254 = 50, and 254 gives
    // 100.
    if (message.rssi >= 1 && message.rssi <= 254) // 0: unknown, 255: invalid
        _updateRssi(RssiSource::rcChannels, message.rssi * 100 / 254);
}

void MavlinkAdapter::_handleRcChannelsRaw(const mavlink::RcChannelsRaw &message)
{
    // Values outside the servo range are no channel reading.
    const auto reading = [](uint16_t value) { return value < 800 || value > 2100 ? 0 : int(value); };
    const std::array<int, 16> channels{
        reading(message.chan1_raw), reading(message.chan2_raw), reading(message.chan3_raw),
        reading(message.chan4_raw), reading(message.chan5_raw), reading(message.chan6_raw),
        reading(message.chan7_raw), reading(message.chan8_raw),
    };
    // Only eight channels come in this message; the other eight array entries start at 0.
    _updateRcChannels(channels);
    if (message.rssi >= 1 && message.rssi <= 254)
        _updateRssi(RssiSource::rcChannelsRaw, message.rssi * 100 / 254);
}

void MavlinkAdapter::_updateRcChannels(std::span<const int, 16> channels)
{
    // A new list only when a channel moved: the record would not notify for an equal one.
    TelemetryData *record = telemetryData();
    // Compared element by element with the record's list, so no QList is built while the sticks
    // hold still.
    if (!std::ranges::equal(channels, record->rcChannels()))
        record->updateRcChannels(QList<int>(channels.begin(), channels.end()));
}

void MavlinkAdapter::_updateRssi(RssiSource source, int percent)
{
    // The first message type to report RSSI claims the source; the others are ignored until
    // dispose clears it.
    if (m_rssiSource != RssiSource::none && m_rssiSource != source)
        return;
    m_rssiSource = source;
    telemetryData()->updateRssi(percent);
}

void MavlinkAdapter::_handleBatteryStatus(const mavlink::BatteryStatus &message)
{
    TelemetryData *record = telemetryData();
    // -1 (and INT32_MIN from some senders): not known.
    const double consumed = message.current_consumed < 0 ? kUnknown : double(message.current_consumed);
    record->setUsedMah(consumed);
    // NaN fails the > 0 test, so an unknown current gives no estimate. The estimate uses the
    // percent held before this message; without a new estimate, the last one stays.
    if (m_batteryCurrent && *m_batteryCurrent > 0) {
        if (const auto seconds = remainingSeconds(message.current_consumed, m_batteryRemaining, *m_batteryCurrent))
            m_remainingFlightTime = seconds;
    }
    // Stored after the estimate, so this message's percent is only used from the next
    // BATTERY_STATUS on.
    if (message.battery_remaining >= 0) // -1: not known
        m_batteryRemaining = message.battery_remaining;
    // Hundredths of a degree: 2500 gives 25.0, and INT16_MAX gives NaN.
    record->updateBatteryExtendedInfo(consumed, m_remainingFlightTime ? double(*m_remainingFlightTime) : kUnknown,
                                      scaled(message.temperature, std::numeric_limits<int16_t>::max(), 100.0));
}

void MavlinkAdapter::_handleRadioStatus(const mavlink::RadioStatus &message)
{
    // Example: remote RSSI 200 with noise 50 gives 150 x 100 / 255 = 58. Noise above the signal
    // gives a negative value, clamped to 0.
    const int quality = std::clamp((int(message.remrssi) - int(message.noise)) * 100 / 255, 0, 100);
    // Link quality is updated on every message, but RSSI only when the remote RSSI is above 0.
    if (message.remrssi > 0)
        _updateRssi(RssiSource::radioStatus, quality);
    telemetryData()->updateLinkQuality(quality);
}

void MavlinkAdapter::_handleVfrHud(const mavlink::VfrHud &message)
{
    TelemetryData *record = telemetryData();
    record->updateHeading(checked(Field::heading, message.heading));
    // 10 m/s gives 36 km/h.
    record->updateSpeed(checked(Field::speed, message.groundspeed * 3.6), // m/s to km/h
                        checked(Field::speed, message.airspeed * 3.6));
    record->updateVerticalSpeed(checked(Field::verticalSpeed, message.climb));
    // Values above 100 count as no reading.
    record->updateThrottle(message.throttle <= 100 ? double(message.throttle) : kUnknown);
}

void MavlinkAdapter::_handleExtendedSysState(const mavlink::ExtendedSysState &message)
{
    // Kept so that each heartbeat can send the last known state again.
    m_landedState = landedStateText(message.landed_state);
    telemetryData()->updateLandedState(*m_landedState);
}

void MavlinkAdapter::_handleWindCov(const mavlink::WindCov &message)
{
    const double x = message.wind_x;
    const double y = message.wind_y;
    // Speed is the length of the x,y vector and direction its angle, -180 to 180, left
    // unnormalised: x 3, y 4 give 5 and about 53.13 degrees.
    telemetryData()->updateWind(reading(std::sqrt(x * x + y * y)), reading(degrees(std::atan2(y, x))));
}

// ArduPilot's wind: the direction it comes from, -180 to 180, shown as a bearing.
void MavlinkAdapter::_handleWind(const mavlink::Wind &message)
{
    if (!std::isfinite(message.direction) || !std::isfinite(message.speed))
        return;
    // fmod keeps the sign: -90 gives -90, shifted to 270, and 450 gives 90.
    const double from = std::fmod(double(message.direction), 360.0);
    telemetryData()->updateWind(message.speed, from < 0 ? from + 360 : from);
}

// ArduPilot reports the flight controller's own (barometer) temperature here.
void MavlinkAdapter::_handleScaledPressure(const mavlink::ScaledPressure &message)
{
    // Hundredths of a degree; INT16_MAX gives NaN.
    telemetryData()->updateBoardTemperature(scaled(message.temperature, std::numeric_limits<int16_t>::max(), 100.0));
}

// Sent when home is set or moved, and when asked for.
void MavlinkAdapter::_handleHomePosition(const mavlink::HomePosition &message)
{
    const double latitude = message.latitude / 1e7;
    const double longitude = message.longitude / 1e7;
    // Unlike GLOBAL_POSITION_INT, a single zero coordinate passes; only both at zero count as no
    // home.
    if (std::abs(latitude) > 90 || std::abs(longitude) > 180 || (message.latitude == 0 && message.longitude == 0))
        return; // no home on the globe: not set yet, or a broken sender
    // Millimetres to metres.
    telemetryData()->updateHome(QGeoCoordinate(latitude, longitude),
                                checked(Field::altitude, message.altitude / 1000.0));
}

void MavlinkAdapter::_handleVibration(const mavlink::Vibration &message)
{
    telemetryData()->updateVibration(reading(message.vibration_x), reading(message.vibration_y),
                                     reading(message.vibration_z));
}

// Handled with the link's aircraft just learnt from this very frame: its sender.
void MavlinkAdapter::_handleCommandAck(const mavlink::CommandAck &message)
{
    m_commands.handleCommandAck(message, m_link.aircraftSystem());
}

void MavlinkAdapter::_handleStatustext(const mavlink::Statustext &message)
{
    // One character per byte, ASCII only; the trim runs before the NUL padding goes.
    const auto foreign = std::ranges::find_if(message.text, [](char c) { return uint8_t(c) >= 0x80; });
    // A single non-ASCII byte drops the whole text; the log gives that byte in hex and its index.
    if (foreign != message.text.end()) {
        nimbrel::print(QStringLiteral("Error handling status text: byte 0x%1 at %2 is not ASCII")
                           .arg(uint8_t(*foreign), 2, 16, QLatin1Char('0'))
                           .arg(foreign - message.text.begin()));
        return;
    }
    QString text = QString::fromLatin1(message.text.data(), qsizetype(message.text.size())).trimmed();
    text.remove(QChar(0));
    // A text that is only whitespace or padding is dropped before anything sees it.
    if (text.isEmpty())
        return;
    // The record first, then each helper in turn, and the signal last; every helper sees every
    // text that gets here.
    telemetryData()->updateStatusText(text, message.severity);
    nimbrel::print(QStringLiteral("StatusText: severity=%1, text=%2").arg(message.severity).arg(text));
    m_commands.handleStatusText(message.severity, text);
    m_level.handleStatusText(message.severity, text);
    m_airspeed.handleStatusText(message.severity, text);
    m_accelerometer.handleStatusText(message.severity, text);
    m_compass.handleStatusText(message.severity, text);
    emit statusText(message.severity, text);
}

void MavlinkAdapter::_handleMagCalProgress(const mavlink::MagCalProgress &message)
{
    telemetryData()->updateMagCalProgress(QVariantMap{
        {QStringLiteral("compassId"), int(message.compass_id)},
        {QStringLiteral("calStatus"), int(message.cal_status)},
        {QStringLiteral("attempt"), int(message.attempt)},
        {QStringLiteral("completionPct"), int(message.completion_pct)},
    });
    // The record gets the map before the compass helper handles the message.
    m_compass.handleMagCalProgress(message);
}

void MavlinkAdapter::_handleMagCalReport(const mavlink::MagCalReport &message)
{
    telemetryData()->updateMagCalReport(QVariantMap{
        {QStringLiteral("fitness"), double(message.fitness)},
        {QStringLiteral("ofsX"), double(message.ofs_x)},
        {QStringLiteral("ofsY"), double(message.ofs_y)},
        {QStringLiteral("ofsZ"), double(message.ofs_z)},
        {QStringLiteral("compassId"), int(message.compass_id)},
        {QStringLiteral("calStatus"), int(message.cal_status)},
        {QStringLiteral("autosaved"), int(message.autosaved)},
        {QStringLiteral("orientationConfidence"), double(message.orientation_confidence)},
        {QStringLiteral("newOrientation"), int(message.new_orientation)},
    });
    m_compass.handleMagCalReport(message);
}

void MavlinkAdapter::_handleCommandLong(const mavlink::CommandLong &message)
{
    // Only accelerometer calibration position requests are used; every other command is dropped.
    if (message.command != mavlink::MAV_CMD_ACCELCAL_VEHICLE_POS)
        return;
    // A position that is no number, or none an int holds, cannot be truncated to one; the
    // result markers (16777215, 16777216) pass.
    const double param1 = message.param1;
    // A double out of int range has no defined cast, so it is checked first. The bound is
    // exclusive at INT_MAX + 1, so 3.7 becomes 3.
    if (!std::isfinite(param1) || param1 < double(std::numeric_limits<int>::min())
        || param1 >= double(std::numeric_limits<int>::max()) + 1.0)
        return;
    const int position = int(param1);
    // The accelerometer helper sees every request, repeats included; only the log lines below are
    // deduplicated.
    m_accelerometer.handlePositionRequest(position);
    // ArduPilot repeats a request, and its end marker for as long as the link lasts, every
    // second: each is logged once, until another value comes.
    const bool repeated = telemetryData()->accelCalPosition() == position;
    telemetryData()->setAccelCalPosition(position);
    if (repeated)
        return;
    nimbrel::print(QStringLiteral("收到加速度计校准位置命令: position=%1").arg(position));
    nimbrel::print(QStringLiteral("已更新加速度计校准位置: %1").arg(position));
}

// --- Forwarders --------------------------------------------------------------------------

void MavlinkAdapter::requestParameters(Done done)
{
    m_parameters.requestParameters(std::move(done));
}

void MavlinkAdapter::requestParameter(const QString &name, Done done)
{
    // Only whether an answer came matters: a value gives success, and none gives a "timed_out"
    // error. The value itself is not passed on.
    m_parameters.readParameter(name, [name, done = std::move(done)](std::optional<double> value) {
        if (value)
            finish(done, nimbrel::success());
        else
            finish(done, nimbrel::Error{QStringLiteral("No answer for parameter ") + name, QStringLiteral("timed_out")});
    });
}

bool MavlinkAdapter::updateWaypoints(const QList<Waypoint> &items)
{
    return m_missions.updateWaypoints(items);
}

void MavlinkAdapter::uploadMission(UploadDone done)
{
    m_missions.uploadMission(std::move(done));
}

nimbrel::Result<void> MavlinkAdapter::requestWaypoints()
{
    return m_missions.requestMission();
}

void MavlinkAdapter::goTo(const QGeoCoordinate &target, CommandExchange::Done done)
{
    // The go-to keeps the present relative altitude.
    const double altitude = telemetryData()->relativeAltitude();
    const auto command = MavlinkCommandUtil::repositionCommand(target, altitude);
    // When no command can be built, done gets a failed outcome before returning, and nothing is
    // sent or logged.
    if (!command) {
        if (done)
            done({mavlink::MAV_CMD_DO_REPOSITION, CommandOutcome::failed, QString()});
        return;
    }
    // Logged after the send, with z in its shortest text form.
    m_commands.sendInt(*command, std::move(done));
    nimbrel::print(QStringLiteral("已发送COMMAND_INT: command=%1, x=%2, y=%3, z=%4")
                       .arg(int(mavlink::MAV_CMD_DO_REPOSITION))
                       .arg(command->x)
                       .arg(command->y)
                       .arg(nimbrel::NumberText::shortest(command->z)));
}

void MavlinkAdapter::goLocation(const QGeoCoordinate &target, Done done)
{
    goTo(target, [done = std::move(done)](const CommandResult &result) {
        // Any outcome other than accepted becomes a "not_accepted" error.
        if (result.accepted())
            finish(done, nimbrel::success());
        else
            finish(done, nimbrel::Error{QStringLiteral("go-to not accepted"), QStringLiteral("not_accepted")});
    });
}
