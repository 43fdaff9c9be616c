#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// One ArduPlane SITL (ArduPilot's own flight software on its software-in-the-loop board)
// for a test program: a working folder of its own, clean parameters (--wipe), standard
// input from /dev/null, and an instance number no other program on the machine holds, so
// that parallel test programs never share ports. It is stopped by its PID when this object
// goes, and dies with the test program if that crashes.
class SitlProcess
{
public:
    struct Options
    {
        int speedup = 10;
        // 0: SERIAL0 is a TCP server; else a UDP client that sends to this port of 127.0.0.1.
        quint16 serial0UdpPort = 0;
    };

    // The folder of `arduplane` and `plane.parm`: NIMBREL_SITL_DIR of the environment, else
    // the one the build was configured with.
    static QString directory();

    SitlProcess();
    ~SitlProcess();
    SitlProcess(const SitlProcess &) = delete;
    SitlProcess &operator=(const SitlProcess &) = delete;

    // Takes an instance number and starts the aircraft; false (with a warning) when it
    // cannot. Its simulation clock runs from the first client on SERIAL0.
    bool start(const Options &options);
    bool start();
    // Stops it by its PID and waits for its end. Gives the seconds it ran.
    double stop();
    bool running() const;
    qint64 pid() const { return m_pid; }
    int instance() const { return m_instance; }

    // SERIAL0, SERIAL1, SERIAL2: TCP ports of 127.0.0.1 (SERIAL0 only when it is TCP).
    quint16 serialPort(int serial) const;
    // What it printed; waits until it printed `text` (false when it ended first).
    QString log() const;
    bool waitForLog(const QString &text) const;

private:
    bool claimInstance();
    void releaseInstance();

    QTemporaryDir m_work;
    QProcess m_process;
    qint64 m_pid = 0;
    int m_instance = -1;
    int m_lock = -1; // the instance's lock file, held while it runs
    QElapsedTimer m_clock;
};
