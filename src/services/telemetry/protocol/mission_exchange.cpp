#include "mission_exchange.h"

#include "console.h"
#include "mavlink_messages.h"
#include "mission_command.h"
#include "telemetry_data.h"

#include <algorithm>
#include <cmath>

namespace mavlink = nimbrel::mavlink;
using Outcome = MissionUploadResult::Outcome;

MissionExchange::MissionExchange(TelemetryData *record, MavlinkCommandUtil::Outlet send, QObject *parent)
    : QObject(parent),
      m_record(record),
      m_send(std::move(send)),
      m_uploadTimer(this, [this] { _endUpload(Outcome::timedOut); }),
      m_downloadTimer(this, [this] { _onDownloadSilence(); })
{
}

MissionExchange::~MissionExchange()
{
    stop();
}

void MissionExchange::setClock(nimbrel::Clock *clock)
{
    m_uploadTimer.setClock(clock);
    m_downloadTimer.setClock(clock);
}

bool MissionExchange::isForStation(uint8_t targetSystem, uint8_t targetComponent)
{
    return (targetSystem == MavlinkCommandUtil::kSystemId || targetSystem == 0)
           && targetComponent == MavlinkCommandUtil::kComponentId;
}

bool MissionExchange::updateWaypoints(const QList<Waypoint> &items)
{
    if (m_isUploadingMission)
        return false;
    m_uploadItems = items;
    return true;
}

void MissionExchange::uploadMission(UploadDone done)
{
    const auto refuse = [&done, this](Outcome outcome) {
        if (done)
            done({.outcome = outcome, .itemCount = int(m_uploadItems.size())});
    };
    if (m_isUploadingMission)
        return refuse(Outcome::busy);
    if (m_uploadItems.isEmpty())
        return refuse(Outcome::empty);
    m_isUploadingMission = true;
    m_uploadDone = std::move(done);
    m_uploadSent.assign(std::size_t(m_uploadItems.size()), false);
    m_uploadSentCount = 0;
    if (const auto sent = MavlinkCommandUtil::sendMissionCount(int(m_uploadItems.size()), m_send); !sent) {
        nimbrel::print(QStringLiteral("Mission upload failed: ") + sent.error());
        return _endUpload(Outcome::notSent);
    }
    m_uploadTimer.start(m_timings.upload);
}

nimbrel::Result<void> MissionExchange::requestMission()
{
    const auto sent = MavlinkCommandUtil::requestMissionList(m_send);
    if (!sent)
        return sent;
    // A new request starts over, whatever an earlier download had reached.
    m_downloadItems.clear();
    m_downloadState = DownloadState::awaitingCount;
    m_downloadAttempts = 1;
    m_downloadTimer.start(m_timings.downloadAnswer);
    return sent;
}

void MissionExchange::stop()
{
    _endUpload(Outcome::stopped);
    if (isDownloading())
        _failDownload({.reason = MissionDownloadFailure::Reason::stopped, .count = m_downloadCount,
                       .received = int(m_downloadItems.size())});
}

void MissionExchange::_endUpload(Outcome outcome, uint8_t ackType, int requestedSeq)
{
    if (!m_isUploadingMission)
        return;
    m_isUploadingMission = false;
    m_uploadTimer.stop();
    const MissionUploadResult result{.outcome = outcome, .ackType = ackType, .itemCount = int(m_uploadItems.size()),
                                     .sentCount = m_uploadSentCount, .requestedSeq = requestedSeq};
    // Only now is the plan the aircraft's mission, and its current item matched against it.
    if (result.succeeded()) {
        m_missionItems = m_uploadItems;
        m_record->updateWaypoints(m_missionItems, int(m_missionItems.size()));
    }
    if (const UploadDone done = std::exchange(m_uploadDone, {}))
        done(result);
}

void MissionExchange::handleMissionRequestInt(const mavlink::MissionRequestInt &message)
{
    if (isForStation(message.target_system, message.target_component))
        _answerItemRequest(message.seq, message.mission_type);
}

void MissionExchange::handleMissionRequest(const mavlink::MissionRequest &message)
{
    if (isForStation(message.target_system, message.target_component))
        _answerItemRequest(message.seq, message.mission_type);
}

