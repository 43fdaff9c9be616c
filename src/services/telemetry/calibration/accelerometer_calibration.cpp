#include "accelerometer_calibration.h"

#include "command_exchange.h"
#include "console.h"
#include "mavlink_messages.h"

namespace mavlink = nimbrel::mavlink;

namespace {

constexpr int kSteps = 6;

} // namespace

AccelerometerCalibration::AccelerometerCalibration(CommandExchange &commands, QObject *parent)
    : QObject(parent), m_commands(commands)
{
}

void AccelerometerCalibration::start(PositionAsked asked, CalibrationDone done)
{
    const int run = ++m_run;
    m_asked = std::move(asked);
    m_done = std::move(done);
    m_asking = 0;
    m_lastValue = 0;
    m_confirmed = false;
    m_requestTaken = false;
    m_armedSaid = false;
    m_failureText.clear();
    m_commands.send(mavlink::MAV_CMD_PREFLIGHT_CALIBRATION,
                    {0, 0, 0, 0, float(mavlink::PREFLIGHT_CALIBRATION_ACCELEROMETER_FULL), 0, 0},
                    [this, run](const CommandResult &result) { _onStartAnswered(run, result); });
}

// The requests may come before the answer; a taken start then goes on as they lead it.
void AccelerometerCalibration::_onStartAnswered(int run, const CommandResult &result)
{
    if (run != m_run || !isRunning() || result.accepted())
        return;
    _end(calibrationEndOf(result, m_armedSaid || saysArmed(result.reason)));
}

void AccelerometerCalibration::confirmPosition()
{
    if (!isRunning() || m_asking == 0)
        return;
    const int position = m_asking;
    m_confirmed = true;
    // Sent once: a confirmation the aircraft missed, it asks for again.
    m_commands.sendLong(
        mavlink::CommandLong{.command = mavlink::MAV_CMD_ACCELCAL_VEHICLE_POS, .param1 = float(position)},
        [position](const CommandResult &result) {
            if (!result.accepted())
                nimbrel::print(QStringLiteral("Accelerometer position %1 not taken (%2): %3")
                                   .arg(position)
                                   .arg(int(result.outcome))
                                   .arg(result.reason));
        },
        {}, CommandExchange::Resend::never);
}

void AccelerometerCalibration::cancel()
{
    _end({CalibrationEnd::cancelled, {}});
}

void AccelerometerCalibration::stop()
{
    _end({CalibrationEnd::noLink, {}});
}

void AccelerometerCalibration::handlePositionRequest(int value)
{
    if (!isRunning() || value <= 0 || _takeMarker(value))
        return;
    const bool repeated = value == m_lastValue;
    m_lastValue = value;
    if (value > kSteps) {
        if (!repeated)
            nimbrel::print(QStringLiteral("Accelerometer calibration: position %1 asked for, not one of 1-6").arg(value));
        return;
    }
    // The aircraft repeats a request until it is named back; after that, the same request
    // means the confirmation was lost.
    if (value == m_asking && !m_confirmed)
        return;
    m_asking = value;
    m_confirmed = false;
    m_requestTaken = true;
    nimbrel::print(QStringLiteral("Accelerometer calibration: position %1 asked for").arg(value));
    m_asked(value);
}

// Only a run that has taken a request ends by a marker: the aircraft repeats the marker of
// its last run until a new one asks for a position.
bool AccelerometerCalibration::_takeMarker(int value)
{
    const bool succeeded = value == int(mavlink::ACCELCAL_VEHICLE_POS_SUCCESS);
    if (!succeeded && value != int(mavlink::ACCELCAL_VEHICLE_POS_FAILED))
        return false;
    if (m_requestTaken)
        _end(succeeded ? CalibrationResult{CalibrationEnd::succeeded, {}}
                       : CalibrationResult{CalibrationEnd::refused, m_failureText});
    return true;
}

void AccelerometerCalibration::handleStatusText(int, const QString &text)
{
    if (!isRunning())
        return;
    m_armedSaid = m_armedSaid || saysArmed(text);
    if (text.contains(QLatin1String("Calibration FAILED")))
        m_failureText = text; // the end marker follows; texts may come between
    if (text.contains(QLatin1String("Calibration successful")))
        _end({CalibrationEnd::succeeded, text});
    else if (text.contains(QLatin1String("Calibration failed")) || text.contains(QLatin1String("Calibration cancelled")))
        _end({CalibrationEnd::refused, text});
}

void AccelerometerCalibration::_end(const CalibrationResult &result)
{
    if (!m_done)
        return;
    if (!result.succeeded())
        nimbrel::print(QStringLiteral("Accelerometer calibration ended without success (%1): %2")
                           .arg(int(result.end))
                           .arg(result.text));
    m_asked = {};
    const CalibrationDone done = std::exchange(m_done, {});
    done(result);
}
