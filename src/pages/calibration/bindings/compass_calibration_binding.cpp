#include "compass_calibration_binding.h"

#include "compass_calibration_controller.h"
#include "registry.h"

void CompassCalibrationBinding::dependencies()
{
    nimbrel::Registry::lazyPut<CompassCalibrationController>([] { return new CompassCalibrationController; });
}