void MissionExchange::_answerItemRequest(int seq, uint8_t missionType)
{
    if (!m_isUploadingMission || missionType != mavlink::MAV_MISSION_TYPE_MISSION)
        return;
    if (seq >= m_uploadItems.size())
        return _endUpload(Outcome::invalidRequest, 0, seq);
    // The aircraft is still there: its silence counts from now.
    m_uploadTimer.start(m_timings.upload);
    const auto sent = MavlinkCommandUtil::sendMissionItemInt(m_uploadItems[seq], seq, m_send);
    // An item that cannot be sent cannot be uploaded: no need to wait for the time limit.
    if (!sent) {
        nimbrel::print(QStringLiteral("Mission upload failed: ") + sent.error());
        return _endUpload(Outcome::notSent);
    }
    if (!m_uploadSent[std::size_t(seq)]) {
        m_uploadSent[std::size_t(seq)] = true;
        ++m_uploadSentCount;
        emit uploadProgressed(m_uploadSentCount, int(m_uploadItems.size()));
    }
}

// An ACK of the fence or rally points belongs to another exchange; an ACCEPTED before the
// aircraft had every item cannot stand for the mission it now holds.
void MissionExchange::handleMissionAck(const mavlink::MissionAck &message)
{
    if (!m_isUploadingMission || !isForStation(message.target_system, message.target_component)
        || message.mission_type != mavlink::MAV_MISSION_TYPE_MISSION)
        return;
    // ArduPilot answers a late copy of an item it asked for twice with INVALID_SEQUENCE
    // and goes on asking: the upload is not over.
    if (message.type == mavlink::MAV_MISSION_INVALID_SEQUENCE)
        return;
    if (message.type != mavlink::MAV_MISSION_ACCEPTED)
        return _endUpload(Outcome::refused, message.type);
    _endUpload(m_uploadSentCount == m_uploadItems.size() ? Outcome::accepted : Outcome::acceptedEarly);
}

void MissionExchange::handleMissionCount(const mavlink::MissionCount &message)
{
    if (!isForStation(message.target_system, message.target_component)
        || message.mission_type != mavlink::MAV_MISSION_TYPE_MISSION)
        return;
    m_downloadItems.clear();
    m_downloadCount = message.count;
    m_nextMissingSeq = 0;
    nimbrel::print(QStringLiteral("missioncount=%1").arg(message.count));
    emit downloadStarted(m_downloadCount);
    if (m_downloadCount > kMaxMissionItems)
        return _failDownload({.reason = MissionDownloadFailure::Reason::tooManyItems, .count = m_downloadCount});
    if (m_downloadCount == 0) {
        m_downloadState = DownloadState::idle;
        m_downloadTimer.stop();
        emit downloadCompleted({});
        return;
    }
    m_downloadState = DownloadState::awaitingItems;
    m_downloadAttempts = 0;
    _askForNextItem();
}

void MissionExchange::_askForNextItem()
{
    ++m_downloadAttempts;
    m_downloadTimer.start(m_timings.downloadAnswer);
    const auto sent = m_downloadState == DownloadState::awaitingCount
                          ? MavlinkCommandUtil::requestMissionList(m_send)
                          : MavlinkCommandUtil::requestMissionItem(m_nextMissingSeq,
                                                                   mavlink::MAV_MISSION_TYPE_MISSION, m_send);
    if (!sent)
        nimbrel::print(sent.error());
}

// The request of the present wait went unanswered: asked again, a few times, then given up.
void MissionExchange::_onDownloadSilence()
{
    if (m_downloadAttempts <= m_timings.downloadRetries)
        return _askForNextItem();
    const bool counted = m_downloadState == DownloadState::awaitingItems;
    _failDownload({.reason = counted ? MissionDownloadFailure::Reason::stoppedAnswering
                                     : MissionDownloadFailure::Reason::noAnswer,
                   .count = counted ? m_downloadCount : 0,
                   .received = int(m_downloadItems.size())});
}

