#pragma once

#include <QString>
#include <functional>

// Keeps a TCP or UDP link to the aircraft open while the application is paused, where the
// platform has a facility for it. The connection state hands its link over to it.
class BackgroundLink
{
public:
    virtual ~BackgroundLink() = default;

    // Readies the facility and asks for its permission; `granted` runs only once it may start.
    virtual void prepare(std::function<void()> granted) = 0;
    virtual void startTcp(const QString &host, int port) = 0;
    virtual void startUdp(const QString &host, int port) = 0;
    // Never fails; harmless when nothing runs.
    virtual void stop() = 0;
};
