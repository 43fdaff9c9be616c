#include "mission_exchange.h"

#include "console.h"
#include "mavlink_messages.h"
#include "telemetry_data.h"

#include <algorithm>

namespace mavlink = nimbrel::mavlink;

MissionExchange::MissionExchange(TelemetryData *record, MavlinkCommandUtil::Outlet send, QObject *parent)
    : QObject(parent), m_record(record), m_send(std::move(send)), m_uploadTimer(this, [this] { _endUpload(false); })
{
}

MissionExchange::~MissionExchange()
{
    _endUpload(false);
}

bool MissionExchange::updateWaypoints(const QList<Waypoint> &items)
{
    if (m_isUploadingMission)
        return false;
    m_uploadItems = items;
    m_missionItems = items;
    return true;
}

void MissionExchange::uploadMission(UploadDone done)
{
    if (m_uploadItems.isEmpty() || m_isUploadingMission) {
        if (done)
            done(false);
        return;
    }
    m_isUploadingMission = true;
    m_uploadDone = std::move(done);
    if (const auto sent = MavlinkCommandUtil::sendMissionCount(int(m_uploadItems.size()), m_send); !sent) {
        nimbrel::print(QStringLiteral("上传航点任务失败: ") + sent.error());
        return _endUpload(false);
    }
    m_uploadTimer.start(m_timings.upload);
}

nimbrel::Result<void> MissionExchange::requestMission()
{
    return MavlinkCommandUtil::requestMissionList(m_send);
}

void MissionExchange::stop()
{
    _endUpload(false);
}

void MissionExchange::_endUpload(bool accepted)
{
    if (!m_isUploadingMission)
        return;
    m_isUploadingMission = false;
    m_uploadTimer.stop();
    if (const UploadDone done = std::exchange(m_uploadDone, {}))
        done(accepted);
}

void MissionExchange::handleMissionRequestInt(const mavlink::MissionRequestInt &message)
{
    _answerItemRequest(message.seq);
}

void MissionExchange::handleMissionRequest(const mavlink::MissionRequest &message)
{
    _answerItemRequest(message.seq);
}

void MissionExchange::_answerItemRequest(int seq)
{
    if (!m_isUploadingMission)
        return;
    if (seq >= m_uploadItems.size())
        return _endUpload(false);
    // The aircraft is still there: its silence counts from now.
    m_uploadTimer.start(m_timings.upload);
    const auto sent = MavlinkCommandUtil::sendMissionItemInt(m_uploadItems[seq], seq, m_send);
    // An item that cannot be sent cannot be uploaded: no need to wait for the time limit.
    if (!sent) {
        nimbrel::print(QStringLiteral("上传航点任务失败: ") + sent.error());
        _endUpload(false);
    }
}

void MissionExchange::handleMissionAck(const mavlink::MissionAck &message)
{
    nimbrel::print(QString::number(message.type));
    nimbrel::print(QString::number(message.mission_type));
    // ArduPilot answers a late copy of an item it asked for twice with INVALID_SEQUENCE
    // and goes on asking: the upload is not over.
    if (message.type == mavlink::MAV_MISSION_INVALID_SEQUENCE)
        return;
    _endUpload(message.type == mavlink::MAV_MISSION_ACCEPTED);
}

void MissionExchange::handleMissionCount(const mavlink::MissionCount &message)
{
    m_downloadItems.clear();
    m_downloadCount = message.count;
    m_nextMissingSeq = 0;
    m_isDownloadingMission = m_downloadCount > 0;
    nimbrel::print(QStringLiteral("missioncount=%1").arg(message.count));
    emit downloadStarted();
    if (!m_isDownloadingMission) {
        emit downloadCompleted({});
        return;
    }
    if (const auto sent = MavlinkCommandUtil::requestMissionItem(0, mavlink::MAV_MISSION_TYPE_MISSION, m_send); !sent)
        nimbrel::print(sent.error());
}

