/*
 * Runs the board-level calibration page. startCalibration opens a run through the base's startRun,
 * which takes only the done callback and the report wait. _onEnd reads the trims from the success
 * text and shows success, or resets and shows why the run failed. completeCalibration and
 * cancelCalibration only change this page's state and send nothing to the aircraft.
 */
#include "level_calibration_controller.h"

#include "level_calibration.h"
#include "log_util.h"
#include "number_text.h"

LevelCalibrationController::LevelCalibrationController(Services services, QObject *parent) : CalibrationController(success, services, parent) {}

void LevelCalibrationController::startCalibration()
{
    if (refuseWhileArmed())
        return;
    setCalibrating(true);
    setCompleted(false);
    const LevelCalibration::Timings wait{.report = timings().levelTimeout, .clock = timings().clock};
    startRun([wait](TelemetryService &service, CalibrationDone done) {
        service.startBoardLevelCalibration(std::move(done), wait);
    }, [this](const CalibrationResult &result) { _onEnd(result); });
}

void LevelCalibrationController::_onEnd(const CalibrationResult &result)
{
    // An end arriving after the page already left the run is ignored.
    if (!isCalibrating())
        return;
    if (result.succeeded()) {
        // The trims are set before completing, so the success view shows them when it appears.
        _takeTrims(result.text);
        completeCalibration();
        return;
    }
    cancelCalibration();
    const QString shown = showUnsuccessful(result, QStringLiteral("page.level_calibration.not_confirmed"));
    // The text shown to the operator is logged if there is any; otherwise the aircraft's own text
    // is logged.
    LogUtil::w(QStringLiteral("Level calibration did not succeed: ") + (shown.isEmpty() ? result.text : shown));
}

void LevelCalibrationController::_takeTrims(const QString &report)
{
    const auto trims = LevelCalibration::trimsOf(report);
    // If the report cannot be parsed, the old trims stay, and the run still counts as a success.
    if (!trims)
        return;
    // trimsOf gives roll, pitch and yaw in that order.
    setRollTrim((*trims)[0]);
    setPitchTrim((*trims)[1]);
    setYawTrim((*trims)[2]);
    using nimbrel::NumberText::shortest;
    LogUtil::d(QStringLiteral("Level calibration done: roll=%1, pitch=%2, yaw=%3")
                   .arg(shortest(rollTrim()), shortest(pitchTrim()), shortest(yawTrim())));
}

void LevelCalibrationController::completeCalibration()
{
    setCalibrating(false);
    setCompleted(true);
    playSuccess();
}

void LevelCalibrationController::cancelCalibration()
{
    setCalibrating(false);
    setCompleted(false);
}
