/*
 * Drives the platform's background task facility, ForegroundTask::current(), through chained
 * callbacks: init() configures it once, requestPermissions() checks and if needed asks for the
 * notification permission, and startService() saves the link's JSON record before starting or
 * restarting the task. Every Done goes through answer(), so callers may pass none.
 * ForegroundHandOver, the BackgroundLink that backgroundLink() gives out, runs init and the
 * permission steps and calls its `granted` only on success; its start and stop steps pass no
 * callback, so their results go unread.
 */
#include "connection_foreground_service.h"

#include "connection_task_handler.h"
#include "foreground_task.h"
#include "log_util.h"

#include <QJsonDocument>
#include <QTimer>

using nimbrel::ForegroundTask;
using nimbrel::Result;

namespace {

ForegroundTask::Options facilityOptions()
{
    ForegroundTask::Options options;
    options.channelId = QStringLiteral("connection_foreground_service");
    options.channelName = QStringLiteral("连接服务");
    options.channelDescription = QStringLiteral("保持设备连接");
    return options;
}

QString notificationTitle(ConnectionInfo::ConnectionType type)
{
    switch (type) {
    case ConnectionInfo::ConnectionType::bluetooth:
        return QStringLiteral("蓝牙服务运行中");
    case ConnectionInfo::ConnectionType::tcp:
        return QStringLiteral("TCP服务运行中");
    case ConnectionInfo::ConnectionType::udp:
        return QStringLiteral("UDP服务运行中");
    case ConnectionInfo::ConnectionType::serial:
        return QStringLiteral("串口服务运行中");
    }
    // A type outside the four cases gives an empty title.
    return QString();
}

void answer(const ConnectionForegroundService::Done &done, const Result<void> &result)
{
    if (done)
        done(result);
}

ConnectionInfo networkInfo(ConnectionInfo::ConnectionType type, const QString &host, int port)
{
    return ConnectionInfo{type, QJsonObject{{QStringLiteral("host"), host}, {QStringLiteral("port"), port}}};
}

// A paused application's link goes to the facility once it grants its permission.
class ForegroundHandOver final : public BackgroundLink
{
public:
    void prepare(std::function<void()> granted) override
    {
        // `granted` is moved into the init callback and copied into the permission one; after a
        // failed permission step it is never called, the failure only logged.
        ConnectionForegroundService::init([granted = std::move(granted)] {
            ConnectionForegroundService::requestPermissions([granted](const Result<void> &result) {
                if (result)
                    granted();
            });
        });
    }
    void startTcp(const QString &host, int port) override { ConnectionForegroundService::startTcpService(host, port); }
    void startUdp(const QString &host, int port) override { ConnectionForegroundService::startUdpService(host, port); }
    void stop() override { ConnectionForegroundService::stopService(); }
};

} // namespace

BackgroundLink &ConnectionForegroundService::backgroundLink()
{
    // A function-local static: one hand-over for the process, built on the first call.
    static ForegroundHandOver handOver;
    return handOver;
}

ConnectionForegroundService::Timing &ConnectionForegroundService::timing()
{
    static Timing table;
    return table;
}

void ConnectionForegroundService::init(std::function<void()> done)
{
    ForegroundTask &facility = ForegroundTask::current();
    // Compared by address, so the same facility is configured once and a replaced one again;
    // `done` runs at once either way.
    if (_initializedFacility != &facility) {
        facility.initCommunicationPort();
        facility.init(facilityOptions());
        _initializedFacility = &facility;
    }
    done();
}

void ConnectionForegroundService::requestPermissions(Done done)
{
    const auto failed = [done](const Result<void> &error) {
        LogUtil::e(QStringLiteral("请求前台服务权限失败: ") + error.error());
        answer(done, error);
    };
    ForegroundTask &facility = ForegroundTask::current();
    // Three outcomes: the check fails and its error is answered, the permission is held and
    // success is answered, or it is asked for.
    facility.checkNotificationPermission([&facility, done, failed](const Result<bool> &granted) {
        if (!granted) {
            failed(nimbrel::Error{granted.error()});
            return;
        }
        if (*granted) {
            answer(done, nimbrel::success());
            return;
        }
        facility.requestNotificationPermission([done, failed](const Result<void> &requested) {
            if (!requested) {
                failed(requested);
                return;
            }
            // The answer itself is not looked at; the facility gets a moment to settle.
            QTimer::singleShot(timing().permissionAnswerWaitMs, [done] { answer(done, nimbrel::success()); });
        });
    });
}

void ConnectionForegroundService::startTcpService(const QString &host, int port, Done done)
{
    startService(networkInfo(ConnectionInfo::ConnectionType::tcp, host, port), std::move(done));
}

void ConnectionForegroundService::startUdpService(const QString &host, int port, Done done)
{
    startService(networkInfo(ConnectionInfo::ConnectionType::udp, host, port), std::move(done));
}

void ConnectionForegroundService::startService(const ConnectionInfo &info, Done done)
{
    ForegroundTask &facility = ForegroundTask::current();
    const QString record = QString::fromUtf8(QJsonDocument(info.toJson()).toJson(QJsonDocument::Compact));
    const QString title = notificationTitle(info.type);
    // Starting waits for the record to be saved; a failed save is answered and no task is started
    // or restarted.
    facility.saveData(QStringLiteral("connection_info"), record, [&facility, title, done](const Result<void> &saved) {
        if (!saved) {
            answer(done, saved);
            return;
        }
        facility.isRunningService([&facility, title, done](bool running) {
            const auto started = [done](const Result<void> &result) { answer(done, result); };
            // A running task is restarted without the title; only a fresh start is given the title
            // and the connecting text.
            if (running)
                facility.restartService(started);
            else
                facility.startService(title, QStringLiteral("正在连接设备..."), startCallback, started);
        });
    });
}

void ConnectionForegroundService::stopService(Done done)
{
    // The facility's result is passed on as it is.
    ForegroundTask::current().stopService([done](const Result<void> &stopped) { answer(done, stopped); });
}
