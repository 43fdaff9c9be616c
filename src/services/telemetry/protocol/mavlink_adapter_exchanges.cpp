// The parameter exchange, the mission exchange and the commands of the MAVLink adapter.
#include "mavlink_adapter.h"

#include "calibration_command_util.h"
#include "console.h"
#include "mavlink_command_util.h"
#include "parameter_metadata.h"
#include "telemetry_data.h"

#include <algorithm>
#include <cmath>

namespace mavlink = nimbrel::mavlink;
using nimbrel::Error;
using nimbrel::Result;

namespace {

constexpr int kParamTypeReal32 = 9; // MAV_PARAM_TYPE_REAL32, for a name the aircraft never announced
constexpr int kMissingNamesAllowed = 50; // a list this short of the announced count is complete
constexpr uint8_t kMissionAccepted = 0;  // MAV_MISSION_ACCEPTED

// A parameter id as it comes in PARAM_VALUE and PARAM_REQUEST_READ: one character per
// byte, trimmed, then cleared of the NUL padding. ASCII only.
Result<QString> parameterName(const std::array<char, 16> &id)
{
    const auto foreign = std::ranges::find_if(id, [](char c) { return uint8_t(c) >= 0x80; });
    if (foreign != id.end())
        return Error{QStringLiteral("参数名含非 ASCII 字节 0x%1").arg(uint8_t(*foreign), 2, 16, QLatin1Char('0'))};
    QString name = QString::fromLatin1(id.data(), qsizetype(id.size())).trimmed();
    name.remove(QChar(0));
    if (name.isEmpty())
        return Error{QStringLiteral("参数名为空")};
    return name;
}

void printParameterError(const QString &error)
{
    nimbrel::print(QStringLiteral("Error handling parameter value: ") + error);
}

} // namespace

// --- Parameters ------------------------------------------------------------------------

void MavlinkAdapter::requestParameters(Done done)
{
    // The list and its progress stay: the names already held count for the new download.
    m_paramTypes.clear();
    telemetryData()->updateParameterListComplete(false);
    m_isLoadingParameters = true;
    m_paramTimeoutTimer.start(m_timings.parameterWatchdog);
    MavlinkCommandUtil::requestParameterList();
    finish(done, nimbrel::success());
}

// The pauses run on the record, which outlives the adapter: the re-read only needs the
// link, and `done` must run even when a new connect replaced the adapter meanwhile.
void MavlinkAdapter::requestParameter(const QString &name, Done done)
{
    MavlinkCommandUtil::requestParameter(name);
    QTimer::singleShot(m_timings.parameterReadPause, telemetryData(),
                       [done = std::move(done)] { finish(done, nimbrel::success()); });
}

void MavlinkAdapter::setParameter(const QString &name, double value, Done done)
{
    const int type = m_paramTypes.value(name, kParamTypeReal32);
    nimbrel::print(QStringLiteral("paramType=%1").arg(type));
    MavlinkCommandUtil::setParameter(name, type, value);
    QTimer::singleShot(m_timings.parameterWritePause, telemetryData(), [name, done = std::move(done)] {
        MavlinkCommandUtil::requestParameter(name);
        finish(done, nimbrel::success());
    });
}

QString MavlinkAdapter::_getParameterDescription(const QString &name)
{
    const auto metadata = ParameterMetadata::getMetadata(name);
    return metadata ? metadata->value(QStringLiteral("description")).toString() : QString();
}

// Every PARAM_VALUE counts, whether it answers the list, a single read or a write.
void MavlinkAdapter::_handleParamValue(const mavlink::ParamValue &message)
{
    const auto name = parameterName(message.param_id);
    if (!name)
        return printParameterError(name.error());
    m_paramTypes.insert(*name, message.param_type);
    TelemetryData *record = telemetryData();
    record->updateParameter({.name = *name, .value = message.param_value,
                             .description = _getParameterDescription(*name)});

    const int received = int(record->parameters().size());
    const bool complete = record->parameterListComplete();
    const int count = message.param_count;
    if (complete)
        return;
    if (count == 0)
        return printParameterError(QStringLiteral("param_count 为 0，无法计算进度"));
    // Names held from an earlier list may outnumber what this aircraft announces.
    record->updateParamProgress(std::min(100, int(std::lround(received * 100.0 / count))));
    if (received + kMissingNamesAllowed >= count) {
        nimbrel::print(QStringLiteral("参数加载完成，总参数=%1,已加载=%2").arg(count).arg(received));
        m_isLoadingParameters = false;
        m_paramTimeoutTimer.stop();
        record->updateParameterListComplete(true);
    }
}

