/*
 * Keeps delayed calls unsorted. Each advance moves time in steps of at most one frame interval,
 * runs the due calls by due time and then by insertion order, and emits a frame at each step while
 * frames are held; calls whose context is gone are dropped unrun.
 */
#include "manual_animation_clock.h"

#include <algorithm>

void ManualAnimationClock::callAfter(int ms, QObject *context, std::function<void()> callback)
{
    m_calls.push_back({m_now + ms, m_nextOrder++, context, std::move(callback)});
}

void ManualAnimationClock::advance(int ms)
{
    const qint64 target = m_now + ms;
    // Calls already due run before time moves, so even a zero advance flushes them.
    runDueCalls();
    while (m_now < target) {
        m_now += std::min<qint64>(frameIntervalMs, target - m_now);
        runDueCalls();
        if (framesHeld())
            emit frame();
    }
}

void ManualAnimationClock::runDueCalls()
{
    for (;;) {
        const auto due = std::min_element(m_calls.begin(), m_calls.end(), [](const Call &a, const Call &b) {
            return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
        });
        if (due == m_calls.end() || due->dueMs > m_now)
            return;
        Call call = std::move(*due);
        m_calls.erase(due);
        if (call.context)
            call.callback();
    }
}
