#pragma once

#include "animation_clock.h"

#include <QPointer>
#include <functional>
#include <vector>

// An animation clock that moves only when told: advance() steps time in frame intervals,
// running the delayed calls that fall due and ticking frames while they are held.
class ManualAnimationClock : public AnimationClock
{
    Q_OBJECT

public:
    using AnimationClock::AnimationClock;

    qint64 now() const override { return m_now; }
    void callAfter(int ms, QObject *context, std::function<void()> callback) override;
    void advance(int ms);

protected:
    void framesNeeded(bool) override {}

private:
    struct Call
    {
        qint64 dueMs;
        quint64 order;
        QPointer<QObject> context;
        std::function<void()> callback;
    };

    void runDueCalls();

    qint64 m_now = 0;
    quint64 m_nextOrder = 0;
    std::vector<Call> m_calls;
};
