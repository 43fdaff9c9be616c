/*
 * Drives the aircraft-led accelerometer run through the telemetry service. startCalibration resets
 * the page and hands the service a position callback and an end callback. Each position request
 * enables "next". nextStep disables it and sends the confirmation. The end either completes the
 * run or resets it and picks a toast. After any run stops, a short restart guard makes the guide
 * ignore a start tap.
 */
#include "accelerometer_calibration_controller.h"

#include "log_util.h"
#include "translator.h"
#include "ui_util.h"

#include <QPointer>

namespace {

const QString kStarted = QStringLiteral("page.accelerometer_calibration.status.started");
const QString kReady = QStringLiteral("page.accelerometer_calibration.status.ready_for_next");
const QString kInProgress = QStringLiteral("page.accelerometer_calibration.status.in_progress");
const QString kCompleted = QStringLiteral("page.accelerometer_calibration.status.completed");
const QString kCancelled = QStringLiteral("page.accelerometer_calibration.status.cancelled");

// Step n gets the key prefix "page.accelerometer_calibration.stepn.": the third entry yields
// ...step3.title, ...step3.desc and the image assets/images/calibration/accel_right.png.
QVariantList buildSteps()
{
    struct Step
    {
        const char *picture;
        const char *icon;
    };
    static constexpr Step kTable[] = {
        {"accel_level", "border_horizontal"}, {"accel_left", "arrow_back"},     {"accel_right", "arrow_forward"},
        {"accel_nose_down", "arrow_downward"}, {"accel_nose_up", "arrow_upward"}, {"accel_back", "flip_to_back"},
    };
    QVariantList steps;
    int number = 1;
    for (const Step &step : kTable) {
        // The number is 1-based and follows the table order, so reordering the table renumbers the
        // translation keys.
        const QString key = QStringLiteral("page.accelerometer_calibration.step%1.").arg(number++);
        steps << QVariantMap{
            {QStringLiteral("title"), nimbrel::tr(key + QStringLiteral("title"))},
            {QStringLiteral("description"), nimbrel::tr(key + QStringLiteral("desc"))},
            {QStringLiteral("image"), QStringLiteral("assets/images/calibration/%1.png").arg(QLatin1String(step.picture))},
            {QStringLiteral("icon"), QString::fromLatin1(step.icon)},
        };
    }
    return steps;
}

} // namespace

// The guard's callback does nothing; only whether it is still active matters.
AccelerometerCalibrationController::AccelerometerCalibrationController(Services services, QObject *parent)
    : CalibrationController(rotation | pulse | success, services, parent), m_steps(buildSteps()), m_restartGuard(this, [] {})
{
    // The guard takes the timings' clock, so a test clock also drives it.
    m_restartGuard.setClock(timings().clock);
    // The captured flag remembers the previous state, so the guard starts only when a run goes
    // from running to stopped, not when a stop repeats.
    connect(this, &CalibrationController::isCalibratingChanged, this, [this, running = false]() mutable {
        if (running && !isCalibrating())
            m_restartGuard.start(timings().restartGuard);
        running = isCalibrating();
    });
}

void AccelerometerCalibrationController::startFromGuide()
{
    if (!m_restartGuard.isActive())
        startCalibration();
}

QVariantMap AccelerometerCalibrationController::getCurrentStepInfo() const
{
    const int position = currentPosition();
    // Positions outside 1 to 6 fall back to index 0: position 0 shows step 1 and position 4 shows
    // index 3.
    return m_steps.at(position >= 1 && position <= kSteps ? position - 1 : 0).toMap();
}

void AccelerometerCalibrationController::_setReady(bool ready)
{
    setIsPositionReady(ready);
    setCanProceed(ready);
}

void AccelerometerCalibrationController::_resetRun()
{
    setCurrentPosition(0);
    _setReady(false);
}

// Armed or not, the start goes out: the aircraft itself refuses it while armed.
void AccelerometerCalibrationController::startCalibration()
{
    setCalibrating(true);
    // Calibrating is set first, so the animations start before the page shows position 0.
    _resetRun();
    setStatusMessage(kStarted);
    setCompleted(false);
    startRun([this](TelemetryService &service, CalibrationDone done) {
        // The service may ask for a position after the page is gone; the weak pointer drops such
        // calls.
        service.startAccelerometerCalibration([self = QPointer(this)](int position) {
            if (self)
                self->_onPositionAsked(position);
        }, std::move(done));
    }, [this](const CalibrationResult &result) { _onEnd(result); });
}

void AccelerometerCalibrationController::_onPositionAsked(int position)
{
    // Requests arriving after a cancel or end are ignored, so "next" cannot come back on.
    if (!isCalibrating())
        return;
    setCurrentPosition(position);
    _setReady(true);
    setStatusMessage(kReady);
}

void AccelerometerCalibrationController::nextStep()
{
    // Disabling before sending stops a second tap from sending a second confirmation.
    if (!canProceed() || !telemetryService())
        return;
    _setReady(false);
    setStatusMessage(kInProgress);
    telemetryService()->confirmAccelerometerPosition();
}

void AccelerometerCalibrationController::_onEnd(const CalibrationResult &result)
{
    // An end after the page already stopped the run, for example through cancel, changes nothing.
    if (!isCalibrating())
        return;
    if (result.succeeded()) {
        completeCalibration();
        return;
    }
    // Read before _endRun, which resets the position to 0.
    const bool led = currentPosition() > 0; // the aircraft had asked for a position
    _endRun();
    if (result.end == CalibrationEnd::noLink) {
        LogUtil::e(QStringLiteral("Accelerometer calibration not started: ") + result.text);
    } else if (result.end == CalibrationEnd::refused && result.text.isEmpty() && led) {
        UiUtil::showErrorSnackBar(nimbrel::tr(kCancelled)); // the aircraft's end marker, without its words
    } else if (result.end != CalibrationEnd::cancelled) {
        showUnsuccessful(result, QStringLiteral("calibration.no_answer"));
    }
}

void AccelerometerCalibrationController::completeCalibration()
{
    setCalibrating(false);
    setStatusMessage(kCompleted);
    setCompleted(true);
    playSuccess();
}

// Back to the guide; the aircraft has no command to stop its run.
void AccelerometerCalibrationController::cancelCalibration()
{
    // The local reset below also happens when no service or run exists.
    if (isCalibrating() && telemetryService())
        telemetryService()->cancelAccelerometerCalibration();
    _endRun();
}

void AccelerometerCalibrationController::_endRun()
{
    setCalibrating(false);
    _resetRun();
    setStatusMessage(kCancelled);
    setCompleted(false);
}
