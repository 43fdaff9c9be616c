/*
 * Samples the UI thread on a precise timer: at each tick it compares the thread's CPU time and the
 * wall time since the previous tick with the largest seen so far, and reads the resident memory
 * from /proc/self/status to keep the peak.
 */
#include "loop_watch.h"

#include <QFile>
#include <algorithm>
#include <ctime>

LoopWatch::LoopWatch(int intervalMs) : m_startKib(residentKib()), m_peakKib(m_startKib)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_lastCpu = threadCpuMs();
    m_wall.start();
    m_timer.start();
}

void LoopWatch::tick()
{
    const double cpu = threadCpuMs();
    m_longestWorkMs = std::max(m_longestWorkMs, cpu - m_lastCpu);
    // restart() returns the milliseconds since the last start and restarts the timer, so each tick
    // measures exactly one interval.
    m_longestWallMs = std::max(m_longestWallMs, m_wall.restart());
    m_peakKib = std::max(m_peakKib, residentKib());
    // What the tick itself costs is not the station's.
    m_lastCpu = threadCpuMs();
}

double LoopWatch::threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

qint64 LoopWatch::residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}
