/*
 * Sends each received chunk to one of two places. While a detection runs, the chunk goes to both a
 * MAVLink and a CRSF decoder, each on a record of its own, until one of them counts five chunks
 * after its first SYS_STATUS or battery frame. Otherwise it goes to the selected adapter, followed
 * by the position check, the flush and the link state. Choosing a protocol replaces the adapter
 * through _select, which disposes a MAVLink predecessor, makes the link forget the aircraft, and
 * starts or stops the station's HEARTBEAT. The silence timer, restarted by each handled chunk,
 * turns a live record into a lost one. The vehicle operations cast the selected adapter to
 * MavlinkAdapter and end their callback at once when there is none or it is of another kind.
 */
#include "telemetry_service.h"

#include "console.h"
#include "crsf_adapter.h"
#include "flight_mode.h"
#include "flight_statistics.h"
#include "log_util.h"
#include "mavlink_adapter.h"
#include "mavlink_command_util.h"
#include "mavlink_messages.h"
#include "storage_util.h"
#include "telemetry_data.h"

namespace {

namespace mavlink = nimbrel::mavlink;

// The interval of MAV_CMD_SET_MESSAGE_INTERVAL is given in microseconds, so 100000 means 100 ms
// between ATTITUDE messages.
constexpr float kAttitudeIntervalUs = 100000; // 10 per second

// Callbacks may be empty everywhere in the service, so each ending decided here goes through one
// of these helpers.
void finish(const TelemetryService::Done &done, nimbrel::Result<void> result)
{
    if (done)
        done(std::move(result));
}

// A command result built here has an empty text: it is an ending decided before anything was sent.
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
    // Only the MAVLink decoder takes timings, the MAVLink ones of the service.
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
    // Each count is compared with 4 in _handleDetectionData, so the fifth counted chunk decides
    // the protocol.
    int mavlinkCount = 0; // chunks seen since the MAVLink decoder handled a SYS_STATUS
    int crsfCount = 0;    // chunks seen since the CRSF decoder decoded a battery frame
};

TelemetryService::TelemetryService(QObject *parent)
    : QObject(parent), m_telemetryData(new TelemetryData(this)), m_statistics(new FlightStatistics(m_telemetryData, this))
{
    // When the detection timer runs out before either count decides, MAVLink is chosen.
    m_detectionTimer.setSingleShot(true);
    connect(&m_detectionTimer, &QTimer::timeout, this, [this] { _stopDetection(QStringLiteral("mavlink")); });
    m_gcsHeartbeat.setInterval(m_timings.gcsHeartbeat);
    connect(&m_gcsHeartbeat, &QTimer::timeout, this, &TelemetryService::_sendHeartbeat);
    m_silence.setSingleShot(true);
    m_silence.setInterval(m_timings.silence);
    // Single-shot, so it fires once after the last chunk that restarted it: the status turns lost
    // if it was live, and the state turns silent.
    connect(&m_silence, &QTimer::timeout, this, [this] {
        _loseLink();
        setLinkState(LinkState::silent);
    });
}

// The detection time is read when a detection starts, and the MAVLink timings when an adapter is
// made, so only the two timers that already run need their intervals here.
void TelemetryService::setTimings(const Timings &timings)
{
    m_timings = timings;
    m_gcsHeartbeat.setInterval(timings.gcsHeartbeat);
    m_silence.setInterval(timings.silence);
}

// Defaulted here, where Detection is a complete type, so that the unique_ptr can destroy it.
TelemetryService::~TelemetryService() = default;

ProtocolAdapter *TelemetryService::protocolAdapter()
{
    // Makes the adapter lazily on the shared record and link, so the result is never null.
    // Selecting it also starts the HEARTBEAT.
    if (!m_protocolAdapter) {
        auto adapter = std::make_unique<MavlinkAdapter>(m_telemetryData, m_link);
        adapter->setTimings(m_timings.mavlink);
        _select(std::move(adapter));
    }
    return m_protocolAdapter.get();
}

