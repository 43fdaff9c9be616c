#pragma once

#include "calibration_controller.h"
#include "clock.h"

#include <QtQml/qqmlregistration.h>

// The board-level calibration: PREFLIGHT_CALIBRATION with param5 = 2, then a wait for the
// aircraft's "Trim OK" (the success view) or one of its refusals (back to the guide view
// with its text). When nothing comes within the time-out the page goes back to the guide
// view and says the flight controller did not confirm: success is shown only when the
// aircraft said so. Registered by LevelCalibrationBinding.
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
    explicit LevelCalibrationController(QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    Q_INVOKABLE void startCalibration();
    void completeCalibration();
    void cancelCalibration();

private:
    void _onStatusText();
    void _takeTrims(const QString &text);
    void _onTimeout();

    nimbrel::ClockTimer m_timeoutTimer;
};