void MissionExchange::handleMissionItemInt(const mavlink::MissionItemInt &message)
{
    _addDownloadedItem({Waypoint(message.seq, QGeoCoordinate(message.x / 1e7, message.y / 1e7), message.z,
                                 message.command, message.param1, message.param2, message.param3, message.param4,
                                 message.seq == m_currentMissionSeq, message.autocontinue == 1),
                        message.frame},
                       message.mission_type);
}

void MissionExchange::handleMissionItem(const mavlink::MissionItem &message)
{
    nimbrel::print(QStringLiteral("item=") + QString::fromStdString(mavlink::describe(message)));
    _addDownloadedItem({Waypoint(message.seq, QGeoCoordinate(message.x, message.y), message.z, message.command,
                                 message.param1, message.param2, message.param3, message.param4,
                                 message.seq == m_currentMissionSeq, message.autocontinue == 1),
                        message.frame},
                       message.mission_type);
}

// Items may come repeated or out of order; the mission is handed over only once every
// seq from 0 to count - 1 is held, so a partial list never stands for the aircraft's.
void MissionExchange::_addDownloadedItem(const ReceivedItem &item, uint8_t missionType)
{
    if (!m_isDownloadingMission)
        return;
    const int seq = item.waypoint.seq();
    if (seq >= m_downloadCount || !m_downloadItems.try_emplace(seq, item).second)
        return; // beyond the mission, or held already: its request was answered before
    emit downloadProgressed();
    while (m_downloadItems.contains(m_nextMissingSeq))
        ++m_nextMissingSeq;
    if (m_nextMissingSeq < m_downloadCount) {
        if (const auto sent = MavlinkCommandUtil::requestMissionItem(m_nextMissingSeq, missionType, m_send); !sent)
            nimbrel::print(sent.error());
        return;
    }
    _completeDownload();
}

namespace {

bool isAboveTerrain(uint8_t frame)
{
    return frame == mavlink::MAV_FRAME_GLOBAL_TERRAIN_ALT || frame == mavlink::MAV_FRAME_GLOBAL_TERRAIN_ALT_INT;
}

bool isAboveSeaLevel(uint8_t frame)
{
    return frame == mavlink::MAV_FRAME_GLOBAL || frame == mavlink::MAV_FRAME_GLOBAL_INT;
}

Waypoint withAltitude(const Waypoint &item, double altitude)
{
    return Waypoint(item.seq(), item.position(), altitude, item.command(), item.param1(), item.param2(),
                    item.param3(), item.param4(), item.current(), item.autocontinue());
}

} // namespace

// A plan's altitudes are above home. ArduPilot sends its home item above sea level, and
// items above sea level are made relative with it; the home item keeps its own altitude,
// the home altitude an upload gives it. Items of the mission frame (DO commands) carry no
// altitude and stay as received.
void MissionExchange::_completeDownload()
{
    m_isDownloadingMission = false;
    const std::map<int, ReceivedItem> received = std::exchange(m_downloadItems, {});
    MavlinkCommandUtil::sendMissionAck(m_send);
    const auto terrain =
        std::ranges::find_if(received, [](const auto &entry) { return isAboveTerrain(entry.second.frame); });
    if (terrain != received.end()) {
        emit downloadRefused(terrain->first, terrain->second.frame);
        return;
    }
    const ReceivedItem &home = received.begin()->second;
    const double homeAltitude = isAboveSeaLevel(home.frame) ? home.waypoint.altitude() : m_record->homeAltitude();
    QList<Waypoint> mission;
    mission.reserve(qsizetype(received.size()));
    for (const auto &[seq, item] : received)
        mission.append(seq > 0 && isAboveSeaLevel(item.frame)
                           ? withAltitude(item.waypoint, item.waypoint.altitude() - homeAltitude)
                           : item.waypoint);
    m_missionItems = mission;
    m_record->updateWaypoints(mission, m_downloadCount);
    emit downloadCompleted(mission);
}

void MissionExchange::handleMissionCurrent(const mavlink::MissionCurrent &message)
{
    m_currentMissionSeq = message.seq;
    const auto found = std::ranges::find(m_missionItems, int(message.seq), &Waypoint::seq);
    if (found != m_missionItems.end())
        m_record->updateCurrentWaypoint(*found);
}
