#pragma once

#include "calibration_result.h"
#include "clock.h"

#include <QObject>
#include <array>
#include <chrono>
#include <optional>

class CommandExchange;

// The board-level calibration: PREFLIGHT_CALIBRATION with param5 = 2. It succeeds on the
// aircraft's "Trim OK" report, which ArduPilot sends once the trims are stored; a refused
// start ends at once with the aircraft's reason, and a taken start without a report ends
// as not confirmed after the wait. Every status text is followed, repeats too, so a second
// run that gets the same report as the first succeeds as well.
class LevelCalibration : public QObject
{
    Q_OBJECT

public:
    struct Timings
    {
        std::chrono::milliseconds report{15000}; // from the start, for the "Trim OK" report
        nimbrel::Clock *clock = &nimbrel::Clock::system();
    };

    explicit LevelCalibration(CommandExchange &commands, QObject *parent = nullptr);

    void setTimings(const Timings &timings);
    // A run under way is replaced: only the newest run's `done` is called.
    void start(CalibrationDone done);
    bool isRunning() const { return bool(m_done); }
    void handleStatusText(int severity, const QString &text);

    // Roll, pitch and yaw of a "Trim OK" report; a value that is no number reads 0; none
    // when the report carries no values.
    static std::optional<std::array<double, 3>> trimsOf(const QString &report);

private:
    void _onStartAnswered(int run, const CommandResult &result);
    void _end(const CalibrationResult &result);

    CommandExchange &m_commands;
    Timings m_timings;
    nimbrel::ClockTimer m_reportWait;
    CalibrationDone m_done;
    int m_run = 0;
};
