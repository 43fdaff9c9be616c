#pragma once

#include "calibration_controller.h"

#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The six-position accelerometer calibration page. The run (AccelerometerCalibration) is
// led by the flight controller: it asks for each position, the operator places the
// aircraft and confirms with "next", and the run ends with the aircraft's report. A
// confirmation that is lost is asked for again by the aircraft, which enables "next"
// again. No armed guard: the aircraft's own refusal ends the run. Registered by
// AccelerometerCalibrationBinding.
class AccelerometerCalibrationController : public CalibrationController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the accelerometer page's binding registers it")
    Q_PROPERTY(QVariantList calibrationSteps READ calibrationSteps CONSTANT)
    Q_PROPERTY(QVariantMap currentStep READ getCurrentStepInfo NOTIFY currentPositionChanged)

    // The position 1 to 6 last asked for and taken; 0: none yet.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, int, currentPosition, setCurrentPosition, 0)
    // The key of the in-progress view's status sentence.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, QString, statusMessage, setStatusMessage)
    // The next button is enabled; set together with isPositionReady.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, canProceed, setCanProceed, false)
    // A position request waits for the operator.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, isPositionReady, setIsPositionReady, false)

public:
    static constexpr int kSteps = 6;

    explicit AccelerometerCalibrationController(Services services, QObject *parent = nullptr);

    // Six maps of "title", "description" (translated), "image" (a resource path) and "icon".
    const QVariantList &calibrationSteps() const { return m_steps; }
    // The step of currentPosition when it is 1 to 6, else the first.
    Q_INVOKABLE QVariantMap getCurrentStepInfo() const;

    Q_INVOKABLE void startCalibration();
    // The guide's start button: a tap within the restart guard after a run ended is the
    // second half of a quick double tap on the run's last button, and is ignored.
    Q_INVOKABLE void startFromGuide();
    Q_INVOKABLE void nextStep();
    Q_INVOKABLE void cancelCalibration();
    void completeCalibration();

private:
    void _onPositionAsked(int position);
    void _onEnd(const CalibrationResult &result);
    void _endRun();
    void _resetRun();
    void _setReady(bool ready);

    const QVariantList m_steps;
    nimbrel::ClockTimer m_restartGuard;
};
