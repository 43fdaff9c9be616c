#pragma once

// The binding of "/fc_calibration/accelerometer": the page's controller, made when the
// page first asks for it and released, with its close step, when the page closes.
class AccelerometerCalibrationBinding
{
public:
    AccelerometerCalibrationBinding() = delete;

    static void dependencies();
};
