#pragma once

#include "clock.h"
#include "result.h"
#include "waypoint.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>

class TelemetryService;

// One download of the aircraft's mission for the planner. It asks the telemetry service
// and takes only a download that the aircraft begins after the request, so that a list
// left from an earlier exchange never passes for the aircraft's: it waits while that
// download's items keep coming and ends with its mission (home item first, empty when the
// aircraft holds none), with an error when the mission cannot be planned, or with no
// mission once the aircraft has been quiet for the quiet time. It closes its progress
// dialog when it ends or is destroyed.
class MissionDownload : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const nimbrel::Result<QList<Waypoint>> &mission)>;

    MissionDownload(TelemetryService *service, int progressDialog, std::chrono::milliseconds quietTime,
                    nimbrel::Clock *clock, QObject *parent = nullptr);
    ~MissionDownload() override;

    // `done` runs once, after the progress dialog is closed.
    void start(Done done);

private:
    void _onProgress(int download);
    void _onDownloaded(int download, const QList<Waypoint> &mission);
    void _onRefused(int download, int seq, int frame);
    void _finish(const nimbrel::Result<QList<Waypoint>> &mission);

    QPointer<TelemetryService> m_service;
    const int m_progressDialog;
    const std::chrono::milliseconds m_quietTime;
    int m_requestedAfter = 0; // the service's download count at the request
    Done m_done;
    nimbrel::ClockTimer m_quiet;
};
