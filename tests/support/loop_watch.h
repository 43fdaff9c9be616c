#pragma once

#include <QElapsedTimer>
#include <QTimer>

// A timer on the user-interface thread, ticking as input and animations need it. It keeps
// the longest stretch of the thread's own work between two ticks (what the machine's other
// load holds the whole process back by is not counted), the longest wall time between
// them, and the peak resident memory of the process.
class LoopWatch
{
public:
    explicit LoopWatch(int intervalMs = 10);

    double longestWorkMs() const { return m_longestWorkMs; }
    qint64 longestWallMs() const { return m_longestWallMs; }
    qint64 startKib() const { return m_startKib; }
    qint64 peakKib() const { return m_peakKib; }

    // The CPU time of the calling thread, and the process's resident memory in KiB.
    static double threadCpuMs();
    static qint64 residentKib();

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_wall;
    double m_lastCpu = 0;
    double m_longestWorkMs = 0;
    qint64 m_longestWallMs = 0;
    qint64 m_startKib = 0;
    qint64 m_peakKib = 0;
};
