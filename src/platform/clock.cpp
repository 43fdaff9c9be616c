/*
 * Runs delayed calls on Qt single-shot timers. ClockTimer stamps each run with a counter, so only
 * the latest run that has not been stopped reaches its timeout.
 */
#include "clock.h"

#include <QTimer>

namespace nimbrel {

void Clock::callAfter(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback)
{
    QTimer::singleShot(delay, context, std::move(callback));
}

Clock &Clock::system()
{
    static Clock clock;
    return clock;
}

ClockTimer::ClockTimer(QObject *context, std::function<void()> timeout)
    : m_context(context), m_timeout(std::move(timeout))
{
}

void ClockTimer::start(std::chrono::milliseconds delay)
{
    m_active = true;
    // Calling start twice stamps runs 1 and 2. When run 1 fires, it sees m_run is 2 and returns,
    // and only run 2 calls the timeout.
    m_clock->callAfter(delay, m_context, [this, run = ++m_run] {
        if (!m_active || run != m_run)
            return;
        m_active = false;
        m_timeout();
    });
}

} // namespace nimbrel