void MavlinkAdapter::_onParameterTimeout()
{
    if (!m_isLoadingParameters)
        return;
    nimbrel::print(QStringLiteral("参数加载超时，强制完成加载"));
    m_isLoadingParameters = false;
    TelemetryData *record = telemetryData();
    if (!record->parameters().isEmpty())
        record->updateParameterListComplete(true);
}

// The autopilot asking for a serial port's baud rate or protocol is answered by reading
// that parameter from it, so that the station holds the port's current setting.
void MavlinkAdapter::_handleParamRequestRead(const mavlink::ParamRequestRead &message)
{
    const auto name = parameterName(message.param_id);
    if (!name || !name->startsWith(QLatin1StringView("SERIAL")))
        return;
    if (!name->endsWith(QLatin1StringView("_BAUD")) && !name->endsWith(QLatin1StringView("_PROTOCOL")))
        return;
    if (telemetryData()->parameterMap().contains(*name))
        return;
    QTimer::singleShot(m_timings.parameterReadAnswer, this, [name = *name] { MavlinkCommandUtil::requestParameter(name); });
}

// --- Missions --------------------------------------------------------------------------

bool MavlinkAdapter::updateWaypoints(const QList<Waypoint> &items)
{
    if (m_isUploadingMission)
        return false;
    m_uploadItems = items;
    m_missionItems = items;
    return true;
}

void MavlinkAdapter::uploadMission(UploadDone done)
{
    if (m_uploadItems.isEmpty() || m_isUploadingMission) {
        if (done)
            done(false);
        return;
    }
    m_isUploadingMission = true;
    m_uploadDone = std::move(done);
    if (const auto sent = MavlinkCommandUtil::sendMissionCount(int(m_uploadItems.size())); !sent) {
        nimbrel::print(QStringLiteral("上传航点任务失败: ") + sent.error());
        return _endUpload(false);
    }
    // One limit for the whole exchange, not per item.
    m_uploadTimer.start(m_timings.missionUpload);
}

void MavlinkAdapter::_endUpload(bool accepted)
{
    if (!m_isUploadingMission)
        return;
    m_isUploadingMission = false;
    m_uploadTimer.stop();
    if (const UploadDone done = std::exchange(m_uploadDone, {}))
        done(accepted);
}

// ArduPilot asks with MISSION_REQUEST; the item goes back in the form it was asked for.
void MavlinkAdapter::_handleMissionRequestInt(const mavlink::MissionRequestInt &message)
{
    _answerItemRequest(message.seq, true);
}

void MavlinkAdapter::_handleMissionRequest(const mavlink::MissionRequest &message)
{
    _answerItemRequest(message.seq, false);
}

void MavlinkAdapter::_answerItemRequest(int seq, bool intForm)
{
    if (!m_isUploadingMission)
        return;
    if (seq >= m_uploadItems.size())
        return _endUpload(false);
    const Waypoint &item = m_uploadItems[seq];
    const auto sent = intForm ? MavlinkCommandUtil::sendMissionItemInt(item, seq)
                              : MavlinkCommandUtil::sendMissionItem(item, seq);
    // An item that cannot be sent cannot be uploaded: no need to wait for the time limit.
    if (!sent) {
        nimbrel::print(QStringLiteral("上传航点任务失败: ") + sent.error());
        _endUpload(false);
    }
}

void MavlinkAdapter::_handleMissionAck(const mavlink::MissionAck &message)
{
    nimbrel::print(QString::number(message.type));
    nimbrel::print(QString::number(message.mission_type));
    _endUpload(message.type == kMissionAccepted);
}

