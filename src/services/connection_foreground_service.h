#pragma once

#include "background_link.h"
#include "connection_info.h"
#include "result.h"

#include <functional>

namespace nimbrel {
class ForegroundTask;
}

// Hands a TCP or UDP link to the platform's background task facility, which keeps it open
// while the application is paused. The facility does not exist on this platform, so the
// hand-over stops at the permission request.
class ConnectionForegroundService
{
public:
    using Done = std::function<void(nimbrel::Result<void>)>;

    struct Timing
    {
        int permissionAnswerWaitMs = 500; // after asking for the notification permission
    };
    static Timing &timing();

    ConnectionForegroundService() = delete;

    // Configures the facility, once per process.
    static void init(std::function<void()> done);
    // Fails (and logs) when the notification permission cannot be asked for.
    static void requestPermissions(Done done);
    static void startTcpService(const QString &host, int port, Done done = nullptr);
    static void startUdpService(const QString &host, int port, Done done = nullptr);
    // Stores the record under "connection_info", then starts the task, or restarts a running one.
    static void startService(const ConnectionInfo &info, Done done = nullptr);
    // Never fails; stopping a task that does not run answers a failure and reports nothing.
    static void stopService(Done done = nullptr);
    // The hand-over the connection state is given: these steps, answers unread.
    static BackgroundLink &backgroundLink();

private:
    // The facility that init() has configured; a replaced facility (tests) is configured anew.
    static inline nimbrel::ForegroundTask *_initializedFacility = nullptr;
};
