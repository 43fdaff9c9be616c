/*
 * Runs one timed pass over an AnimationClock's frames. start() connects tick() and takes a hold on
 * the clock, and release() gives both back. The pass ends when the duration is reached, or early
 * on stop() or destruction.
 */
#include "clock_animation.h"

#include "animation_clock.h"

ClockAnimation::ClockAnimation(AnimationClock *clock, int durationMs, const QEasingCurve &curve,
                               std::function<void(double)> onFrame, std::function<void()> onFinished,
                               QObject *parent)
    : QObject(parent), m_clock(clock), m_durationMs(durationMs), m_curve(curve), m_onFrame(std::move(onFrame)),
      m_onFinished(std::move(onFinished))
{
}

ClockAnimation::~ClockAnimation()
{
    release();
}

void ClockAnimation::start()
{
    // Starting a running animation, or one whose clock is gone, does nothing; the original start
    // time is kept.
    if (!m_clock || m_running)
        return;
    m_running = true;
    m_startMs = m_clock->now();
    connect(m_clock, &AnimationClock::frame, this, &ClockAnimation::tick);
    m_clock->holdFrames();
}

void ClockAnimation::stop()
{
    release();
}

void ClockAnimation::tick()
{
    const qint64 elapsed = m_clock->now() - m_startMs;
    // A duration of 0 ends on the first tick, so the division below is never reached with a zero
    // duration.
    if (elapsed >= m_durationMs) {
        // Releasing first means onFinished already sees the animation as stopped, so it can call
        // start() again.
        release();
        if (m_onFinished)
            m_onFinished();
        emit finished();
        return;
    }
    if (m_onFrame)
        m_onFrame(m_curve.valueForProgress(double(elapsed) / m_durationMs));
}

void ClockAnimation::release()
{
    if (!m_running)
        return;
    m_running = false;
    if (m_clock) {
        disconnect(m_clock, &AnimationClock::frame, this, &ClockAnimation::tick);
        m_clock->releaseFrames();
    }
}
