#include "event_loop_timer.h"

#include <algorithm>

EventLoopTimer::EventLoopTimer(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    // Coarse timers may fire early; a notice should stay for its whole time.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_running = false;
        emit runningChanged();
        emit triggered();
    });
}

void EventLoopTimer::setInterval(int ms)
{
    ms = std::max(ms, 0);
    if (m_timer.interval() == ms)
        return;
    m_timer.setInterval(ms);
    _apply();
    emit intervalChanged();
}

void EventLoopTimer::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    _apply();
    emit runningChanged();
}

void EventLoopTimer::restart()
{
    if (!m_running) {
        m_running = true;
        emit runningChanged();
    }
    _apply();
}

void EventLoopTimer::componentComplete()
{
    m_complete = true;
    _apply();
}

// A running timer counts its interval again from now (QTimer::start restarts it), as Timer
// does when either changes.
void EventLoopTimer::_apply()
{
    if (m_running && m_complete)
        m_timer.start();
    else
        m_timer.stop();
}
