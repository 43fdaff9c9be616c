/*
 * Drives the flight controller's compass calibration. start sends DO_START_MAG_CAL.
 * MAG_CAL_PROGRESS and MAG_CAL_REPORT then fill a per-compass status map, from which _judge
 * derives whether the run may be accepted before passing the progress to the page. accept and
 * cancel go through _send, and the answer to either ends the run. The limit timer is started with
 * each run; if it fires, the run ends as not confirmed and the aircraft is told to cancel. m_run
 * is raised by start, release, stop and the limit, so answers from an earlier run are ignored.
 * Every end goes through _end, which stops the limit, drops the progress callback and calls done
 * once.
 */
#include "compass_calibration.h"

#include "command_exchange.h"
#include "console.h"
#include "mavlink_messages.h"

#include <algorithm>

namespace mavlink = nimbrel::mavlink;

namespace {

// The status stored for a compass that is sending progress but has no report in this run.
constexpr int kRunning = -1;
constexpr int kSuccess = int(mavlink::MAG_CAL_SUCCESS);

} // namespace

// m_limit calls _onLimit when it fires.
CompassCalibration::CompassCalibration(CommandExchange &commands, QObject *parent)
    : QObject(parent), m_commands(commands), m_limit(this, [this] { _onLimit(); })
{
}

void CompassCalibration::setTimings(const Timings &timings)
{
    m_timings = timings;
    // The limit timer runs on the clock given in the timings, so a replaced clock drives it too.
    m_limit.setClock(timings.clock);
}

void CompassCalibration::start(Progressed progressed, CalibrationDone done)
{
    const int run = ++m_run;
    m_progressed = std::move(progressed);
    m_done = std::move(done);
    // The per-run state is reset so that nothing from an earlier run counts toward acceptance.
    m_step = Step::running;
    m_armedSaid = false;
    m_progress = {};
    m_compassStatus.clear();
    // The limit counts from the start, whatever progress comes. Only accept, cancel or an end
    // stops it.
    m_limit.start(m_timings.limit);
    // Every compass (param1 0), retried on failure, saved automatically; confirmation 1,
    // as the station has always sent it.
    m_commands.sendLong(mavlink::CommandLong{.command = mavlink::MAV_CMD_DO_START_MAG_CAL, .confirmation = 1,
                                             .param2 = 1, .param3 = 1},
                        [this, run](const CommandResult &result) { _onStartAnswered(run, result); });
}

// Progress may come before the answer; a taken start goes on as the compasses report.
void CompassCalibration::_onStartAnswered(int run, const CommandResult &result)
{
    // An accepted start ends nothing; the run carries on through progress and reports. The armed
    // case is taken from a text seen during the run or from the refusal's own reason.
    if (run != m_run || !isRunning() || result.accepted())
        return;
    _end(calibrationEndOf(result, m_armedSaid || saysArmed(result.reason)));
}

void CompassCalibration::accept()
{
    // accept works only from the running step, so it cannot be sent twice, and only once every
    // seen compass last reported success.
    if (isRunning() && m_step == Step::running && m_progress.acceptable)
        _send(mavlink::MAV_CMD_DO_ACCEPT_MAG_CAL, Step::accepting);
}

void CompassCalibration::cancel()
{
    // A cancel may follow an accept that is still waiting for its answer. Whichever answer arrives
    // first ends the run, and the later one finds it already ended.
    if (isRunning() && m_step != Step::cancelling)
        _send(mavlink::MAV_CMD_DO_CANCEL_MAG_CAL, Step::cancelling);
}

// Whatever the aircraft answers ends the run: it took the command, or says why not.
void CompassCalibration::_send(uint16_t command, Step step)
{
    m_step = step;
    // Once the operator acts, the run waits only on the exchange's answer, which at worst ends as
    // timed out.
    m_limit.stop();
    const int run = m_run;
    m_commands.sendLong(mavlink::CommandLong{.command = command, .confirmation = 1},
                        [this, run, step](const CommandResult &result) {
                            if (run != m_run)
                                return;
                            if (!result.accepted())
                                _end(calibrationEndOf(result));
                            else
                                _end({step == Step::accepting ? CalibrationEnd::succeeded : CalibrationEnd::cancelled, {}});
                        });
}

// The run outlasted its limit: it ends as not confirmed, and the aircraft is told to stop.
void CompassCalibration::_onLimit()
{
    if (!isRunning())
        return;
    // m_run is raised before ending, so the start's answer or a pending accept or cancel answer
    // that arrives later is dropped.
    ++m_run;
    _end({CalibrationEnd::notConfirmed, {}});
    // This cancel goes out after the run has ended, and its answer is only logged.
    m_commands.sendLong(mavlink::CommandLong{.command = mavlink::MAV_CMD_DO_CANCEL_MAG_CAL, .confirmation = 1},
                        [](const CommandResult &result) {
                            if (!result.accepted())
                                nimbrel::print(QStringLiteral("Compass calibration: the cancel after the limit was not "
                                                              "taken (%1): %2")
                                                   .arg(int(result.outcome))
                                                   .arg(result.reason));
                        });
}

void CompassCalibration::handleStatusText(int, const QString &text)
{
    // The flag is sticky for the run, so an armed refusal text that came before the start's answer
    // still marks that answer as armed.
    if (isRunning())
        m_armedSaid = m_armedSaid || saysArmed(text);
}

// A compass that sends progress is running again: its earlier report no longer stands.
void CompassCalibration::handleMagCalProgress(const mavlink::MagCalProgress &message)
{
    // After a cancel goes out, progress and reports are ignored, so acceptable cannot turn true
    // again.
    if (!isRunning() || m_step == Step::cancelling)
        return;
    m_progress.percent = message.completion_pct;
    // With two compasses, where compass 0 has succeeded and compass 1 sends progress, the map is
    // {0: success, 1: -1} and the run is not acceptable.
    m_compassStatus.insert(message.compass_id, kRunning);
    _judge();
}

void CompassCalibration::handleMagCalReport(const mavlink::MagCalReport &message)
{
    if (!isRunning() || m_step == Step::cancelling)
        return;
    m_compassStatus.insert(message.compass_id, message.cal_status);
    _judge();
}

void CompassCalibration::_judge()
{
    // An empty map is never acceptable, so a run with no report yet cannot be accepted.
    m_progress.acceptable = !m_compassStatus.isEmpty()
                            && std::all_of(m_compassStatus.cbegin(), m_compassStatus.cend(),
                                           [](int status) { return status == kSuccess; });
    if (m_progressed)
        m_progressed(m_progress);
}

void CompassCalibration::release()
{
    // Raising m_run drops any answers still out. done is cleared without being called.
    ++m_run;
    m_limit.stop();
    m_progressed = {};
    m_done = {};
    m_progress = {};
}

void CompassCalibration::stop()
{
    // Raising m_run first drops late answers, and then done is called with noLink.
    ++m_run;
    _end({CalibrationEnd::noLink, {}});
}

void CompassCalibration::_end(const CalibrationResult &result)
{
    m_limit.stop();
    if (!m_done)
        return;
    // A cancel the operator asked for is not logged.
    if (!result.succeeded() && result.end != CalibrationEnd::cancelled)
        nimbrel::print(QStringLiteral("Compass calibration ended without success (%1): %2")
                           .arg(int(result.end))
                           .arg(result.text));
    m_progressed = {};
    // acceptable is cleared so isAcceptable reads false after the end; percent is kept.
    m_progress.acceptable = false;
    // The callback is cleared before it is called, so a start() made from within it keeps its new
    // callback.
    const CalibrationDone done = std::exchange(m_done, {});
    done(result);
}
