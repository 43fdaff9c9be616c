/*
 * On advance, runs each call due by the target, ordered by due time and then by insertion order,
 * after first setting the clock to that call's due time. Calls scheduled during the run are picked
 * up if they fall due by the target; afterwards time lands on the target.
 */
#include "manual_clock.h"

#include <algorithm>

void ManualClock::callAfter(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback)
{
    m_calls.push_back({m_now + delay, m_nextOrder++, context, std::move(callback)});
}

void ManualClock::advance(std::chrono::milliseconds step)
{
    const std::chrono::milliseconds target = m_now + step;
    for (;;) {
        const auto next = std::ranges::min_element(
            m_calls, [](const Call &a, const Call &b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
        if (next == m_calls.end() || next->due > target)
            break;
        Call call = std::move(*next);
        m_calls.erase(next);
        m_now = std::max(m_now, call.due);
        if (call.context)
            call.callback();
    }
    m_now = target;
}
