#pragma once

#include "result.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace nimbrel {

// The handler of a background task; the facility calls it in the task's own context.
class ForegroundTaskHandler
{
public:
    virtual ~ForegroundTaskHandler() = default;
    virtual void onStart() = 0;
    virtual void onRepeatEvent() = 0;
    virtual void onReceiveData(const QVariant &data) = 0;
    virtual void onDestroy(std::function<void()> done) = 0;
};

// The platform's background (foreground-service) task facility: a long-running task with
// a persistent notification and a data store shared with the application. This desktop
// platform has none, so the default facility answers what needs it with an error; tests
// install one of their own.
class ForegroundTask
{
public:
    struct Options
    {
        QString channelId;
        QString channelName;
        QString channelDescription;
        int channelImportance = 3;
        int priority = 0;
        bool enableVibration = false;
        bool playSound = false;
        bool showWhen = false;
        bool showBadge = false;
        bool onlyAlertOnce = false;
        int visibility = 1;
        bool iosShowNotification = true;
        bool iosPlaySound = false;
        int repeatIntervalMs = 5000;
        bool autoRunOnBoot = true;
        bool autoRunOnPackageReplaced = false;
        bool allowWakeLock = true;
        bool allowWifiLock = true;
    };
    using Done = std::function<void(Result<void>)>;
    using HandlerFactory = std::function<std::unique_ptr<ForegroundTaskHandler>()>;

    virtual ~ForegroundTask() = default;

    static ForegroundTask &current();
    // Replaces the facility; null restores the platform's own.
    static void setCurrent(ForegroundTask *facility);

    virtual void initCommunicationPort() = 0;
    virtual void init(const Options &options) = 0;
    virtual void checkNotificationPermission(std::function<void(Result<bool>)> done) = 0;
    virtual void requestNotificationPermission(Done done) = 0;
    virtual void isRunningService(std::function<void(bool)> done) = 0;
    virtual void startService(const QString &title, const QString &text, HandlerFactory callback, Done done) = 0;
    virtual void restartService(Done done) = 0;
    virtual void stopService(Done done) = 0;
    virtual void updateService(const QString &text) = 0;
    virtual void saveData(const QString &key, const QString &value, Done done) = 0;
    virtual void getData(const QString &key, std::function<void(std::optional<QString>)> done) = 0;
};

} // namespace nimbrel
