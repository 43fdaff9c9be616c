#pragma once

#include "calibration_result.h"
#include "clock.h"

#include <QMap>
#include <QObject>
#include <chrono>
#include <functional>

class CommandExchange;

namespace nimbrel::mavlink {
struct MagCalProgress;
struct MagCalReport;
} // namespace nimbrel::mavlink

// The flight controller's own compass calibration: DO_START_MAG_CAL for every compass
// (retried on failure, saved automatically), the completion from its MAG_CAL_PROGRESS and
// each compass's outcome from its MAG_CAL_REPORT; DO_ACCEPT_MAG_CAL when the operator
// confirms, DO_CANCEL_MAG_CAL when he cancels or the run outlasts its limit. The run can
// be accepted only while every compass of the run last reported success: the aircraft
// repeats the report of each finished compass, so the last record alone would flip
// between a good and a bad one. Each end comes from the aircraft's answer: a refused
// start, accept or cancel ends the run with its reason, an unanswered one as timed out.
class CompassCalibration : public QObject
{
    Q_OBJECT

public:
    struct Progress
    {
        double percent = 0;      // completion of the last progress record, whichever compass sent it
        bool acceptable = false; // every compass seen in this run last reported success
    };
    using Progressed = std::function<void(const Progress &)>;

    struct Timings
    {
        std::chrono::milliseconds limit{500000}; // a run neither accepted nor cancelled
        nimbrel::Clock *clock = &nimbrel::Clock::system();
    };

    explicit CompassCalibration(CommandExchange &commands, QObject *parent = nullptr);

    void setTimings(const Timings &timings);
    // A run under way is replaced: only the newest run's callbacks are called.
    void start(Progressed progressed, CalibrationDone done);
    // Succeeds when the aircraft takes it; only while the run is acceptable.
    void accept();
    // Ends the run as cancelled once the aircraft takes it.
    void cancel();
    bool isRunning() const { return bool(m_done); }
    bool isAcceptable() const { return m_progress.acceptable; }

    void handleStatusText(int severity, const QString &text);
    void handleMagCalProgress(const nimbrel::mavlink::MagCalProgress &message);
    void handleMagCalReport(const nimbrel::mavlink::MagCalReport &message);
    // The page that ran it is gone: the run is forgotten and nothing is sent; the
    // aircraft's own run goes on.
    void release();
    // The link is gone: a run under way ends without link.
    void stop();

private:
    enum class Step { running, accepting, cancelling };

    void _onStartAnswered(int run, const CommandResult &result);
    void _send(uint16_t command, Step step);
    void _onLimit();
    void _judge();
    void _end(const CalibrationResult &result);

    CommandExchange &m_commands;
    Timings m_timings;
    nimbrel::ClockTimer m_limit;
    Progressed m_progressed;
    CalibrationDone m_done;
    int m_run = 0;
    Step m_step = Step::running;
    bool m_armedSaid = false; // the aircraft said it will not calibrate while armed
    Progress m_progress;
    // The last MAG_CAL_STATUS of each compass seen since the start; -1: running, no report.
    QMap<int, int> m_compassStatus;
};
