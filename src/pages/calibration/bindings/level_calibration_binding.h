#pragma once

// The binding of "/fc_calibration/level": the page's controller, made when the page first
// asks for it and released, with its close step, when the page closes.
class LevelCalibrationBinding
{
public:
    LevelCalibrationBinding() = delete;

    static void dependencies();
};
