#include "mavlink_adapter.h"

#include "console.h"
#include "flight_mode.h"
#include "telemetry_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace mavlink = nimbrel::mavlink;

namespace {

constexpr uint8_t kAutopilotComponent = 1;
constexpr uint16_t kAccelCalVehiclePos = 42429; // MAV_CMD_ACCELCAL_VEHICLE_POS
constexpr uint8_t kSafetyArmed = 0x80;          // MAV_MODE_FLAG_SAFETY_ARMED

const QString &unknownText()
{
    static const QString text = QStringLiteral("UNKNOWN");
    return text;
}

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

template <std::size_t N>
const QString &textOf(const std::array<QString, N> &texts, std::size_t index)
{
    return texts[std::min(index, N - 1)]; // the last text stands for any other value
}

const QString &fixTypeText(uint8_t fixType)
{
    // GPS_FIX_TYPE 0 to 6.
    static const std::array<QString, 8> texts{
        QStringLiteral("NO_GPS"),    QStringLiteral("NO_FIX"), QStringLiteral("2D_FIX"),
        QStringLiteral("3D_FIX"),    QStringLiteral("DGPS"),   QStringLiteral("RTK_FLOAT"),
        QStringLiteral("RTK_FIXED"), unknownText(),
    };
    return textOf(texts, fixType);
}

const QString &landedStateText(uint8_t landedState)
{
    // MAV_LANDED_STATE 0 to 4.
    static const std::array<QString, 6> texts{
        QStringLiteral("UNDEFINED"),  QStringLiteral("ON_GROUND"), QStringLiteral("IN_AIR"),
        QStringLiteral("TAKING_OFF"), QStringLiteral("LANDING"),   unknownText(),
    };
    return textOf(texts, landedState);
}

// The flight time left on the charge left, at the present current; none when the figures
// do not allow an estimate. The charge left follows from the charge used and the percent
// remaining: used x remaining / (100 - remaining).
std::optional<int> remainingSeconds(int32_t consumedMah, std::optional<int> remainingPercent, double currentAmps)
{
    if (consumedMah < 0 || !remainingPercent || *remainingPercent < 0 || *remainingPercent >= 100)
        return std::nullopt;
    const double leftMah = double(consumedMah) * *remainingPercent / (100 - *remainingPercent);
    const double seconds = std::round(leftMah / 1000 / currentAmps * 3600);
    return int(std::min(seconds, double(std::numeric_limits<int>::max())));
}

} // namespace

MavlinkAdapter::MavlinkAdapter(TelemetryData *telemetryData, QObject *parent) : ProtocolAdapter(telemetryData, parent)
{
    m_paramTimeoutTimer.setSingleShot(true);
    connect(&m_paramTimeoutTimer, &QTimer::timeout, this, &MavlinkAdapter::_onParameterTimeout);
    m_uploadTimer.setSingleShot(true);
    connect(&m_uploadTimer, &QTimer::timeout, this, [this] { _endUpload(false); });
}

MavlinkAdapter::~MavlinkAdapter()
{
    _endUpload(false);
}

nimbrel::Result<void> MavlinkAdapter::init()
{
    if (m_initialized)
        return nimbrel::Error{QStringLiteral("MavlinkAdapter 已初始化")};
    m_initialized = true;
    m_pending.reserve(64);
    return nimbrel::success();
}

void MavlinkAdapter::handleRawData(QByteArrayView chunk)
{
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
    m_pending.clear();
}

void MavlinkAdapter::dispose()
{
    m_paramTimeoutTimer.stop();
    m_rssiSource = RssiSource::none;
    _endUpload(false);
}

void MavlinkAdapter::_handleMavlinkMessage(const mavlink::StoredFrame &frame)
{
    s_targetSystemId = frame.header().sysid;
    if (const Handler *handler = _findHandler(frame.msgid()); handler && handler->handle)
        handler->handle(*this, frame.payload());
}

