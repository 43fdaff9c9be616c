/*
 * Provides the real time source. now() reads an elapsed timer started at construction, callAfter
 * uses Qt single-shot timers, and a 16 ms precise timer emits frame() while at least one holder is
 * counted.
 */
#include "animation_clock.h"

AnimationClock::AnimationClock(QObject *parent) : QObject(parent)
{
    m_elapsed.start();
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    m_frameTimer.setInterval(frameIntervalMs);
    connect(&m_frameTimer, &QTimer::timeout, this, &AnimationClock::frame);
}

qint64 AnimationClock::now() const
{
    return m_elapsed.elapsed();
}

void AnimationClock::callAfter(int ms, QObject *context, std::function<void()> callback)
{
    QTimer::singleShot(ms, Qt::PreciseTimer, context, std::move(callback));
}

void AnimationClock::holdFrames()
{
    // Only the first holder starts the timer. With two holders, one release keeps frames ticking
    // and the second stops them.
    if (m_frameHolders++ == 0)
        framesNeeded(true);
}

void AnimationClock::releaseFrames()
{
    // An unmatched release finds the count at zero and does nothing, so the count never goes
    // negative.
    if (m_frameHolders > 0 && --m_frameHolders == 0)
        framesNeeded(false);
}

void AnimationClock::framesNeeded(bool needed)
{
    if (needed)
        m_frameTimer.start();
    else
        m_frameTimer.stop();
}
