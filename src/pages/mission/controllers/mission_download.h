#pragma once

#include "mission_transfer_result.h"
#include "result.h"
#include "waypoint.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class TelemetryService;
class TransferProgress;

// One download of the aircraft's mission for the planner. It asks the telemetry service
// and takes only a download that follows the request, so that a list left from an earlier
// exchange never passes for the aircraft's. It ends with the mission (home item first,
// empty when the aircraft holds none) or with why there is none, as the exchange ended it;
// meanwhile its progress dialog counts the items. It closes the dialog when it ends or
// is destroyed.
class MissionDownload : public QObject
{
    Q_OBJECT

public:
    // The mission, or the failure in the operator's words.
    using Done = std::function<void(const nimbrel::Result<QList<Waypoint>> &mission)>;

    MissionDownload(TelemetryService *service, TransferProgress *progress, QObject *parent = nullptr);
    ~MissionDownload() override;

    // `done` runs once, after the progress dialog is closed.
    void start(Done done);

private:
    void _onProgress(int download, int received, int count);
    void _onDownloaded(int download, const QList<Waypoint> &mission);
    void _onFailed(int download, const MissionDownloadFailure &failure);
    void _finish(const nimbrel::Result<QList<Waypoint>> &mission);

    QPointer<TelemetryService> m_service;
    TransferProgress *const m_progress;
    int m_requestedAfter = 0; // the service's download count at the request
    Done m_done;
};
