#pragma once

#include "clock.h"

#include <QPointer>
#include <chrono>
#include <functional>
#include <vector>

// A clock that moves only when told: advance() steps time on, running every delayed call
// that falls due on the way, in due order (calls made meanwhile included).
class ManualClock : public nimbrel::Clock
{
public:
    void callAfter(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback) override;
    void advance(std::chrono::milliseconds step);

    std::chrono::milliseconds now() const { return m_now; }
    // The calls still to come (including those whose context is gone).
    std::size_t pending() const { return m_calls.size(); }

private:
    struct Call
    {
        std::chrono::milliseconds due;
        quint64 order;
        QPointer<QObject> context;
        std::function<void()> callback;
    };

    std::chrono::milliseconds m_now{0};
    quint64 m_nextOrder = 0;
    std::vector<Call> m_calls;
};