void MissionExchange::_failDownload(MissionDownloadFailure failure)
{
    m_downloadState = DownloadState::idle;
    m_downloadTimer.stop();
    m_downloadItems.clear();
    emit downloadFailed(failure);
}

namespace {

// A position the aircraft can fly to: finite, on the globe, at a finite altitude.
bool isValidPosition(double latitude, double longitude, double altitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::isfinite(altitude)
           && std::abs(latitude) <= 90 && std::abs(longitude) <= 180;
}

} // namespace

void MissionExchange::handleMissionItemInt(const mavlink::MissionItemInt &message)
{
    if (!isForStation(message.target_system, message.target_component))
        return;
    _takeItem({Waypoint(message.seq, QGeoCoordinate(message.x / 1e7, message.y / 1e7), message.z, message.command,
                        message.param1, message.param2, message.param3, message.param4,
                        message.seq == m_currentMissionSeq, message.autocontinue == 1, message.frame),
               message.frame},
              message.mission_type);
}

void MissionExchange::handleMissionItem(const mavlink::MissionItem &message)
{
    nimbrel::print(QStringLiteral("item=") + QString::fromStdString(mavlink::describe(message)));
    if (!isForStation(message.target_system, message.target_component))
        return;
    _takeItem({Waypoint(message.seq, QGeoCoordinate(message.x, message.y), message.z, message.command,
                        message.param1, message.param2, message.param3, message.param4,
                        message.seq == m_currentMissionSeq, message.autocontinue == 1, message.frame),
               message.frame},
              message.mission_type);
}

// Items may come repeated or out of order; the mission is handed over only once every
// seq from 0 to count - 1 is held, so a partial list never stands for the aircraft's.
void MissionExchange::_takeItem(const ReceivedItem &item, uint8_t missionType)
{
    if (m_downloadState != DownloadState::awaitingItems || missionType != mavlink::MAV_MISSION_TYPE_MISSION)
        return;
    const Waypoint &waypoint = item.waypoint;
    const int seq = waypoint.seq();
    if (seq >= m_downloadCount || m_downloadItems.contains(seq))
        return; // beyond the mission, or held already: its request was answered before
    if (MissionCommand::hasPosition(waypoint.command())
        && !isValidPosition(waypoint.position().latitude(), waypoint.position().longitude(), waypoint.altitude()))
        return _failDownload({.reason = MissionDownloadFailure::Reason::invalidPosition, .count = m_downloadCount,
                              .received = int(m_downloadItems.size()), .seq = seq});
    m_downloadItems.emplace(seq, item);
    emit downloadProgressed(int(m_downloadItems.size()), m_downloadCount);
    while (m_downloadItems.contains(m_nextMissingSeq))
        ++m_nextMissingSeq;
    if (m_nextMissingSeq < m_downloadCount) {
        m_downloadAttempts = 0;
        return _askForNextItem();
    }
    _completeDownload();
}

namespace {

bool isAboveTerrain(uint8_t frame)
{
    return frame == mavlink::MAV_FRAME_GLOBAL_TERRAIN_ALT || frame == mavlink::MAV_FRAME_GLOBAL_TERRAIN_ALT_INT;
}

} // namespace

// Every item stays in the frame it came in: an altitude above sea level is not turned
// into one above home, so that it is shown and sent back as the aircraft holds it. Only
// altitudes above terrain are refused, as the planner cannot show nor keep them.
void MissionExchange::_completeDownload()
{
    m_downloadState = DownloadState::idle;
    m_downloadTimer.stop();
    const std::map<int, ReceivedItem> received = std::exchange(m_downloadItems, {});
    MavlinkCommandUtil::sendMissionAck(m_send);
    const auto terrain =
        std::ranges::find_if(received, [](const auto &entry) { return isAboveTerrain(entry.second.frame); });
    if (terrain != received.end())
        return _failDownload({.reason = MissionDownloadFailure::Reason::aboveTerrain, .count = m_downloadCount,
                              .received = m_downloadCount, .seq = terrain->first, .frame = terrain->second.frame});
    QList<Waypoint> mission;
    mission.reserve(qsizetype(received.size()));
    for (const auto &entry : received)
        mission.append(entry.second.waypoint);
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
