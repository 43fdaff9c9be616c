#pragma once

#include "clock.h"
#include "mavlink_command_util.h"
#include "mission_transfer_result.h"
#include "result.h"
#include "waypoint.h"

#include <QList>
#include <QObject>
#include <chrono>
#include <functional>
#include <map>
#include <vector>

class TelemetryData;

namespace nimbrel::mavlink {
struct MissionAck;
struct MissionCount;
struct MissionCurrent;
struct MissionItem;
struct MissionItemInt;
struct MissionRequest;
struct MissionRequestInt;
} // namespace nimbrel::mavlink

// The mission protocol over MAVLink. An upload announces the count and answers each of
// the aircraft's item requests with MISSION_ITEM_INT; it ends in what the aircraft sent
// back (its MISSION_ACK) or in its silence. A download asks for the list, then for the
// items one by one, each request repeated a few times while unanswered, and hands the
// mission to the record only once every item has come and every position is sound, its
// altitudes above home. Only frames for this station (system 255 or broadcast, component
// 0) of the mission itself (not the fence or rally points) are taken. The item the
// aircraft reports as current is kept in the record. What it sends goes through the
// function it is given, and it waits on the clock it is given, so that it runs without a
// link and on a test's time.
class MissionExchange : public QObject
{
    Q_OBJECT

public:
    using UploadDone = std::function<void(const MissionUploadResult &result)>;

    // ArduPlane keeps its mission in a storage area of a few thousand items at most (it
    // depends on the board); a count beyond this is refused before any item is asked for,
    // so that a wild count cannot hold the station for minutes.
    static constexpr int kMaxMissionItems = 5000;

    // The waits of the exchange; production values by default.
    struct Timings
    {
        // An upload's wait for the aircraft's next request or its MISSION_ACK. Counted from
        // its last request, so a long mission over a slow radio is not cut off halfway.
        std::chrono::milliseconds upload{5000};
        // A download's wait for the answer to one request (the list or an item), and how
        // often an unanswered request is repeated before the download fails.
        std::chrono::milliseconds downloadAnswer{1500};
        int downloadRetries = 3;
    };

    MissionExchange(TelemetryData *record, MavlinkCommandUtil::Outlet send, QObject *parent = nullptr);
    // A running upload or download ends as stopped: no answer can reach it any more.
    ~MissionExchange() override;

    void setTimings(const Timings &timings) { m_timings = timings; }
    const Timings &timings() const { return m_timings; }
    void setClock(nimbrel::Clock *clock);

    // The mission to upload next, unless an upload runs (then false and nothing changes).
    bool updateWaypoints(const QList<Waypoint> &items);
    bool isUploading() const { return m_isUploadingMission; }
    bool isDownloading() const { return m_downloadState != DownloadState::idle; }
    // Uploads the mission given last; `done` runs exactly once with how it ended. Only
    // then, and only when accepted, is it the record's mission.
    void uploadMission(UploadDone done);
    // MISSION_REQUEST_LIST: the aircraft answers with its count, and the download runs by
    // itself from there.
    nimbrel::Result<void> requestMission();
    // A running upload and download end as stopped (the adapter is being dropped).
    void stop();

    void handleMissionCount(const nimbrel::mavlink::MissionCount &message);
    void handleMissionItem(const nimbrel::mavlink::MissionItem &message);
    void handleMissionItemInt(const nimbrel::mavlink::MissionItemInt &message);
    void handleMissionCurrent(const nimbrel::mavlink::MissionCurrent &message);
    // ArduPilot asks with MISSION_REQUEST, but answered with MISSION_ITEM it gets 32-bit
    // float degrees (up to a metre off) and warns the operator: both get MISSION_ITEM_INT.
    void handleMissionRequest(const nimbrel::mavlink::MissionRequest &message);
    void handleMissionRequestInt(const nimbrel::mavlink::MissionRequestInt &message);
    void handleMissionAck(const nimbrel::mavlink::MissionAck &message);

    // A frame whose target is this station: system 255 or broadcast, component 0.
    static bool isForStation(uint8_t targetSystem, uint8_t targetComponent);

signals:
    // The running upload sent an item the aircraft asked for: `sent` distinct items of `count`.
    void uploadProgressed(int sent, int count);
    // The aircraft announced the count of a download.
    void downloadStarted(int count);
    // The running download received an item it did not hold yet.
    void downloadProgressed(int received, int count);
    // The running download is whole: the mission as the record now holds it, or none when
    // the aircraft announced no items (the record then keeps what it held).
    void downloadCompleted(const QList<Waypoint> &mission);
    // The download ended without a mission the plan can take; the record keeps what it held.
    void downloadFailed(const MissionDownloadFailure &failure);

private:
    enum class DownloadState { idle, awaitingCount, awaitingItems };

    // A downloaded item with the frame its altitude was given in.
    struct ReceivedItem
    {
        Waypoint waypoint;
        uint8_t frame = 0;
    };

    void _answerItemRequest(int seq, uint8_t missionType);
    void _endUpload(MissionUploadResult::Outcome outcome, uint8_t ackType = 0, int requestedSeq = -1);
    void _takeItem(const ReceivedItem &item, uint8_t missionType);
    void _askForNextItem();
    void _onDownloadSilence();
    void _failDownload(MissionDownloadFailure failure);
    void _completeDownload();

    TelemetryData *const m_record;
    const MavlinkCommandUtil::Outlet m_send;
    Timings m_timings;

    QList<Waypoint> m_uploadItems;  // the items of the next or running upload
    QList<Waypoint> m_missionItems; // the mission last accepted or completely downloaded
    std::vector<bool> m_uploadSent; // per item of the running upload: asked for and sent
    int m_uploadSentCount = 0;
    bool m_isUploadingMission = false;
    UploadDone m_uploadDone;           // the running upload's result, settled once
    nimbrel::ClockTimer m_uploadTimer; // the aircraft's silence during an upload

    // The running download: its items by seq, each held once, handed over only when every
    // seq below the count has come; the lowest seq still missing is the one asked for.
    DownloadState m_downloadState = DownloadState::idle;
    std::map<int, ReceivedItem> m_downloadItems;
    int m_downloadCount = 0;
    int m_nextMissingSeq = 0;
    int m_downloadAttempts = 0;          // requests of the present wait so far
    nimbrel::ClockTimer m_downloadTimer; // the wait for the answer to the last request

    int m_currentMissionSeq = -1; // of the last MISSION_CURRENT
};
