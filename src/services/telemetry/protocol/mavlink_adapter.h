#pragma once

#include "mavlink_messages.h"
#include "mavlink_parser.h"
#include "protocol_adapter.h"
#include "waypoint.h"

#include <QHash>
#include <QList>
#include <QTimer>
#include <QVariantMap>
#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <vector>

// The adapter of MAVLink links (versions 1 and 2, the ardupilotmega set). handleRawData
// parses the chunk and queues the frames of the autopilot (component 1); flush() then
// hands each to its handler, in arrival order, which writes the record. The sender of
// every handled frame becomes the target system of the station's commands.
class MavlinkAdapter : public ProtocolAdapter
{
    Q_OBJECT

public:
    // The waits of the parameter and mission exchanges; production values by default.
    struct Timings
    {
        std::chrono::milliseconds parameterWatchdog{60000};   // a whole parameter download
        std::chrono::milliseconds parameterReadPause{100};    // after a single parameter request
        std::chrono::milliseconds parameterWritePause{500};   // between a write and its re-read
        std::chrono::milliseconds parameterReadAnswer{500};   // before answering the autopilot's read
        std::chrono::milliseconds missionUpload{5000};        // a whole mission upload
    };

    explicit MavlinkAdapter(TelemetryData *telemetryData, QObject *parent = nullptr);
    // A running upload ends as refused: no answer can reach this adapter any more.
    ~MavlinkAdapter() override;

    void setTimings(const Timings &timings) { m_timings = timings; }
    const Timings &timings() const { return m_timings; }

    // The system that outgoing frames address: 1 until a frame from component 1 names
    // another; shared by every adapter and never reset.
    static int targetSystemId() { return s_targetSystemId; }

    // Once; a chunk handed over before it is dropped.
    nimbrel::Result<void> init() override;
    void handleRawData(QByteArrayView chunk) override;
    void flush() override;
    // Ends the adapter's claims before the service drops it: the parameter watchdog, the
    // RSSI source and a running upload (false).
    void dispose();

    // A SYS_STATUS has been handled (protocol detection counts from then on).
    bool hasSysStatus() const { return m_batteryVoltage.has_value(); }

    // Parameter exchange. The values land in the record's parameter list; a download is
    // complete when the list holds all but 50 of the names the aircraft announces, or
    // when the watchdog ends it with at least one name held.
    void requestParameters(Done done);
    // PARAM_REQUEST_READ, then a pause before `done` so that a series of reads is paced.
    void requestParameter(const QString &name, Done done) override;
    // PARAM_SET with the type the aircraft announced (REAL32 when unknown), a pause, then
    // PARAM_REQUEST_READ: the aircraft's answer puts the value it holds into the record.
    void setParameter(const QString &name, double value, Done done) override;

    // Mission exchange. The mission to upload next, unless an upload runs (then false and
    // nothing changes).
    bool updateWaypoints(const QList<Waypoint> &items);
    bool isUploadingMission() const { return m_isUploadingMission; }
    // True once the aircraft accepts the mission; false when it refuses it, asks for an
    // item beyond it, or has not acknowledged it when the upload's time is up.
    void uploadMission(UploadDone done) override;

    // Commands: MavlinkCommandUtil and CalibrationCommandUtil.
    void goLocation(const QGeoCoordinate &target, Done done) override;
    void startMagCalibration(Done done) override;
    void acceptMagCalibration(Done done) override;
    void cancelMagCalibration(Done done) override;
    void startAccelerometerCalibration(Done done);
    void startBoardLevelCalibration(Done done);
    void sendAccelCalPosition(int position, Done done);
    void startAirspeedCalibration(Done done);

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
    void _handleVibration(const nimbrel::mavlink::Vibration &message);
    void _handleMissionCount(const nimbrel::mavlink::MissionCount &message);
    void _handleMissionItem(const nimbrel::mavlink::MissionItem &message);
    void _handleMissionItemInt(const nimbrel::mavlink::MissionItemInt &message);
    void _handleMissionCurrent(const nimbrel::mavlink::MissionCurrent &message);
    void _handleMissionRequestInt(const nimbrel::mavlink::MissionRequestInt &message);
    void _handleMissionRequest(const nimbrel::mavlink::MissionRequest &message);
    void _answerItemRequest(int seq, bool intForm);
    void _handleMissionAck(const nimbrel::mavlink::MissionAck &message);
    void _handleParamValue(const nimbrel::mavlink::ParamValue &message);
    void _handleParamRequestRead(const nimbrel::mavlink::ParamRequestRead &message);
    void _handleCommandAck(const nimbrel::mavlink::CommandAck &message);
    void _handleStatustext(const nimbrel::mavlink::Statustext &message);
    void _handleMagCalProgress(const nimbrel::mavlink::MagCalProgress &message);
    void _handleMagCalReport(const nimbrel::mavlink::MagCalReport &message);
    void _handleCommandLong(const nimbrel::mavlink::CommandLong &message);

    void _updateRcChannels(std::span<const int, 16> channels);
    void _updateRssi(RssiSource source, int percent);
    void _refillSensorHealth(uint32_t healthBits);

    void _onParameterTimeout();
    static QString _getParameterDescription(const QString &name);
    void _addDownloadedItem(const Waypoint &item, uint8_t missionType);
    void _endUpload(bool accepted);

    static inline int s_targetSystemId = 1;

    Timings m_timings;
    bool m_initialized = false;
    nimbrel::mavlink::Parser m_parser;
    // The frames of the chunks since the last flush; keeps its capacity.
    std::vector<nimbrel::mavlink::StoredFrame> m_pending;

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

    QHash<QString, int> m_paramTypes;  // MAV_PARAM_TYPE by name, since the last download started
    bool m_isLoadingParameters = false;
    QTimer m_paramTimeoutTimer;        // the download's watchdog

    QList<Waypoint> m_uploadItems;     // the items of the next or running upload
    QList<Waypoint> m_missionItems;    // the mission last given to upload or completely downloaded
    // The running download: its items by seq, each held once, handed over only when every
    // seq below the count has come; the lowest seq still missing is the one asked for.
    std::map<int, Waypoint> m_downloadItems;
    int m_downloadCount = 0;
    int m_nextMissingSeq = 0;
    bool m_isDownloadingMission = false;
    bool m_isUploadingMission = false;
    int m_currentMissionSeq = -1;      // of the last MISSION_CURRENT
    UploadDone m_uploadDone;           // the running upload's result, settled once
    QTimer m_uploadTimer;              // the whole upload's time
};
