#include "telemetry_service.h"

#include "console.h"
#include "crsf_adapter.h"
#include "flight_mode.h"
#include "flight_statistics.h"
#include "log_util.h"
#include "mavlink_command_util.h"
#include "mavlink_messages.h"
#include "storage_util.h"
#include "telemetry_data.h"

namespace {

namespace mavlink = nimbrel::mavlink;

constexpr float kAttitudeIntervalUs = 100000; // 10 per second

void finish(const TelemetryService::Done &done, nimbrel::Result<void> result)
{
    if (done)
        done(std::move(result));
}

void finish(const TelemetryService::CommandDone &done, uint16_t command, CommandOutcome outcome)
{
    if (done)
        done({command, outcome, QString()});
}

} // namespace

// The decoders of a detection write records of their own, so that the shared record
// stays still until a protocol is chosen. Records first: the adapters refer to them.
struct TelemetryService::Detection
{
    explicit Detection(const MavlinkAdapter::Timings &timings)
    {
        mavlink.setTimings(timings);
        // Fresh adapters: init fails only when it runs twice.
        static_cast<void>(mavlink.init());
        static_cast<void>(crsf.init());
    }

    // A link of its own without a transport: the decoders of a detection send nothing.
    VehicleLink link;
    TelemetryData mavlinkRecord;
    TelemetryData crsfRecord;
    MavlinkAdapter mavlink{&mavlinkRecord, link};
    CrsfAdapter crsf{&crsfRecord};
    int mavlinkCount = 0; // chunks seen since the MAVLink decoder handled a SYS_STATUS
    int crsfCount = 0;    // chunks seen since the CRSF decoder decoded a battery frame
};

TelemetryService::TelemetryService(QObject *parent)
    : QObject(parent), m_telemetryData(new TelemetryData(this)), m_statistics(new FlightStatistics(m_telemetryData, this))
{
    m_detectionTimer.setSingleShot(true);
    connect(&m_detectionTimer, &QTimer::timeout, this, [this] { _stopDetection(QStringLiteral("mavlink")); });
    m_gcsHeartbeat.setInterval(m_timings.gcsHeartbeat);
    connect(&m_gcsHeartbeat, &QTimer::timeout, this, &TelemetryService::_sendHeartbeat);
    m_silence.setSingleShot(true);
    m_silence.setInterval(m_timings.silence);
    connect(&m_silence, &QTimer::timeout, this, [this] { setLinkStatus(LinkStatus::lost); });
}

void TelemetryService::setTimings(const Timings &timings)
{
    m_timings = timings;
    m_gcsHeartbeat.setInterval(timings.gcsHeartbeat);
    m_silence.setInterval(timings.silence);
}

TelemetryService::~TelemetryService() = default;

ProtocolAdapter *TelemetryService::protocolAdapter()
{
    if (!m_protocolAdapter) {
        auto adapter = std::make_unique<MavlinkAdapter>(m_telemetryData, m_link);
        adapter->setTimings(m_timings.mavlink);
        _select(std::move(adapter));
    }
    return m_protocolAdapter.get();
}

nimbrel::Result<void> TelemetryService::handleRawData(const QByteArray &chunk)
{
    setReceivedByteCount(receivedByteCount() + chunk.size());
    if (m_detection) {
        _handleDetectionData(chunk);
        return nimbrel::success();
    }
    if (!m_protocolAdapter) {
        LogUtil::w(QStringLiteral("未设置协议适配器"));
        return nimbrel::success();
    }
    m_protocolAdapter->handleRawData(chunk);
    // Before the flush: a MAVLink chunk's frames count from the next chunk on.
    setIsPositionValid(_checkPositionValidity());
    m_protocolAdapter->flush();
    setLinkStatus(LinkStatus::live);
    m_silence.start();
    return nimbrel::success();
}

bool TelemetryService::_checkPositionValidity() const
{
    return m_protocolAdapter && m_telemetryData->satelliteCount() > 3;
}

void TelemetryService::startProtocolDetection()
{
    if (m_detection)
        return;
    _select(nullptr);
    m_detection = std::make_unique<Detection>(m_timings.mavlink);
    m_detectionTimer.start(m_timings.detection);
}

void TelemetryService::_handleDetectionData(const QByteArray &chunk)
{
    Detection &detection = *m_detection;
    // The MAVLink decoder's frames are handled after the count, as a selected adapter's
    // are: the chunk that brings the first SYS_STATUS does not count yet.
    detection.mavlink.handleRawData(chunk);
    if (detection.mavlink.hasSysStatus())
        ++detection.mavlinkCount;
    detection.crsf.handleRawData(chunk);
    if (detection.crsf.hasBatteryFrame())
        ++detection.crsfCount;
    detection.mavlink.flush();

    if (detection.mavlinkCount > 4)
        _stopDetection(QStringLiteral("mavlink"));
    else if (detection.crsfCount > 4)
        _stopDetection(QStringLiteral("crsf"));
}

