#include "mission_download.h"

#include "telemetry_service.h"
#include "translator.h"
#include "ui_util.h"

MissionDownload::MissionDownload(TelemetryService *service, int progressDialog, std::chrono::milliseconds quietTime,
                                 nimbrel::Clock *clock, QObject *parent)
    : QObject(parent),
      m_service(service),
      m_progressDialog(progressDialog),
      m_quietTime(quietTime),
      m_quiet(this, [this] { _finish(QList<Waypoint>{}); })
{
    m_quiet.setClock(clock);
}

MissionDownload::~MissionDownload()
{
    UiUtil::closeProgressDialog(m_progressDialog);
}

void MissionDownload::start(Done done)
{
    m_done = std::move(done);
    if (!m_service) {
        _finish(QList<Waypoint>{});
        return;
    }
    m_requestedAfter = m_service->missionDownloads();
    connect(m_service, &TelemetryService::missionDownloadProgressed, this, &MissionDownload::_onProgress);
    connect(m_service, &TelemetryService::missionDownloaded, this, &MissionDownload::_onDownloaded);
    connect(m_service, &TelemetryService::missionDownloadRefused, this, &MissionDownload::_onRefused);
    m_quiet.start(m_quietTime);
    m_service->requestWaypoints();
}

void MissionDownload::_onProgress(int download)
{
    if (download > m_requestedAfter)
        m_quiet.start(m_quietTime);
}

void MissionDownload::_onDownloaded(int download, const QList<Waypoint> &mission)
{
    if (download > m_requestedAfter)
        _finish(mission);
}

void MissionDownload::_onRefused(int download, int seq, int frame)
{
    if (download <= m_requestedAfter)
        return;
    _finish(nimbrel::Error{nimbrel::tr(QStringLiteral("mission.download.terrain_frame"))
                               .replace(QStringLiteral("{seq}"), QString::number(seq))
                               .replace(QStringLiteral("{frame}"), QString::number(frame)),
                           QStringLiteral("terrain_frame")});
}

void MissionDownload::_finish(const nimbrel::Result<QList<Waypoint>> &mission)
{
    if (!m_done)
        return;
    m_quiet.stop();
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    UiUtil::closeProgressDialog(m_progressDialog);
    std::exchange(m_done, {})(mission);
}