nimbrel::Result<void> TelemetryService::handleRawData(const QByteArray &chunk)
{
    // Every chunk counts toward the byte total, even during detection or with no adapter.
    setReceivedByteCount(receivedByteCount() + chunk.size());
    // During detection the shared record and the link state stay as they are.
    if (m_detection) {
        _handleDetectionData(chunk);
        return nimbrel::success();
    }
    // With no adapter the chunk is logged and dropped, yet still reported as success.
    if (!m_protocolAdapter) {
        LogUtil::w(QStringLiteral("未设置协议适配器"));
        return nimbrel::success();
    }
    m_protocolAdapter->handleRawData(chunk);
    // Before the flush: a MAVLink chunk's frames count from the next chunk on.
    setIsPositionValid(_checkPositionValidity());
    m_protocolAdapter->flush();
    // The status must be live before the silence timer can fire, because _loseLink only records
    // the drop of a live link.
    setLinkStatus(LinkStatus::live);
    setLinkState(LinkState::hearing);
    // With the 5000 ms default, a gap of more than five seconds after this chunk fires the silence
    // timer.
    m_silence.start();
    return nimbrel::success();
}

bool TelemetryService::_checkPositionValidity() const
{
    // Four or more satellites count as valid, and 3 does not.
    return m_protocolAdapter && m_telemetryData->satelliteCount() > 3;
}

// A detection belongs to one connection: what an earlier, shorter one counted says nothing
// of this one, and its request for the list would go out on this link unasked.
void TelemetryService::startProtocolDetection()
{
    // A transport is there now, even though nothing has been heard yet.
    if (linkState() == LinkState::disconnected)
        setLinkState(LinkState::silent);
    endProtocolDetection();
    // Dropping the adapter disposes a MAVLink one and stops the HEARTBEAT until a protocol is
    // chosen.
    _select(nullptr);
    m_detection = std::make_unique<Detection>(m_timings.mavlink);
    m_detectionTimer.start(m_timings.detection);
}

void TelemetryService::endProtocolDetection()
{
    if (!m_detection)
        return;
    m_detectionTimer.stop();
    // Disposed before destruction, as _select does with a selected MAVLink adapter.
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

    // MAVLink is checked first, so when both counts pass 4 on the same chunk (5 and 5, say)
    // MAVLink is selected.
    if (detection.mavlinkCount > 4)
        _stopDetection(QStringLiteral("mavlink"));
    else if (detection.crsfCount > 4)
        _stopDetection(QStringLiteral("crsf"));
}

// Called from the detection timer or from a decided count, always with a detection present.
void TelemetryService::_stopDetection(const QString &protocol)
{
    m_detectionTimer.stop();
    m_detection->mavlink.dispose();
    m_detection.reset();
    // Only an unknown name fails, and both names passed here are known.
    if (const auto selected = setAdapter(protocol); !selected)
        nimbrel::print(selected.error());
    // Over CRSF this request ends at once with wrong_adapter, and the error is printed. Over
    // MAVLink it asks for the whole list.
    requestParametersInit([](nimbrel::Result<void> result) {
        if (!result)
            nimbrel::print(result.error());
    });
}

nimbrel::Result<void> TelemetryService::setAdapter(const QString &protocol)
{
    // The name is matched without regard to case, but it is stored and published as given:
    // "MAVLink" selects MAVLink and becomes currentProtocol "MAVLink".
    const QString kind = protocol.toLower();
    std::unique_ptr<ProtocolAdapter> adapter;
    if (kind == QLatin1StringView("mavlink")) {
        auto mavlink = std::make_unique<MavlinkAdapter>(m_telemetryData, m_link);
        mavlink->setTimings(m_timings.mavlink);
        adapter = std::move(mavlink);
    } else if (kind == QLatin1StringView("crsf")) {
        adapter = std::make_unique<CrsfAdapter>(m_telemetryData);
    } else {
        // An unknown name changes nothing, and the current adapter stays.
        return nimbrel::Error{QStringLiteral("不支持的协议: ") + protocol};
    }
    _select(std::move(adapter));
    // Kept for the record only: every connect detects the protocol again.
    const auto stored = StorageUtil::setString(QStringLiteral("telemetryProtocol"), protocol);
    // A failure is either an error result or a stored false. Each is printed, and the selection
    // stands anyway.
    if (!stored || !*stored)
        nimbrel::print(QStringLiteral("保存遥测协议失败: ") + (stored ? QStringLiteral("写入失败") : stored.error()));
    setCurrentProtocol(protocol);
    return nimbrel::success();
}