void TelemetryService::_stopDetection(const QString &protocol)
{
    m_detectionTimer.stop();
    m_detection->mavlink.dispose();
    m_detection.reset();
    if (const auto selected = setAdapter(protocol); !selected)
        nimbrel::print(selected.error());
    requestParametersInit([](nimbrel::Result<void> result) {
        if (!result)
            nimbrel::print(result.error());
    });
}

nimbrel::Result<void> TelemetryService::setAdapter(const QString &protocol)
{
    const QString kind = protocol.toLower();
    std::unique_ptr<ProtocolAdapter> adapter;
    if (kind == QLatin1StringView("mavlink")) {
        auto mavlink = std::make_unique<MavlinkAdapter>(m_telemetryData, m_link);
        mavlink->setTimings(m_timings.mavlink);
        adapter = std::move(mavlink);
    } else if (kind == QLatin1StringView("crsf")) {
        adapter = std::make_unique<CrsfAdapter>(m_telemetryData);
    } else {
        return nimbrel::Error{QStringLiteral("不支持的协议: ") + protocol};
    }
    _select(std::move(adapter));
    // Kept for the record only: every connect detects the protocol again.
    const auto stored = StorageUtil::setString(QStringLiteral("telemetryProtocol"), protocol);
    if (!stored || !*stored)
        nimbrel::print(QStringLiteral("保存遥测协议失败: ") + (stored ? QStringLiteral("写入失败") : stored.error()));
    setCurrentProtocol(protocol);
    return nimbrel::success();
}

void TelemetryService::_select(std::unique_ptr<ProtocolAdapter> adapter)
{
    if (auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get()))
        mavlink->dispose();
    m_protocolAdapter = std::move(adapter);
    m_link.forgetAircraft();
    if (m_protocolAdapter)
        static_cast<void>(m_protocolAdapter->init()); // a fresh adapter: init fails only when it runs twice
    if (auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get())) {
        _followMissionDownloads(mavlink->missionExchange());
        m_gcsHeartbeat.start();
    } else {
        m_gcsHeartbeat.stop();
    }
}

// Numbered here, not in the exchange, so that numbers keep rising across adapters.
void TelemetryService::_followMissionDownloads(MissionExchange &exchange)
{
    connect(&exchange, &MissionExchange::downloadStarted, this,
            [this] { emit missionDownloadProgressed(++m_missionDownloads); });
    connect(&exchange, &MissionExchange::downloadProgressed, this,
            [this] { emit missionDownloadProgressed(m_missionDownloads); });
    connect(&exchange, &MissionExchange::downloadCompleted, this,
            [this](const QList<Waypoint> &mission) { emit missionDownloaded(m_missionDownloads, mission); });
    connect(&exchange, &MissionExchange::downloadRefused, this,
            [this](int seq, int frame) { emit missionDownloadRefused(m_missionDownloads, seq, frame); });
}

// No longer live before the record clears, so that no view takes the cleared values for
// readings.
void TelemetryService::clearData()
{
    if (linkStatus() == LinkStatus::live)
        setLinkStatus(LinkStatus::lost);
    m_silence.stop();
    m_gcsHeartbeat.stop();
    setIsPositionValid(false);
    m_telemetryData->clear();
}

MavlinkAdapter *TelemetryService::_mavlinkAdapter(const Done &done) const
{
    if (!m_protocolAdapter) {
        finish(done, nimbrel::success());
        return nullptr;
    }
    if (auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get()))
        return mavlink;
    finish(done, nimbrel::Error{QStringLiteral("所选协议适配器不是 MavlinkAdapter"), QStringLiteral("wrong_adapter")});
    return nullptr;
}

void TelemetryService::requestParametersInit(Done done)
{
    if (MavlinkAdapter *mavlink = _mavlinkAdapter(done))
        mavlink->requestParameters(std::move(done));
}

void TelemetryService::requestParameters(Done done)
{
    requestParametersInit(std::move(done));
}

void TelemetryService::setParameter(const QString &name, double value, Done done)
{
    if (MavlinkAdapter *mavlink = _mavlinkAdapter(done))
        mavlink->setParameter(name, value, std::move(done));
}

// The station's HEARTBEAT goes out over an open link only.
void TelemetryService::_sendHeartbeat()
{
    if (m_link.isUp())
        MavlinkCommandUtil::sendHeartbeat(m_link.outlet());
}

MavlinkAdapter *TelemetryService::_commandAdapter(uint16_t command, const CommandDone &done) const
{
    if (!hasVehicleLink()) {
        finish(done, command, CommandOutcome::noLink);
        return nullptr;
    }
    if (auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get()))
        return mavlink;
    finish(done, command, CommandOutcome::notSupportedByProtocol);
    return nullptr;
}

