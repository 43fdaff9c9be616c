/*
 * Plays the vehicle's part in the sensor calibrations, driven by incoming COMMAND_LONGs and three
 * timers. The accelerometer calibration is a small state machine. m_step names the awaited
 * position (0: none), m_sampling refuses confirmations while m_sample runs, and m_repeat resends
 * the awaited position or, once all six are sampled, the result marker. Commands it does not own
 * go to the compass responder.
 */
#include "calibration_responder.h"

#include "fake_vehicle.h"
#include "mavlink_enums.h"

using namespace nimbrel::mavlink;

namespace {

const char *const kPositionNames[] = {"level", "on its LEFT side", "on its RIGHT side", "nose DOWN", "nose UP",
                                      "on its BACK"};

} // namespace

CalibrationResponder::CalibrationResponder(FakeVehicle &vehicle)
    : QObject(&vehicle), m_vehicle(vehicle), m_compass(vehicle)
{
    m_sample.setSingleShot(true);
    m_airspeed.setSingleShot(true);
    // One timer serves both phases: while a step is awaited m_step is non-zero and is resent;
    // after the finish m_step is 0 and the marker is resent instead.
    connect(&m_repeat, &QTimer::timeout, this, [this] { sendPosition(m_step ? m_step : m_marker); });
    connect(&m_sample, &QTimer::timeout, this, &CalibrationResponder::sampleStep);
    connect(&m_airspeed, &QTimer::timeout, this,
            [this] { m_vehicle.sendText(MAV_SEVERITY_INFO, QStringLiteral("Airspeed 1 calibrated")); });
}

int CalibrationResponder::answer(const CommandLong &command)
{
    if (command.command == MAV_CMD_PREFLIGHT_CALIBRATION)
        return preflightCalibration(command);
    if (command.command == MAV_CMD_ACCELCAL_VEHICLE_POS)
        return vehiclePosition(int(command.param1));
    // The compass part's result, -1 included, is passed back unchanged to FakeVehicle.
    return m_compass.answer(command);
}

int CalibrationResponder::preflightCalibration(const CommandLong &command)
{
    if (m_vehicle.armed()) {
        m_vehicle.sendText(MAV_SEVERITY_CRITICAL, QStringLiteral("Disarm to allow calibration"));
        return MAV_RESULT_FAILED;
    }
    if (command.param5 == 1) {
        startAccelCalibration();
        return MAV_RESULT_ACCEPTED;
    }
    if (command.param5 == 2) {
        // An empty reply means the vehicle stays silent yet accepts. A reply not starting with
        // "Trim OK" goes out as a warning, and the command fails.
        if (m_levelReply.isEmpty())
            return MAV_RESULT_ACCEPTED;
        const bool trimmed = m_levelReply.startsWith(QLatin1String("Trim OK"));
        m_vehicle.sendText(trimmed ? MAV_SEVERITY_INFO : MAV_SEVERITY_WARNING, m_levelReply);
        return trimmed ? MAV_RESULT_ACCEPTED : MAV_RESULT_FAILED;
    }
    // The airspeed calibration is accepted at once; its completion text follows from m_airspeed
    // after airspeedMs.
    if (command.param3 == 1) {
        m_vehicle.sendText(MAV_SEVERITY_INFO, QStringLiteral("Airspeed 1 calibration started"));
        m_airspeed.start(m_timings.airspeedMs);
        return MAV_RESULT_ACCEPTED;
    }
    return MAV_RESULT_FAILED;
}

void CalibrationResponder::startAccelCalibration()
{
    // A restart drops a marker still being repeated and any sampling in progress, so a second
    // start always begins again at position 1.
    m_marker = 0;
    m_sampling = false;
    m_sample.stop();
    m_step = 1;
    requestStep();
}

void CalibrationResponder::requestStep()
{
    m_vehicle.sendText(MAV_SEVERITY_INFO, QStringLiteral("Place vehicle %1 and press any key.")
                                  .arg(QLatin1String(kPositionNames[m_step - 1])));
    sendPosition(m_step);
    m_repeat.start(m_timings.requestEveryMs);
}

// Only the position waited for is taken; anything else is refused.
int CalibrationResponder::vehiclePosition(int position)
{
    // Refused when no calibration runs, while the previous position is still being sampled, or for
    // any other position: at step 2, a confirmation of 3 fails.
    if (m_step == 0 || m_sampling || position != m_step)
        return MAV_RESULT_FAILED;
    m_sampling = true;
    m_repeat.stop();
    m_sample.start(m_timings.samplingMs);
    return MAV_RESULT_ACCEPTED;
}

void CalibrationResponder::sampleStep()
{
    m_sampling = false;
    // Steps 1 to 5 move on to the next position, which restarts m_repeat; sampling step 6 ends the
    // calibration.
    if (m_step < 6) {
        ++m_step;
        requestStep();
        return;
    }
    finishAccelCalibration();
}

void CalibrationResponder::finishAccelCalibration()
{
    m_step = 0;
    m_vehicle.sendText(m_accelFails ? MAV_SEVERITY_CRITICAL : MAV_SEVERITY_INFO, m_accelFails ? QStringLiteral("Calibration FAILED")
                                                                      : QStringLiteral("Calibration successful"));
    // m_step is already 0, so from here m_repeat resends this marker instead of a position.
    m_marker = int(m_accelFails ? ACCELCAL_VEHICLE_POS_FAILED : ACCELCAL_VEHICLE_POS_SUCCESS);
    sendPosition(m_marker);
    m_repeat.start(m_timings.requestEveryMs);
}

void CalibrationResponder::sendPosition(int value)
{
    // The request is a COMMAND_LONG addressed to system 255, carrying the position or marker in
    // param1.
    m_vehicle.send(CommandLong{.target_system = 255, .command = MAV_CMD_ACCELCAL_VEHICLE_POS, .param1 = float(value)});
}
