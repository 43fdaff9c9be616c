#pragma once

// The binding of "/fc_calibration/compass": the page's controller, made when the page
// first asks for it and released, with its close step, when the page closes.
class CompassCalibrationBinding
{
public:
    CompassCalibrationBinding() = delete;

    static void dependencies();
};