void TelemetryService::_select(std::unique_ptr<ProtocolAdapter> adapter)
{
    // The outgoing MAVLink adapter is disposed while the unique_ptr still holds it, before the
    // move replaces it.
    if (auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get()))
        mavlink->dispose();
    m_protocolAdapter = std::move(adapter);
    // The link forgets the aircraft at every change of adapter, including a change to none.
    m_link.forgetAircraft();
    if (m_protocolAdapter)
        static_cast<void>(m_protocolAdapter->init()); // a fresh adapter: init fails only when it runs twice
    if (auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get())) {
        // Each new MAVLink adapter's mission exchange is connected to the service's signals.
        _followMissionDownloads(mavlink->missionExchange());
        // _sendHeartbeat still checks on each tick that the link is up.
        m_gcsHeartbeat.start();
    } else {
        m_gcsHeartbeat.stop();
    }
}

// Numbered here, not in the exchange, so that numbers keep rising across adapters.
void TelemetryService::_followMissionDownloads(MissionExchange &exchange)
{
    // downloadStarted opens a new number, and progress, completion and failure carry the current
    // one. After requestWaypoints raised the count to 3, a downloadStarted makes it 4, so this
    // download is numbered above the count at the request.
    connect(&exchange, &MissionExchange::downloadStarted, this,
            [this](int count) { emit missionDownloadProgressed(++m_missionDownloads, 0, count); });
    connect(&exchange, &MissionExchange::downloadProgressed, this,
            [this](int received, int count) { emit missionDownloadProgressed(m_missionDownloads, received, count); });
    connect(&exchange, &MissionExchange::downloadCompleted, this,
            [this](const QList<Waypoint> &mission) { emit missionDownloaded(m_missionDownloads, mission); });
    connect(&exchange, &MissionExchange::downloadFailed, this,
            [this](const MissionDownloadFailure &failure) { emit missionDownloadFailed(m_missionDownloads, failure); });
    // Upload progress passes through without a number.
    connect(&exchange, &MissionExchange::uploadProgressed, this, &TelemetryService::missionUploadProgressed);
}

void TelemetryService::endLink()
{
    // The status goes first (live becomes lost and the lost clock starts), then the link state and
    // the timers stop.
    _loseLink();
    _stopLink();
}

// No longer anyone's before the record clears, so that no view takes the cleared values
// for readings.
void TelemetryService::clearData()
{
    // Since _loseLink acts only on live, a later silence cannot start the lost clock for a cleared
    // record.
    setLinkStatus(LinkStatus::none);
    _stopLink();
    m_telemetryData->clear();
}

int TelemetryService::secondsSinceLinkLost() const
{
    // Counts whole seconds, truncated: 2999 ms gives 2. m_lostFor is started by _loseLink just
    // before lost is set.
    return linkStatus() == LinkStatus::lost && m_lostFor.isValid() ? int(m_lostFor.elapsed() / 1000) : 0;
}

void TelemetryService::_loseLink()
{
    // Only a live link can be lost. A second call, or a link that never brought data, leaves the
    // clock and the status as they are.
    if (linkStatus() != LinkStatus::live)
        return;
    m_lostFor.start();
    setLinkStatus(LinkStatus::lost);
}

void TelemetryService::_stopLink()
{
    // The status stays as it is, so after endLink the record remains lost.
    setLinkState(LinkState::disconnected);
    m_silence.stop();
    m_gcsHeartbeat.stop();
    setIsPositionValid(false);
}

