#pragma once

#include "accelerometer_calibration.h"
#include "airspeed_calibration.h"
#include "command_exchange.h"
#include "compass_calibration.h"
#include "exchange_timings.h"
#include "level_calibration.h"
#include "mavlink_parser.h"
#include "mission_exchange.h"
#include "parameter_exchange.h"
#include "protocol_adapter.h"
#include "waypoint.h"

#include <QList>
#include <QVariantMap>
#include <optional>
#include <span>
#include <vector>

namespace nimbrel::mavlink {
struct Attitude;
struct BatteryStatus;
struct CommandAck;
struct CommandLong;
struct ExtendedSysState;
struct GlobalPositionInt;
struct GpsRawInt;
struct Heartbeat;
struct HomePosition;
struct MagCalProgress;
struct MagCalReport;
struct RadioStatus;
struct RcChannels;
struct RcChannelsRaw;
struct ScaledPressure;
struct Statustext;
struct SysStatus;
struct Vibration;
struct VfrHud;
struct Wind;
struct WindCov;
} // namespace nimbrel::mavlink

// The adapter of MAVLink links (versions 1 and 2, the ardupilotmega set). handleRawData
// parses the chunk and queues the frames of the autopilot (component 1); flush() then
// hands each to its handler, in arrival order: the telemetry handlers here write the
// record, the parameter, mission and command messages go to their exchanges. The sender
// of every handled frame becomes the aircraft of the link the adapter is given, which the
// station's frames address.
class MavlinkAdapter : public ProtocolAdapter
{
    Q_OBJECT

public:
    // The waits of the exchanges; production values by default.
    using Timings = ExchangeTimings;

    MavlinkAdapter(TelemetryData *telemetryData, VehicleLink &link, QObject *parent = nullptr);

    void setTimings(const Timings &timings);
    Timings timings() const { return {m_parameters.timings(), m_missions.timings(), m_commands.timings()}; }

    VehicleLink &link() { return m_link; }

    // Once; a chunk handed over before it is dropped.
    nimbrel::Result<void> init() override;
    void handleRawData(QByteArrayView chunk) override;
    void flush() override;
    // Ends the adapter's claims before the service drops it: the parameter watchdog, the
    // RSSI source, a running upload and a download (stopped), and the commands and the
    // accelerometer and compass runs under way (no link).
    void dispose();

    // A SYS_STATUS has been handled (protocol detection counts from then on).
    bool hasSysStatus() const { return m_batteryVoltage.has_value(); }

    // The exchanges, for the pages that work on parameters and missions.
    ParameterExchange &parameterExchange() { return m_parameters; }
    MissionExchange &missionExchange() { return m_missions; }
    CommandExchange &commandExchange() { return m_commands; }
    LevelCalibration &levelCalibration() { return m_level; }
    AirspeedCalibration &airspeedCalibration() { return m_airspeed; }
    AccelerometerCalibration &accelerometerCalibration() { return m_accelerometer; }
    CompassCalibration &compassCalibration() { return m_compass; }

    // Parameters: ParameterExchange.
    void requestParameters(Done done);
    // Ends on the aircraft's answer; an error when it gave none.
    void requestParameter(const QString &name, Done done) override;

    // Missions: MissionExchange.
    bool updateWaypoints(const QList<Waypoint> &items);
    bool isUploadingMission() const { return m_missions.isUploading(); }
    void uploadMission(UploadDone done) override;
    nimbrel::Result<void> requestWaypoints();

    // Commands: CommandExchange.
    // To `target` at the height the aircraft flies now (COMMAND_INT DO_REPOSITION).
    void goTo(const QGeoCoordinate &target, CommandExchange::Done done);
    void goLocation(const QGeoCoordinate &target, Done done) override;

signals:
    // Every STATUSTEXT handled, repeats too, for the exchanges that read the aircraft's words.
    void statusText(int severity, const QString &text);

private:
    // Which message feeds the record's rssi; the first with a usable value keeps it.
    enum class RssiSource { none, rcChannels, rcChannelsRaw, radioStatus };

