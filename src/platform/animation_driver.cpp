/*
 * Turns an AnimationClock's frames into an eased 0..1 value. start() connects to frame() and takes
 * one hold on the clock, each tick maps the elapsed time through the mode and curve, and stop()
 * gives back the connection and the hold. The destructor stops the driver, so a destroyed driver
 * never leaves a hold behind.
 */
#include "animation_driver.h"

#include "animation_clock.h"

#include <algorithm>

// The period is clamped to at least 1 ms so progressAt never divides by zero. Any curve other than
// elasticOut runs linear.
AnimationDriver::AnimationDriver(AnimationClock *clock, int periodMs, Mode mode, Curve curve, QObject *parent)
    : QObject(parent), m_clock(clock), m_periodMs(std::max(1, periodMs)), m_mode(mode),
      m_curve(curve == Curve::elasticOut ? QEasingCurve::OutElastic : QEasingCurve::Linear)
{
}

AnimationDriver::~AnimationDriver()
{
    stop();
}

void AnimationDriver::start()
{
    if (!m_clock)
        return;
    m_startMs = m_clock->now();
    setValue(m_curve.valueForProgress(0));
    // A restart only resets the start time and value; the existing connection and hold are kept,
    // so the hold is never taken twice.
    if (m_running)
        return;
    connect(m_clock, &AnimationClock::frame, this, &AnimationDriver::tick);
    m_clock->holdFrames();
    setRunning(true);
}

void AnimationDriver::stop()
{
    if (!m_running)
        return;
    if (m_clock) {
        disconnect(m_clock, &AnimationClock::frame, this, &AnimationDriver::tick);
        m_clock->releaseFrames();
    }
    setRunning(false);
}

void AnimationDriver::dispose()
{
    stop();
    m_clock = nullptr;
}

void AnimationDriver::tick()
{
    const qint64 elapsed = m_clock->now() - m_startMs;
    setValue(m_curve.valueForProgress(progressAt(elapsed)));
    // The value is written before the check, so a once driver ends at curve(1) on the tick that
    // reaches its period.
    if (m_mode == Mode::once && elapsed >= m_periodMs)
        stop();
}

double AnimationDriver::progressAt(qint64 elapsedMs) const
{
    switch (m_mode) {
    case Mode::repeat:
        // With a 1000 ms period, 2500 ms elapsed gives 500 / 1000 = 0.5.
        return double(elapsedMs % m_periodMs) / m_periodMs;
    case Mode::backAndForth: {
        // With a 1000 ms period, 1500 ms elapsed gives a phase of 1.5, which folds back to 2 - 1.5
        // = 0.5 on the way down.
        const double phase = double(elapsedMs % (2 * qint64(m_periodMs))) / m_periodMs;
        return phase <= 1 ? phase : 2 - phase;
    }
    case Mode::once:
        break;
    }
    // Once mode is clamped at 1, so later ticks keep returning the end value.
    return std::min(1.0, double(elapsedMs) / m_periodMs);
}

void AnimationDriver::setValue(double value)
{
    // An equal value emits nothing, so bound views only update on a real change.
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
}

void AnimationDriver::setRunning(bool running)
{
    m_running = running;
    emit runningChanged();
}