void TelemetryService::_command(mavlink::MavCmd command, std::array<float, 7> params, CommandDone done)
{
    if (MavlinkAdapter *mavlink = _commandAdapter(command, done))
        mavlink->commandExchange().send(command, params, std::move(done));
}

void TelemetryService::sendSetMessageInvertCommand(CommandDone done)
{
    _command(mavlink::MAV_CMD_SET_MESSAGE_INTERVAL, {float(mavlink::Attitude::msgid), kAttitudeIntervalUs, 0, 0, 0, 0, 0},
             std::move(done));
}

void TelemetryService::requestHomePosition(CommandDone done)
{
    _command(mavlink::MAV_CMD_REQUEST_MESSAGE, {float(mavlink::HomePosition::msgid), 0, 0, 0, 0, 0, 0},
             std::move(done));
}

void TelemetryService::startAccelerometerCalibration(Done done)
{
    if (MavlinkAdapter *mavlink = _mavlinkAdapter(done))
        mavlink->startAccelerometerCalibration(std::move(done));
}

void TelemetryService::sendAccelCalPosition(int position, Done done)
{
    if (MavlinkAdapter *mavlink = _mavlinkAdapter(done))
        mavlink->sendAccelCalPosition(position, std::move(done));
}

void TelemetryService::startAirspeedCalibration(CalibrationDone done)
{
    if (MavlinkAdapter *mavlink = _calibrationAdapter(done))
        mavlink->airspeedCalibration().start(std::move(done));
}

void TelemetryService::finishAirspeedCalibration()
{
    if (auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get()))
        mavlink->airspeedCalibration().finish();
}

void TelemetryService::startBoardLevelCalibration(CalibrationDone done, const LevelCalibration::Timings &timings)
{
    if (MavlinkAdapter *mavlink = _calibrationAdapter(done)) {
        mavlink->levelCalibration().setTimings(timings);
        mavlink->levelCalibration().start(std::move(done));
    }
}

MavlinkAdapter *TelemetryService::_calibrationAdapter(const CalibrationDone &done) const
{
    auto *mavlink = hasVehicleLink() ? qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get()) : nullptr;
    if (!mavlink && done)
        done({CalibrationEnd::noLink, {}});
    return mavlink;
}

void TelemetryService::setArmed(bool armed, CommandDone done)
{
    _command(mavlink::MAV_CMD_COMPONENT_ARM_DISARM, {armed ? 1.f : 0.f, 0, 0, 0, 0, 0, 0}, std::move(done));
}

void TelemetryService::setFlightMode(const QString &modeName, CommandDone done)
{
    const int number = FlightMode::getModeNumber(modeName);
    if (number < 0) {
        nimbrel::print(QStringLiteral("No ArduPlane mode is named ") + modeName);
        finish(done, mavlink::MAV_CMD_DO_SET_MODE, CommandOutcome::failed);
        return;
    }
    _command(mavlink::MAV_CMD_DO_SET_MODE,
             {float(mavlink::MAV_MODE_FLAG_CUSTOM_MODE_ENABLED), float(number), 0, 0, 0, 0, 0}, std::move(done));
}

void TelemetryService::requestWaypoints()
{
    if (!m_protocolAdapter) {
        nimbrel::print(QStringLiteral("未初始化协议适配器，无法请求航点列表"));
        return;
    }
    if (auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get()))
        if (const auto sent = mavlink->requestWaypoints(); !sent)
            nimbrel::print(sent.error());
}

void TelemetryService::goLocation(const QGeoCoordinate &target, CommandDone done)
{
    if (MavlinkAdapter *mavlink = _commandAdapter(mavlink::MAV_CMD_DO_REPOSITION, done))
        mavlink->goTo(target, std::move(done));
}

void TelemetryService::uploadMission(const QList<Waypoint> &items, ProtocolAdapter::UploadDone done)
{
    const auto fail = [&done](const QString &reason) {
        nimbrel::print(reason);
        if (done)
            done(false);
    };
    if (!m_protocolAdapter)
        return fail(QStringLiteral("未初始化协议适配器"));
    if (items.isEmpty())
        return fail(QStringLiteral("航点列表为空"));
    auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get());
    // Refused before the record is touched: it holds the aircraft's mission, which a link
    // that carries none, or a running upload that sends its own items, leaves as it was.
    if (!mavlink)
        return fail(QStringLiteral("当前协议不支持上传航点任务"));
    if (!mavlink->updateWaypoints(items))
        return fail(QStringLiteral("航点任务正在上传，请等待上传结束"));
    m_telemetryData->updateWaypoints(items, int(items.size()));
    nimbrel::print(QStringLiteral("准备上传 %1 个航点").arg(items.size()));
    mavlink->uploadMission(std::move(done));
}