void MavlinkAdapter::_handleMissionCount(const mavlink::MissionCount &message)
{
    m_downloadItems.clear();
    m_downloadCount = message.count;
    m_nextMissingSeq = 0;
    m_isDownloadingMission = m_downloadCount > 0;
    nimbrel::print(QStringLiteral("missioncount=%1").arg(message.count));
    if (m_isDownloadingMission)
        if (const auto sent = MavlinkCommandUtil::requestMissionItem(0, 0); !sent)
            nimbrel::print(sent.error());
}

void MavlinkAdapter::_handleMissionItemInt(const mavlink::MissionItemInt &message)
{
    _addDownloadedItem(Waypoint(message.seq, QGeoCoordinate(message.x / 1e7, message.y / 1e7), message.z,
                                message.command, message.param1, message.param2, message.param3, message.param4,
                                message.seq == m_currentMissionSeq, message.autocontinue == 1),
                       message.mission_type);
}

void MavlinkAdapter::_handleMissionItem(const mavlink::MissionItem &message)
{
    nimbrel::print(QStringLiteral("item=") + QString::fromStdString(mavlink::describe(message)));
    _addDownloadedItem(Waypoint(message.seq, QGeoCoordinate(message.x, message.y), message.z, message.command,
                                message.param1, message.param2, message.param3, message.param4,
                                message.seq == m_currentMissionSeq, message.autocontinue == 1),
                       message.mission_type);
}

// Items may come repeated or out of order; the mission is handed over only once every
// seq from 0 to count - 1 is held, so a partial list never stands for the aircraft's.
void MavlinkAdapter::_addDownloadedItem(const Waypoint &item, uint8_t missionType)
{
    if (!m_isDownloadingMission)
        return;
    const int seq = item.seq();
    if (seq >= m_downloadCount || !m_downloadItems.try_emplace(seq, item).second)
        return; // beyond the mission, or held already: its request was answered before
    while (m_downloadItems.contains(m_nextMissingSeq))
        ++m_nextMissingSeq;
    if (m_nextMissingSeq < m_downloadCount) {
        if (const auto sent = MavlinkCommandUtil::requestMissionItem(m_nextMissingSeq, missionType); !sent)
            nimbrel::print(sent.error());
        return;
    }
    m_isDownloadingMission = false;
    QList<Waypoint> mission;
    mission.reserve(m_downloadCount);
    for (const auto &[itemSeq, waypoint] : m_downloadItems)
        mission.append(waypoint);
    m_downloadItems.clear();
    m_missionItems = mission;
    telemetryData()->updateWaypoints(mission, m_downloadCount);
    MavlinkCommandUtil::sendMissionAck();
}

void MavlinkAdapter::_handleMissionCurrent(const mavlink::MissionCurrent &message)
{
    m_currentMissionSeq = message.seq;
    const auto found = std::ranges::find(m_missionItems, int(message.seq), &Waypoint::seq);
    if (found != m_missionItems.end())
        telemetryData()->updateCurrentWaypoint(*found);
}

// --- Commands --------------------------------------------------------------------------

void MavlinkAdapter::goLocation(const QGeoCoordinate &target, Done done)
{
    // At the height the aircraft flies now.
    MavlinkCommandUtil::goLocation(target, telemetryData()->relativeAltitude());
    finish(done, nimbrel::success());
}

void MavlinkAdapter::startMagCalibration(Done done)
{
    finish(done, CalibrationCommandUtil::startMagCalibration());
}

void MavlinkAdapter::acceptMagCalibration(Done done)
{
    finish(done, CalibrationCommandUtil::acceptMagCalibration());
}

void MavlinkAdapter::cancelMagCalibration(Done done)
{
    finish(done, CalibrationCommandUtil::cancelMagCalibration());
}

void MavlinkAdapter::startAccelerometerCalibration(Done done)
{
    finish(done, CalibrationCommandUtil::startCalibration(CalibrationType::accelerometer));
}

void MavlinkAdapter::startBoardLevelCalibration(Done done)
{
    finish(done, CalibrationCommandUtil::startCalibration(CalibrationType::boardLevel));
}

void MavlinkAdapter::sendAccelCalPosition(int position, Done done)
{
    finish(done, CalibrationCommandUtil::sendAccelCalPosition(position));
}

void MavlinkAdapter::startAirspeedCalibration(Done done)
{
    finish(done, CalibrationCommandUtil::startAirspeedCalibration());
}
