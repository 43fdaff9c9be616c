#pragma once

#include "mavlink_messages.h"

#include <QList>
#include <QObject>
#include <QTimer>

class FakeVehicle;

// The fake vehicle's compass calibration, as ArduPilot runs it. DO_START_MAG_CAL (42424)
// is refused while armed with "Disarm to allow compass calibration"; otherwise every
// compass starts. At each tick of the stream a running compass sends MAG_CAL_PROGRESS and
// a finished one MAG_CAL_REPORT, over and over (autosaved 1 for a success when the start
// asked to save), until DO_ACCEPT_MAG_CAL (42425, refused unless every compass succeeded)
// or DO_CANCEL_MAG_CAL (42426) ends the run. Each compass is scripted to succeed, fail or
// stall at 100 % without a report; a failure is reported as if its retries were spent.
class MagCalResponder : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { success, failure, stall };
    struct Compass
    {
        Outcome outcome = Outcome::success;
        int ticks = 10; // from the start to 100 %
    };

    explicit MagCalResponder(FakeVehicle &vehicle, QObject *parent = nullptr);

    // One succeeding compass by default.
    void setCompasses(const QList<Compass> &compasses) { m_script = compasses; }
    void setStreamMs(int ms) { m_stream.setInterval(ms); }
    // A compass of the run has not reached its end yet.
    bool isRunning() const;

    // A COMMAND_LONG of the compass calibration: gives the MAV_RESULT of the answer, or -1
    // when the command is none of them.
    int answer(const nimbrel::mavlink::CommandLong &command);

private:
    struct State
    {
        Compass script;
        int tick = 0;
        uint8_t status = 0; // MAG_CAL_STATUS; 0: not started
    };

    int start(const nimbrel::mavlink::CommandLong &command);
    int accept();
    void stop();
    void tick();
    void advance(uint8_t id, State &compass);
    void sendReport(uint8_t id, const State &compass);

    FakeVehicle &m_vehicle;
    QList<Compass> m_script{Compass{}};
    QList<State> m_compasses;
    bool m_save = false;
    QTimer m_stream;
};
