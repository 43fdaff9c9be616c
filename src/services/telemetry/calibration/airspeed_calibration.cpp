/*
 * Runs the airspeed-sensor calibration by sending PREFLIGHT_CALIBRATION through the command
 * exchange and reading the sensor's verdict from status texts. Success needs two things, in either
 * order: the start taken (m_taken, set on ACCEPTED or at the first IN_PROGRESS) and a "calibrated"
 * report kept in m_report. _endWhenWhole checks both. Each start raises m_run, and answers that
 * carry an older run number are dropped. Every end goes through _end, which calls the stored
 * callback once and clears it, so isRunning turns false.
 */
#include "airspeed_calibration.h"

#include "command_exchange.h"
#include "console.h"
#include "mavlink_messages.h"

#include <QRegularExpression>

namespace mavlink = nimbrel::mavlink;

namespace {

// ArduPilot's words for one sensor's result: "Airspeed 2 calibrated", and a failure
// ("Airspeed 1 not calibrated", "... calibration failed").
const QRegularExpression &sensorReport()
{
    // The capture is whatever follows "Airspeed", an optional sensor number and whitespace:
    // "Airspeed 2 calibrated" gives "calibrated", and "Airspeed calibrated" matches too.
    static const QRegularExpression pattern(QStringLiteral(R"(^Airspeed\s*\d*\s+(.*)$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// "Airspeed 1 not calibrated" yields "not calibrated", which counts as a failure here. It is
// tested before the "calibrated" prefix so it is not taken for a success.
bool isFailure(const QString &outcome)
{
    return outcome.contains(QLatin1String("fail"), Qt::CaseInsensitive)
           || outcome.startsWith(QLatin1String("not "), Qt::CaseInsensitive);
}

} // namespace

AirspeedCalibration::AirspeedCalibration(CommandExchange &commands, QObject *parent)
    : QObject(parent), m_commands(commands)
{
}

void AirspeedCalibration::start(CalibrationDone done)
{
    // The callbacks capture this number, so a later start turns their answers stale.
    const int run = ++m_run;
    m_done = std::move(done);
    m_taken = false;
    m_report.clear();
    // The start goes out with confirmation 1, as the station has always sent it.
    m_commands.sendLong(
        mavlink::CommandLong{.command = mavlink::MAV_CMD_PREFLIGHT_CALIBRATION, .confirmation = 1, .param3 = 1},
        [this, run](const CommandResult &result) { _onStartAnswered(run, result); },
        [this, run](const CommandResult &) {
            // The first IN_PROGRESS counts as the start being taken. If the report is already in,
            // the run succeeds here.
            if (run == m_run && isRunning()) {
                m_taken = true;
                _endWhenWhole();
            }
        });
}

void AirspeedCalibration::_onStartAnswered(int run, const CommandResult &result)
{
    if (run != m_run || !isRunning())
        return;
    // A refusal, or a timeout before any IN_PROGRESS, ends the run. A timeout after IN_PROGRESS
    // leaves it open for the report or finish().
    if (!result.accepted()) {
        // IN_PROGRESS took it already; its final answer is not awaited beyond the report.
        if (!m_taken || result.outcome != CommandOutcome::timedOut)
            _end(calibrationEndOf(result));
        return;
    }
    // ACCEPTED may arrive after the report, and then the run ends at once.
    m_taken = true;
    _endWhenWhole();
}

void AirspeedCalibration::handleStatusText(int, const QString &text)
{
    if (!isRunning())
        return;
    const QRegularExpressionMatch match = sensorReport().match(text);
    if (!match.hasMatch())
        return;
    const QString outcome = match.captured(1);
    // A failure report ends the run as refused with the whole text, even when the start was taken.
    // Matching texts that neither fail nor begin with "calibrated" are ignored.
    if (isFailure(outcome)) {
        _end({CalibrationEnd::refused, text});
    } else if (outcome.startsWith(QLatin1String("calibrated"), Qt::CaseInsensitive)) {
        m_report = text;
        _endWhenWhole();
    }
}

void AirspeedCalibration::finish()
{
    // This does nothing once the run has ended, because _end finds no callback.
    _end({CalibrationEnd::notConfirmed, {}});
}

void AirspeedCalibration::_endWhenWhole()
{
    if (m_taken && !m_report.isEmpty())
        _end({CalibrationEnd::succeeded, m_report});
}

void AirspeedCalibration::_end(const CalibrationResult &result)
{
    // With no callback the run has already ended or never started. Late answers and texts are
    // dropped here.
    if (!m_done)
        return;
    if (!result.succeeded())
        nimbrel::print(QStringLiteral("Airspeed calibration ended without success (%1): %2").arg(int(result.end)).arg(result.text));
    // The callback is cleared before it is called, so isRunning is false inside it. A start() made
    // from within the callback keeps its new callback.
    const CalibrationDone done = std::exchange(m_done, {});
    done(result);
}
