#pragma once

// The binding of "/fc_calibration/rc": the page's controller, made when the page first asks
// for it and released, with its close step, when the page closes.
class RcCalibrationBinding
{
public:
    RcCalibrationBinding() = delete;

    static void dependencies();
};
