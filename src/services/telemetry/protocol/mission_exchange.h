#pragma once

#include "clock.h"
#include "mavlink_command_util.h"
#include "result.h"
#include "waypoint.h"

#include <QList>
#include <QObject>
#include <chrono>
#include <functional>
#include <map>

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
// the aircraft's item requests with MISSION_ITEM_INT until its MISSION_ACK, and fails when
// the aircraft stays silent for the time limit; a download asks for the list, then for the
// items one by one, and hands the mission to the record only once every item has come,
// its altitudes above home. The item the aircraft reports as current is kept in the
// record. What it sends goes through the function it is given, and it waits on the clock
// it is given, so that it runs without a link and on a test's time.
class MissionExchange : public QObject
{
    Q_OBJECT

public:
    using UploadDone = std::function<void(bool accepted)>;

    // The waits of the exchange; production values by default.
    struct Timings
    {
        // An upload's wait for the aircraft's next request or its MISSION_ACK. Counted from
        // its last request, so a long mission over a slow radio is not cut off halfway.
        std::chrono::milliseconds upload{5000};
    };

    MissionExchange(TelemetryData *record, MavlinkCommandUtil::Outlet send, QObject *parent = nullptr);
    // A running upload ends as refused: no answer can reach it any more.
    ~MissionExchange() override;

    void setTimings(const Timings &timings) { m_timings = timings; }
    const Timings &timings() const { return m_timings; }
    void setClock(nimbrel::Clock *clock) { m_uploadTimer.setClock(clock); }

    // The mission to upload next, unless an upload runs (then false and nothing changes).
    bool updateWaypoints(const QList<Waypoint> &items);
    bool isUploading() const { return m_isUploadingMission; }
    // True once the aircraft accepts the mission; false when there is none to upload, an
    // upload runs already, or the aircraft refuses it, asks for an item beyond it, or has
    // gone silent for the upload's time. `done` runs exactly once.
    void uploadMission(UploadDone done);
    // MISSION_REQUEST_LIST: the aircraft answers with its count, and the download runs by
    // itself from there.
    nimbrel::Result<void> requestMission();
    // A running upload ends as refused (the adapter is being dropped).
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

signals:
    // The aircraft announced the count of a download.
    void downloadStarted();
    // The running download received an item it did not hold yet.
    void downloadProgressed();
    // The running download is whole: the mission as the record now holds it, or none when
    // the aircraft announced no items (the record then keeps what it held).
    void downloadCompleted(const QList<Waypoint> &mission);
    // The mission is whole but holds an item whose altitude is above terrain, which a
    // plan cannot carry; the record keeps what it held.
    void downloadRefused(int seq, int frame);

private:
    // A downloaded item with the frame its altitude was given in.
    struct ReceivedItem
    {
        Waypoint waypoint;
        uint8_t frame = 0;
    };

    void _answerItemRequest(int seq);
    void _addDownloadedItem(const ReceivedItem &item, uint8_t missionType);
    void _completeDownload();
    void _endUpload(bool accepted);

    TelemetryData *const m_record;
    const MavlinkCommandUtil::Outlet m_send;
    Timings m_timings;

    QList<Waypoint> m_uploadItems;  // the items of the next or running upload
    QList<Waypoint> m_missionItems; // the mission last given to upload or completely downloaded
    // The running download: its items by seq, each held once, handed over only when every
    // seq below the count has come; the lowest seq still missing is the one asked for.
    std::map<int, ReceivedItem> m_downloadItems;
    int m_downloadCount = 0;
    int m_nextMissingSeq = 0;
    bool m_isDownloadingMission = false;
    bool m_isUploadingMission = false;
    int m_currentMissionSeq = -1; // of the last MISSION_CURRENT
    UploadDone m_uploadDone;      // the running upload's result, settled once
    nimbrel::ClockTimer m_uploadTimer; // the aircraft's silence during an upload
};
