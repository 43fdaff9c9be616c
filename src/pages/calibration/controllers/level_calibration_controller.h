#pragma once

#include "calibration_controller.h"

#include <QtQml/qqmlregistration.h>

// The board-level calibration page: starts the run (LevelCalibration) and shows its end.
// Success (the success view, with the trims) only when the aircraft reported it; a
// refusal goes back to the guide view with the aircraft's reason, silence with a warning
// that says the flight controller did not answer or did not confirm. Registered by
// LevelCalibrationBinding.
class LevelCalibrationController : public CalibrationController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the level page's binding registers it")

    // The three values of the last "Trim OK" text, as read.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, double, rollTrim, setRollTrim, 0.0)
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, double, pitchTrim, setPitchTrim, 0.0)
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, double, yawTrim, setYawTrim, 0.0)

public:
    explicit LevelCalibrationController(Services services, QObject *parent = nullptr);

    Q_INVOKABLE void startCalibration();
    void completeCalibration();
    void cancelCalibration();

private:
    void _onEnd(const CalibrationResult &result);
    void _takeTrims(const QString &report);
};
