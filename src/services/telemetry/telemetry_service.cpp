#include "telemetry_service.h"

#include "console.h"
#include "crsf_adapter.h"
#include "flight_mode.h"
#include "flight_statistics.h"
#include "log_util.h"
#include "mavlink_command_util.h"
#include "storage_util.h"
#include "telemetry_data.h"

namespace {

void finish(const TelemetryService::Done &done, nimbrel::Result<void> result)
{
    if (done)
        done(std::move(result));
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

    TelemetryData mavlinkRecord;
    TelemetryData crsfRecord;
    MavlinkAdapter mavlink{&mavlinkRecord};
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
    connect(&m_gcsHeartbeat, &QTimer::timeout, this, &MavlinkCommandUtil::sendHeartbeat);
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
        auto adapter = std::make_unique<MavlinkAdapter>(m_telemetryData);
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

// A detection belongs to one connection: what an earlier, shorter one counted says nothing
// of this one, and its request for the list would go out on this link unasked.
void TelemetryService::startProtocolDetection()
{
    endProtocolDetection();
    _select(nullptr);
    m_detection = std::make_unique<Detection>(m_timings.mavlink);
    m_detectionTimer.start(m_timings.detection);
}

void TelemetryService::endProtocolDetection()
{
    if (!m_detection)
        return;
    m_detectionTimer.stop();
    m_detection->mavlink.dispose();
    m_detection.reset();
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
        auto mavlink = std::make_unique<MavlinkAdapter>(m_telemetryData);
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

void TelemetryService::writeParameter(const QString &name, double value, WriteDone done)
{
    using Status = ParameterWriteResult::Status;
    const auto end = [&](Status status) {
        if (done)
            done(ParameterWriteResult::failed(name, value, status));
    };
    if (!m_protocolAdapter)
        return end(Status::noLink);
    auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get());
    if (!mavlink)
        return end(Status::notSupported);
    mavlink->parameterExchange().writeParameter(name, value, std::move(done));
}

void TelemetryService::writeParameters(const QList<std::pair<QString, double>> &values, BatchDone done)
{
    struct Batch
    {
        qsizetype waiting = 0;
        QList<ParameterWriteResult> unconfirmed;
        BatchDone done;
    };
    auto batch = std::make_shared<Batch>(Batch{.waiting = values.size() + 1, .unconfirmed = {}, .done = std::move(done)});
    const auto endOne = [batch] {
        if (--batch->waiting == 0 && batch->done)
            batch->done(batch->unconfirmed);
    };
    for (const auto &[name, value] : values)
        writeParameter(name, value, [batch, endOne](const ParameterWriteResult &result) {
            if (!result.confirmed())
                batch->unconfirmed << result;
            endOne();
        });
    endOne(); // every write has started
}

void TelemetryService::readParameter(const QString &name, ReadDone done)
{
    auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get());
    if (mavlink)
        return mavlink->parameterExchange().readParameter(name, std::move(done));
    if (done)
        done(std::nullopt);
}

void TelemetryService::sendSetMessageInvertCommand(Done done)
{
    if (_mavlinkAdapter(done)) {
        MavlinkCommandUtil::sendSetMessageInvertCommand();
        finish(done, nimbrel::success());
    }
}

void TelemetryService::requestHomePosition(Done done)
{
    if (_mavlinkAdapter(done)) {
        MavlinkCommandUtil::requestHomePosition();
        finish(done, nimbrel::success());
    }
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

bool TelemetryService::_requireAdapter(const Done &done) const
{
    if (m_protocolAdapter)
        return true;
    const QString message = QStringLiteral("未设置协议适配器");
    LogUtil::e(message);
    finish(done, nimbrel::Error{message, QStringLiteral("no_adapter")});
    return false;
}

void TelemetryService::startAirspeedCalibration(Done done)
{
    if (!_requireAdapter(done))
        return;
    if (MavlinkAdapter *mavlink = _mavlinkAdapter(done))
        mavlink->startAirspeedCalibration(std::move(done));
}

void TelemetryService::startBoardLevelCalibration(Done done)
{
    if (!_requireAdapter(done))
        return;
    if (MavlinkAdapter *mavlink = _mavlinkAdapter(done))
        mavlink->startBoardLevelCalibration(std::move(done));
}

void TelemetryService::setArmed(bool armed)
{
    if (!m_protocolAdapter)
        return;
    if (qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get()))
        MavlinkCommandUtil::setArmed(armed);
    else
        nimbrel::print(QStringLiteral("CRSF 协议不支持设置锁定状态"));
}

void TelemetryService::setFlightMode(const QString &modeName)
{
    if (!m_protocolAdapter)
        return;
    if (!qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get())) {
        nimbrel::print(QStringLiteral("CRSF 协议不支持设置飞行模式"));
        return;
    }
    if (const int number = FlightMode::getModeNumber(modeName); number >= 0)
        MavlinkCommandUtil::setMode(number);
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

void TelemetryService::goLocation(const QGeoCoordinate &target, Done done)
{
    if (!m_protocolAdapter) {
        nimbrel::print(QStringLiteral("未初始化协议适配器"));
        finish(done, nimbrel::success());
        return;
    }
    if (qobject_cast<CrsfAdapter *>(m_protocolAdapter.get())) {
        finish(done, nimbrel::Error{QStringLiteral("CRSF 协议不支持指点飞行"), QStringLiteral("not_implemented")});
        return;
    }
    // Started without waiting: the aircraft's answer is its telemetry.
    m_protocolAdapter->goLocation(target, {});
    finish(done, nimbrel::success());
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