    struct Handler
    {
        uint32_t msgid = 0;
        // Decodes the payload and handles it; null for a message that is taken and ignored.
        void (*handle)(MavlinkAdapter &adapter, std::span<const uint8_t> payload) = nullptr;
    };
    template <typename Record, void (MavlinkAdapter::*Handle)(const Record &)>
    static constexpr Handler _entry();
    template <typename Record, auto Exchange, auto Handle>
    static constexpr Handler _exchangeEntry();
    template <typename Record>
    static constexpr Handler _ignored();
    static std::span<const Handler> _messageHandlers();
    static const Handler *_findHandler(uint32_t msgid);

    void _handleMavlinkMessage(const nimbrel::mavlink::StoredFrame &frame);

    void _handleAttitude(const nimbrel::mavlink::Attitude &message);
    void _handleGlobalPositionInt(const nimbrel::mavlink::GlobalPositionInt &message);
    void _handleSysStatus(const nimbrel::mavlink::SysStatus &message);
    void _handleHeartbeat(const nimbrel::mavlink::Heartbeat &message);
    void _handleGpsRawInt(const nimbrel::mavlink::GpsRawInt &message);
    void _handleRcChannels(const nimbrel::mavlink::RcChannels &message);
    void _handleRcChannelsRaw(const nimbrel::mavlink::RcChannelsRaw &message);
    void _handleBatteryStatus(const nimbrel::mavlink::BatteryStatus &message);
    void _handleRadioStatus(const nimbrel::mavlink::RadioStatus &message);
    void _handleVfrHud(const nimbrel::mavlink::VfrHud &message);
    void _handleExtendedSysState(const nimbrel::mavlink::ExtendedSysState &message);
    void _handleWindCov(const nimbrel::mavlink::WindCov &message);
    void _handleWind(const nimbrel::mavlink::Wind &message);
    void _handleScaledPressure(const nimbrel::mavlink::ScaledPressure &message);
    void _handleHomePosition(const nimbrel::mavlink::HomePosition &message);
    void _handleVibration(const nimbrel::mavlink::Vibration &message);
    void _handleCommandAck(const nimbrel::mavlink::CommandAck &message);
    void _handleStatustext(const nimbrel::mavlink::Statustext &message);
    void _handleMagCalProgress(const nimbrel::mavlink::MagCalProgress &message);
    void _handleMagCalReport(const nimbrel::mavlink::MagCalReport &message);
    void _handleCommandLong(const nimbrel::mavlink::CommandLong &message);

    void _updateRcChannels(std::span<const int, 16> channels);
    void _updateRssi(RssiSource source, int percent);
    void _refillSensorHealth(uint32_t healthBits);

    VehicleLink &m_link;
    bool m_initialized = false;
    nimbrel::mavlink::Parser m_parser;
    // The frames of the chunks since the last flush; keeps its capacity.
    std::vector<nimbrel::mavlink::StoredFrame> m_pending;
    ParameterExchange m_parameters;
    MissionExchange m_missions;
    CommandExchange m_commands;
    LevelCalibration m_level{m_commands};
    AirspeedCalibration m_airspeed{m_commands};
    AccelerometerCalibration m_accelerometer{m_commands};
    CompassCalibration m_compass{m_commands};

    RssiSource m_rssiSource = RssiSource::none;
    std::optional<double> m_batteryVoltage;      // V, of the last SYS_STATUS
    std::optional<double> m_batteryCurrent;      // A, of the last SYS_STATUS
    std::optional<int> m_batteryRemaining;       // percent, SYS_STATUS or BATTERY_STATUS
    std::optional<double> m_absoluteAltitude;    // m above sea level, of the last GLOBAL_POSITION_INT
    std::optional<QString> m_flightModeName;     // of the last accepted HEARTBEAT
    std::optional<QString> m_landedState;        // of the last EXTENDED_SYS_STATE
    std::optional<double> m_courseOverGround;    // degrees, the last nonzero cog of GPS_RAW_INT
    std::optional<int> m_remainingFlightTime;    // s, the last estimate from BATTERY_STATUS
    QVariantMap m_sensorHealth;                  // the map the record shares
};