template <typename Record, void (MavlinkAdapter::*Handle)(const Record &)>
constexpr MavlinkAdapter::Handler MavlinkAdapter::_entry()
{
    return {Record::msgid, [](MavlinkAdapter &adapter, std::span<const uint8_t> payload) {
                (adapter.*Handle)(Record::decode(payload));
            }};
}

template <typename Record>
constexpr MavlinkAdapter::Handler MavlinkAdapter::_ignored()
{
    return {Record::msgid, nullptr};
}

std::span<const MavlinkAdapter::Handler> MavlinkAdapter::_messageHandlers()
{
    static constexpr std::array<Handler, 31> handlers{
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
        _entry<mavlink::Vibration, &MavlinkAdapter::_handleVibration>(),
        // The mission exchange (mavlink_adapter_exchanges.cpp).
        _entry<mavlink::MissionCount, &MavlinkAdapter::_handleMissionCount>(),
        _entry<mavlink::MissionItem, &MavlinkAdapter::_handleMissionItem>(),
        _entry<mavlink::MissionItemInt, &MavlinkAdapter::_handleMissionItemInt>(),
        _entry<mavlink::MissionCurrent, &MavlinkAdapter::_handleMissionCurrent>(),
        _entry<mavlink::MissionRequestInt, &MavlinkAdapter::_handleMissionRequestInt>(),
        _entry<mavlink::MissionRequest, &MavlinkAdapter::_handleMissionRequest>(),
        _entry<mavlink::MissionAck, &MavlinkAdapter::_handleMissionAck>(),
        // The parameter exchange (mavlink_adapter_exchanges.cpp).
        _entry<mavlink::ParamValue, &MavlinkAdapter::_handleParamValue>(),
        _entry<mavlink::ParamRequestRead, &MavlinkAdapter::_handleParamRequestRead>(),
        _ignored<mavlink::GpsStatus>(),
        _ignored<mavlink::ScaledPressure>(),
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
    static const auto byId = [] {
        std::array<Handler, 31> sorted{};
        std::ranges::copy(_messageHandlers(), sorted.begin());
        std::ranges::sort(sorted, {}, &Handler::msgid);
        return sorted;
    }();
    const auto found = std::ranges::lower_bound(byId, msgid, {}, &Handler::msgid);
    return found != byId.end() && found->msgid == msgid ? &*found : nullptr;
}

void MavlinkAdapter::_handleAttitude(const mavlink::Attitude &message)
{
    // The yaw shown is the heading the record already holds (from VFR_HUD or CRSF GPS).
    TelemetryData *record = telemetryData();
    record->updateAttitude(degrees(message.pitch), degrees(message.roll), record->heading());
}

void MavlinkAdapter::_handleGlobalPositionInt(const mavlink::GlobalPositionInt &message)
{
    m_absoluteAltitude = message.alt / 1000.0;
    if (message.lat == 0 || message.lon == 0)
        return; // no fix yet
    const double latitude = message.lat / 1e7;
    const double longitude = message.lon / 1e7;
    if (std::abs(latitude) > 90 || std::abs(longitude) > 180)
        return; // no place on the globe: a broken sender, not a position
    TelemetryData *record = telemetryData();
    // The height first: readers that follow the position (the recorder) see this message's.
    record->updateRelativeAltitude(message.relative_alt / 1000.0);
    record->updatePosition(QGeoCoordinate(latitude, longitude));
}

void MavlinkAdapter::_handleSysStatus(const mavlink::SysStatus &message)
{
    const double voltage = message.voltage_battery / 1000.0;
    const double current = message.current_battery / 100.0;
    m_batteryVoltage = voltage;
    m_batteryCurrent = current;
    m_batteryRemaining = message.battery_remaining;
    _refillSensorHealth(message.onboard_control_sensors_health);

    TelemetryData *record = telemetryData();
    record->updateBattery(message.battery_remaining, voltage, current);
    record->updateSystemStatus(int(std::lround(message.load / 10.0)), voltage);
    record->updateSensorHealth(m_sensorHealth);
}

void MavlinkAdapter::_refillSensorHealth(uint32_t healthBits)
{
    // MAV_SYS_STATUS_SENSOR flags, in the order the map is filled.
    static const std::array<std::pair<QString, uint32_t>, 5> sensors{{
        {QStringLiteral("3D_GYRO"), 0x01},
        {QStringLiteral("3D_ACCEL"), 0x02},
        {QStringLiteral("3D_MAG"), 0x04},
        {QStringLiteral("ABSOLUTE_PRESSURE"), 0x08},
        {QStringLiteral("GPS"), 0x20},
    }};
    // The map is rebuilt only when a flag changed, so the steady state costs no allocation.
    const bool unchanged = m_sensorHealth.size() == qsizetype(sensors.size())
        && std::ranges::all_of(sensors, [&](const auto &sensor) {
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
    if (message.system_status == 0) // MAV_STATE_UNINIT
        return;
    const QString name = FlightMode::getMavlinkModeName(message.custom_mode);
    if (name == unknownText()) {
        nimbrel::print(QStringLiteral("Unknown custom mode: %1").arg(message.custom_mode));
        return;
    }
    if (name != m_flightModeName) {
        nimbrel::print(QStringLiteral("Flight mode changed from %1 to %2 (customMode: %3)")
                           .arg(m_flightModeName.value_or(QStringLiteral("none")), name)
                           .arg(message.custom_mode));
    }
    m_flightModeName = name;

    TelemetryData *record = telemetryData();
    record->updateFlightMode(name);
    record->updateArmed(message.base_mode & kSafetyArmed);
    record->updateLandedState(m_landedState.value_or(unknownText()));
}

void MavlinkAdapter::_handleGpsRawInt(const mavlink::GpsRawInt &message)
{
    // Nothing until GLOBAL_POSITION_INT has given the altitude shown with the fix.
    if (!m_absoluteAltitude)
        return;
    if (message.cog != 0)
        m_courseOverGround = message.cog / 100.0;

    TelemetryData *record = telemetryData();
    record->updateAbsoluteAltitude(*m_absoluteAltitude);
    record->updateGpsStatus(message.satellites_visible);
    record->updateGpsFixType(fixTypeText(message.fix_type));
    record->updateGpsAccuracy(message.eph / 100.0, message.epv / 100.0);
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
    _updateRcChannels(channels);
    if (message.rssi >= 1 && message.rssi <= 254)
        _updateRssi(RssiSource::rcChannelsRaw, message.rssi * 100 / 254);
}

void MavlinkAdapter::_updateRcChannels(std::span<const int, 16> channels)
{
    // A new list only when a channel moved: the record would not notify for an equal one.
    TelemetryData *record = telemetryData();
    if (!std::ranges::equal(channels, record->rcChannels()))
        record->updateRcChannels(QList<int>(channels.begin(), channels.end()));
}

void MavlinkAdapter::_updateRssi(RssiSource source, int percent)
{
    if (m_rssiSource != RssiSource::none && m_rssiSource != source)
        return;
    m_rssiSource = source;
    telemetryData()->updateRssi(percent);
}

void MavlinkAdapter::_handleBatteryStatus(const mavlink::BatteryStatus &message)
{
    TelemetryData *record = telemetryData();
    record->setUsedMah(message.current_consumed);
    if (m_batteryCurrent && *m_batteryCurrent > 0) {
        if (const auto seconds = remainingSeconds(message.current_consumed, m_batteryRemaining, *m_batteryCurrent))
            m_remainingFlightTime = seconds;
    }
    if (message.battery_remaining >= 0) // -1: not known
        m_batteryRemaining = message.battery_remaining;
    record->updateBatteryExtendedInfo(message.current_consumed, m_remainingFlightTime.value_or(0),
                                      message.temperature / 100.0);
}

void MavlinkAdapter::_handleRadioStatus(const mavlink::RadioStatus &message)
{
    const int quality = std::clamp((int(message.remrssi) - int(message.noise)) * 100 / 255, 0, 100);
    if (message.remrssi > 0)
        _updateRssi(RssiSource::radioStatus, quality);
    telemetryData()->updateLinkQuality(quality);
}

void MavlinkAdapter::_handleVfrHud(const mavlink::VfrHud &message)
{
    TelemetryData *record = telemetryData();
    record->updateHeading(message.heading);
    record->updateSpeed(message.groundspeed * 3.6, message.airspeed * 3.6); // m/s to km/h
    record->updateVerticalSpeed(message.climb);
    record->updateThrottle(message.throttle);
}

void MavlinkAdapter::_handleExtendedSysState(const mavlink::ExtendedSysState &message)
{
    m_landedState = landedStateText(message.landed_state);
    telemetryData()->updateLandedState(*m_landedState);
}

void MavlinkAdapter::_handleWindCov(const mavlink::WindCov &message)
{
    const double x = message.wind_x;
    const double y = message.wind_y;
    telemetryData()->updateWind(std::sqrt(x * x + y * y), degrees(std::atan2(y, x)));
}

void MavlinkAdapter::_handleVibration(const mavlink::Vibration &message)
{
    telemetryData()->updateVibration(message.vibration_x, message.vibration_y, message.vibration_z);
}

void MavlinkAdapter::_handleCommandAck(const mavlink::CommandAck &message)
{
    // Nothing waits for an acknowledgement; it is only shown to the developer.
    nimbrel::print(QStringLiteral("command=%1").arg(message.command));
    nimbrel::print(QStringLiteral("progress=%1").arg(message.progress));
    nimbrel::print(QStringLiteral("targetComponent=%1").arg(message.target_component));
    nimbrel::print(QStringLiteral("resultParam2=%1").arg(message.result_param2));
    nimbrel::print(QStringLiteral("result=%1").arg(message.result));
    nimbrel::print(QStringLiteral("targetSystem=%1").arg(message.target_system));
}

void MavlinkAdapter::_handleStatustext(const mavlink::Statustext &message)
{
    // One character per byte, ASCII only; the trim runs before the NUL padding goes.
    const auto foreign = std::ranges::find_if(message.text, [](char c) { return uint8_t(c) >= 0x80; });
    if (foreign != message.text.end()) {
        nimbrel::print(QStringLiteral("Error handling status text: byte 0x%1 at %2 is not ASCII")
                           .arg(uint8_t(*foreign), 2, 16, QLatin1Char('0'))
                           .arg(foreign - message.text.begin()));
        return;
    }
    QString text = QString::fromLatin1(message.text.data(), qsizetype(message.text.size())).trimmed();
    text.remove(QChar(0));
    if (text.isEmpty())
        return;
    telemetryData()->updateStatusText(text, message.severity);
    nimbrel::print(QStringLiteral("StatusText: severity=%1, text=%2").arg(message.severity).arg(text));
}

void MavlinkAdapter::_handleMagCalProgress(const mavlink::MagCalProgress &message)
{
    telemetryData()->updateMagCalProgress(QVariantMap{
        {QStringLiteral("compassId"), int(message.compass_id)},
        {QStringLiteral("calStatus"), int(message.cal_status)},
        {QStringLiteral("attempt"), int(message.attempt)},
        {QStringLiteral("completionPct"), int(message.completion_pct)},
    });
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
}

void MavlinkAdapter::_handleCommandLong(const mavlink::CommandLong &message)
{
    if (message.command != kAccelCalVehiclePos)
        return;
    // A position that is no number cannot be truncated to one.
    if (!std::isfinite(message.param1) || std::fabs(message.param1) > 1e6f)
        return;
    const int position = int(message.param1);
    nimbrel::print(QStringLiteral("收到加速度计校准位置命令: position=%1").arg(position));
    telemetryData()->setAccelCalPosition(position);
    nimbrel::print(QStringLiteral("已更新加速度计校准位置: %1").arg(position));
}
