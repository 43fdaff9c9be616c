#pragma once

// The binding of "/fc_calibration/airspeed": the page's controller, made when the page first
// asks for it and released, with its close step, when the page closes.
class AirspeedCalibrationBinding
{
public:
    AirspeedCalibrationBinding() = delete;

    static void dependencies();
};
