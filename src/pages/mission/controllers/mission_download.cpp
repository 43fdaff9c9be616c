/*
 * Runs one mission download against the telemetry service. start records the service's download
 * count, subscribes to its progress, completion and failure signals, then asks for the waypoints.
 * Each handler accepts only a download numbered above that count. Every ending (result, failure,
 * lost service or refused request) goes through _finish, which disconnects, closes the dialog and
 * hands the result on once.
 */
#include "mission_download.h"

#include "mission_transfer_text.h"
#include "telemetry_service.h"
#include "transfer_progress.h"

MissionDownload::MissionDownload(TelemetryService *service, TransferProgress *progress, QObject *parent)
    : QObject(parent), m_service(service), m_progress(progress)
{
    // The dialog becomes a child, so it is deleted with this object.
    m_progress->setParent(this);
}

MissionDownload::~MissionDownload() = default;

void MissionDownload::start(Done done)
{
    m_done = std::move(done);
    const auto noLink = [this] {
        _finish(nimbrel::Error{MissionTransferText::downloadFailure(
                                   {.reason = MissionDownloadFailure::Reason::noLink}),
                               QStringLiteral("no_link")});
    };
    if (!m_service)
        return noLink();
    // Downloads numbered up to this count predate the request: with a count of 3, a late signal
    // for download 3 is ignored and download 4 is taken.
    m_requestedAfter = m_service->missionDownloads();
    connect(m_service, &TelemetryService::missionDownloadProgressed, this, &MissionDownload::_onProgress);
    connect(m_service, &TelemetryService::missionDownloaded, this, &MissionDownload::_onDownloaded);
    connect(m_service, &TelemetryService::missionDownloadFailed, this, &MissionDownload::_onFailed);
    // A service that goes away mid-download ends its exchange, which says so; this is for
    // the service itself.
    connect(m_service, &QObject::destroyed, this, noLink);
    if (!m_service->requestWaypoints())
        noLink();
}

void MissionDownload::_onProgress(int download, int received, int count)
{
    if (download > m_requestedAfter)
        m_progress->update(received, count);
}

void MissionDownload::_onDownloaded(int download, const QList<Waypoint> &mission)
{
    if (download > m_requestedAfter)
        _finish(mission);
}

void MissionDownload::_onFailed(int download, const MissionDownloadFailure &failure)
{
    if (download > m_requestedAfter)
        _finish(nimbrel::Error{MissionTransferText::downloadFailure(failure), QStringLiteral("download_failed")});
}

void MissionDownload::_finish(const nimbrel::Result<QList<Waypoint>> &mission)
{
    if (!m_done)
        return;
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_progress->close();
    // Clearing the callback before calling it means any later ending, such as the service's
    // destruction after a result, returns at the check above.
    std::exchange(m_done, {})(mission);
}