MavlinkAdapter *TelemetryService::_mavlinkAdapter(const Done &done) const
{
    // With no adapter, `done` ends in success and nothing is sent. With a non-MAVLink adapter it
    // ends with wrong_adapter. Either way, null tells the caller that `done` has already run.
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

// Each early ending here reports the name and value given. The exchange takes `done` only when a
// MAVLink adapter is there.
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
    // waiting starts one above the number of writes, so the batch cannot end while the loop is
    // still starting writes, even if each write ends synchronously. Three writes start it at 4,
    // and the last decrement comes only after all three have ended and the closing endOne has run.
    // An empty list starts it at 1 and ends at once with no results.
    auto batch = std::make_shared<Batch>(Batch{.waiting = values.size() + 1, .unconfirmed = {}, .done = std::move(done)});
    // The shared Batch lives as long as any callback or any copy of endOne holds it.
    const auto endOne = [batch] {
        if (--batch->waiting == 0 && batch->done)
            batch->done(batch->unconfirmed);
    };
    for (const auto &[name, value] : values)
        writeParameter(name, value, [batch, endOne](const ParameterWriteResult &result) {
            // Only unconfirmed results are kept, in the order they ended.
            if (!result.confirmed())
                batch->unconfirmed << result;
            endOne();
        });
    endOne(); // every write has started
}

void TelemetryService::readParameter(const QString &name, ReadDone done)
{
    // With CRSF or with no adapter, the read ends at once with no value. It never makes an
    // adapter.
    auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get());
    if (mavlink)
        return mavlink->parameterExchange().readParameter(name, std::move(done));
    if (done)
        done(std::nullopt);
}

// The station's HEARTBEAT goes out over an open link only.
void TelemetryService::_sendHeartbeat()
{
    // The check runs on each tick, because the timer keeps running while the transport is down.
    if (m_link.isUp())
        MavlinkCommandUtil::sendHeartbeat(m_link.outlet());
}

MavlinkAdapter *TelemetryService::_commandAdapter(uint16_t command, const CommandDone &done) const
{
    // Needs both a transport and an adapter. Any adapter that is not MAVLink ends as
    // notSupportedByProtocol.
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
    // The command number is carried into every early ending, so the result names the command.
    if (MavlinkAdapter *mavlink = _commandAdapter(command, done))
        mavlink->commandExchange().send(command, params, std::move(done));
}

void TelemetryService::setAttitudeInterval(CommandDone done)
{
    // Param 1 is the message id and param 2 the interval. The remaining params are zero.
    _command(mavlink::MAV_CMD_SET_MESSAGE_INTERVAL, {float(mavlink::Attitude::msgid), kAttitudeIntervalUs, 0, 0, 0, 0, 0},
             std::move(done));
}

void TelemetryService::requestHomePosition(CommandDone done)
{
    // Param 1 is the id of the message asked for. The remaining params are zero.
    _command(mavlink::MAV_CMD_REQUEST_MESSAGE, {float(mavlink::HomePosition::msgid), 0, 0, 0, 0, 0, 0},
             std::move(done));
}

void TelemetryService::startAccelerometerCalibration(AccelerometerCalibration::PositionAsked asked, CalibrationDone done)
{
    if (MavlinkAdapter *mavlink = _calibrationAdapter(done)) {
        // The record's request is that of the new run, so that a repeat of the last run's shows.
        m_telemetryData->setAccelCalPosition(0);
        mavlink->accelerometerCalibration().start(std::move(asked), std::move(done));
    }
}

void TelemetryService::confirmAccelerometerPosition()
{
    // Without a MAVLink adapter these controls do nothing, and there is no callback to end.
    if (auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get()))
        mavlink->accelerometerCalibration().confirmPosition();
}

void TelemetryService::cancelAccelerometerCalibration()
{
    if (auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get()))
        mavlink->accelerometerCalibration().cancel();
}

void TelemetryService::startCompassCalibration(CompassCalibration::Progressed progressed, CalibrationDone done,
                                               const CompassCalibration::Timings &timings)
{
    if (MavlinkAdapter *mavlink = _calibrationAdapter(done)) {
        // The timings are set on the run before it starts. By default they are a default-built
        // CompassCalibration::Timings.
        mavlink->compassCalibration().setTimings(timings);
        mavlink->compassCalibration().start(std::move(progressed), std::move(done));
    }
}

