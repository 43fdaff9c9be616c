#pragma once

#include "calibration_result.h"

#include <QObject>
#include <functional>

class CommandExchange;

// The six-position accelerometer calibration: PREFLIGHT_CALIBRATION with param5 = 1.
// ArduPilot takes the start with COMMAND_ACK and then leads the run: it asks for each
// position with COMMAND_LONG ACCELCAL_VEHICLE_POS (1 level .. 6 on its back) every second
// until the station names it back, and ends with a text ("Calibration successful",
// "Calibration FAILED") and a result marker it repeats in place of a position. A refused
// or unanswered start ends the run at once; a request asked again after a confirmation
// (the confirmation was lost) is asked once more; a marker ends only a run that has taken
// a request, as the aircraft repeats the last run's marker until a new run asks.
class AccelerometerCalibration : public QObject
{
    Q_OBJECT

public:
    // A position 1 to 6 the aircraft asks for, each time it is the operator's turn again.
    using PositionAsked = std::function<void(int position)>;

    explicit AccelerometerCalibration(CommandExchange &commands, QObject *parent = nullptr);

    // A run under way is replaced: only the newest run's callbacks are called.
    void start(PositionAsked asked, CalibrationDone done);
    // The aircraft stands in the position last asked for.
    void confirmPosition();
    // The operator stops: the run ends without a word to the aircraft, which has no
    // command for it.
    void cancel();
    bool isRunning() const { return bool(m_done); }

    void handleStatusText(int severity, const QString &text);
    // Every ACCELCAL_VEHICLE_POS the aircraft sends, repeats too.
    void handlePositionRequest(int value);
    // The link is gone: a run under way ends without link.
    void stop();

private:
    void _onStartAnswered(int run, const CommandResult &result);
    bool _takeMarker(int value);
    void _end(const CalibrationResult &result);

    CommandExchange &m_commands;
    PositionAsked m_asked;
    CalibrationDone m_done;
    int m_run = 0;
    int m_asking = 0;         // the position last asked for and taken, 0: none
    int m_lastValue = 0;      // the last request's value, taken or not
    bool m_confirmed = false; // the station named m_asking back
    bool m_requestTaken = false;
    bool m_armedSaid = false; // the aircraft said it will not calibrate while armed
    QString m_failureText;    // the aircraft's failure report, for its end marker
};
