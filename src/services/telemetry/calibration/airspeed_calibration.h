#pragma once

#include "calibration_result.h"

#include <QObject>

class CommandExchange;

// The airspeed-sensor calibration: PREFLIGHT_CALIBRATION with param3 = 1. ArduPilot takes
// the start with COMMAND_ACK (ACCEPTED, or IN_PROGRESS first) and reports the sensor's
// result in a status text ("Airspeed 1 calibrated"). The run succeeds only when both have
// come, in either order; a refused start or a failure report ends it with the aircraft's
// words, an unanswered start as timed out, and a finish asked for before both as not
// confirmed.
class AirspeedCalibration : public QObject
{
    Q_OBJECT

public:
    explicit AirspeedCalibration(CommandExchange &commands, QObject *parent = nullptr);

    // A run under way is replaced: only the newest run's `done` is called.
    void start(CalibrationDone done);
    // The operator is done waiting: a run still under way ends as not confirmed.
    void finish();
    bool isRunning() const { return bool(m_done); }
    void handleStatusText(int severity, const QString &text);

private:
    void _onStartAnswered(int run, const CommandResult &result);
    void _endWhenWhole();
    void _end(const CalibrationResult &result);

    CommandExchange &m_commands;
    CalibrationDone m_done;
    int m_run = 0;
    bool m_taken = false;
    QString m_report; // the sensor's success report, once it came
};
