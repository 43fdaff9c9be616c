#pragma once

#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>

namespace nimbrel {

// The time source of the protocol exchanges: delayed calls on the event loop. The station
// runs on the event loop's timers; a test puts a clock of its own in its place, so that a
// 60 s watchdog runs in no time and exactly when the test says.
class Clock
{
public:
    virtual ~Clock() = default;

    // Calls `callback` once after `delay`, unless `context` is destroyed first.
    virtual void callAfter(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback);

    // The clock of the event loop's timers.
    static Clock &system();
};

// A one-shot timer on a clock: start() replaces a run still pending, stop() cancels it.
// Its owner gives itself as the context, so no run outlives the owner.
class ClockTimer
{
public:
    ClockTimer(QObject *context, std::function<void()> timeout);

    void setClock(Clock *clock) { m_clock = clock; }
    void start(std::chrono::milliseconds delay);
    void stop() { m_active = false; }
    bool isActive() const { return m_active; }

private:
    QObject *m_context;
    std::function<void()> m_timeout;
    Clock *m_clock = &Clock::system();
    uint64_t m_run = 0; // the run that counts; earlier ones find it changed and do nothing
    bool m_active = false;
};

} // namespace nimbrel
