#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>
#include <ctime>

// What the page benchmarks measure with: the GUI thread's own CPU time, and one frame
// drawn at once.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

inline void renderFrame(QQuickWindow &window)
{
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
}