void TelemetryService::acceptCompassCalibration()
{
    if (auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get()))
        mavlink->compassCalibration().accept();
}

void TelemetryService::cancelCompassCalibration()
{
    if (auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get()))
        mavlink->compassCalibration().cancel();
}

void TelemetryService::releaseCompassCalibration()
{
    if (auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get()))
        mavlink->compassCalibration().release();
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
    // Without a transport the cast is skipped, so a missing link and a non-MAVLink adapter both
    // end as noLink with empty detail.
    auto *mavlink = hasVehicleLink() ? qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get()) : nullptr;
    if (!mavlink && done)
        done({CalibrationEnd::noLink, {}});
    return mavlink;
}

void TelemetryService::setArmed(bool armed, CommandDone done)
{
    // In param 1, 1 arms and 0 disarms. Param 2 stays 0.
    _command(mavlink::MAV_CMD_COMPONENT_ARM_DISARM, {armed ? 1.f : 0.f, 0, 0, 0, 0, 0, 0}, std::move(done));
}

void TelemetryService::setFlightMode(const QString &modeName, CommandDone done)
{
    const int number = FlightMode::getModeNumber(modeName);
    // A negative number means the table lacks the name. The failure names MAV_CMD_DO_SET_MODE
    // although nothing was sent.
    if (number < 0) {
        nimbrel::print(QStringLiteral("No ArduPlane mode is named ") + modeName);
        finish(done, mavlink::MAV_CMD_DO_SET_MODE, CommandOutcome::failed);
        return;
    }
    // Param 1 sets the custom-mode flag, so param 2 is read as the mode number.
    _command(mavlink::MAV_CMD_DO_SET_MODE,
             {float(mavlink::MAV_MODE_FLAG_CUSTOM_MODE_ENABLED), float(number), 0, 0, 0, 0, 0}, std::move(done));
}

bool TelemetryService::requestWaypoints()
{
    auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get());
    if (!mavlink) {
        nimbrel::print(QStringLiteral("No MAVLink link: the mission cannot be requested"));
        return false;
    }
    // Counted before sending, so the download that follows gets a higher number. The count rises
    // even when the send fails.
    ++m_missionDownloads;
    if (const auto sent = mavlink->requestWaypoints(); !sent) {
        nimbrel::print(sent.error());
        return false;
    }
    return true;
}

void TelemetryService::goLocation(const QGeoCoordinate &target, CommandDone done)
{
    // Checked as MAV_CMD_DO_REPOSITION, so every early ending names that command.
    if (MavlinkAdapter *mavlink = _commandAdapter(mavlink::MAV_CMD_DO_REPOSITION, done))
        mavlink->goTo(target, std::move(done));
}

void TelemetryService::uploadMission(const QList<Waypoint> &items, ProtocolAdapter::UploadDone done)
{
    using Outcome = MissionUploadResult::Outcome;
    // Each refusal is printed and ends `done` with the item count. Nothing is sent.
    const auto refuse = [&done, &items](Outcome outcome, const QString &reason) {
        nimbrel::print(reason);
        if (done)
            done({.outcome = outcome, .itemCount = int(items.size())});
    };
    // The checks run in order: an empty list, then the protocol, then a running upload.
    if (items.isEmpty())
        return refuse(Outcome::empty, QStringLiteral("No mission items to upload"));
    auto *mavlink = qobject_cast<MavlinkAdapter *>(m_protocolAdapter.get());
    if (!mavlink)
        return refuse(Outcome::noLink, QStringLiteral("No MAVLink link: the mission cannot be uploaded"));
    // updateWaypoints refuses while an upload runs, and that upload is left as it is.
    if (!mavlink->updateWaypoints(items))
        return refuse(Outcome::busy, QStringLiteral("A mission upload runs already"));
    nimbrel::print(QStringLiteral("Uploading %1 mission items").arg(items.size()));
    mavlink->uploadMission(std::move(done));
}
