/*
 * Runs the board-level calibration. start sends PREFLIGHT_CALIBRATION with the accelerometer-trim
 * value in param5 and starts the report wait. A "Trim OK" status text ends the run as succeeded, a
 * refused start ends it through calibrationEndOf, and the wait firing ends it as not confirmed.
 * Answers to an earlier start are dropped by the run number.
 */
#include "level_calibration.h"

#include "command_exchange.h"
#include "console.h"

#include <QRegularExpression>

namespace mavlink = nimbrel::mavlink;

LevelCalibration::LevelCalibration(CommandExchange &commands, QObject *parent)
    : QObject(parent), m_commands(commands),
      m_reportWait(this, [this] { _end({CalibrationEnd::notConfirmed, {}}); })
{
}

void LevelCalibration::setTimings(const Timings &timings)
{
    m_timings = timings;
    m_reportWait.setClock(timings.clock);
}

void LevelCalibration::start(CalibrationDone done)
{
    const int run = ++m_run;
    m_done = std::move(done);
    // The wait counts from the start rather than from the answer, so a slow acceptance leaves less
    // time for the report.
    m_reportWait.start(m_timings.report);
    m_commands.send(mavlink::MAV_CMD_PREFLIGHT_CALIBRATION,
                    {0, 0, 0, 0, float(mavlink::PREFLIGHT_CALIBRATION_ACCELEROMETER_TRIM), 0, 0},
                    [this, run](const CommandResult &result) { _onStartAnswered(run, result); });
}

// The report may come before the answer; a taken start then waits on for it.
void LevelCalibration::_onStartAnswered(int run, const CommandResult &result)
{
    // An accepted start ends nothing; only the report or the wait ends the run.
    if (run != m_run || !isRunning() || result.accepted())
        return;
    _end(calibrationEndOf(result));
}

void LevelCalibration::handleStatusText(int, const QString &text)
{
    // Only the prefix is matched, so any text beginning "Trim OK" succeeds, whether or not it
    // carries values.
    if (isRunning() && text.startsWith(QLatin1String("Trim OK")))
        _end({CalibrationEnd::succeeded, text});
}

void LevelCalibration::_end(const CalibrationResult &result)
{
    // The wait is stopped on every end, including a repeated one, so it cannot fire after the run.
    m_reportWait.stop();
    if (!m_done)
        return;
    if (!result.succeeded())
        nimbrel::print(QStringLiteral("Level calibration ended without success (%1): %2").arg(int(result.end)).arg(result.text));
    const CalibrationDone done = std::exchange(m_done, {});
    done(result);
}

std::optional<std::array<double, 3>> LevelCalibration::trimsOf(const QString &report)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(Trim OK: roll=([\-\d\.]+) pitch=([\-\d\.]+) yaw=([\-\d\.]+))"));
    const QRegularExpressionMatch match = pattern.match(report);
    if (!match.hasMatch())
        return std::nullopt;
    std::array<double, 3> trims{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const double value = match.captured(i + 1).toDouble(&ok);
        trims[i] = ok ? value : 0.0;
    }
    return trims;
}
