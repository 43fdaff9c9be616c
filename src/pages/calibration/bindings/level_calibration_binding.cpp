#include "level_calibration_binding.h"

#include "level_calibration_controller.h"
#include "registry.h"

void LevelCalibrationBinding::dependencies()
{
    nimbrel::Registry::lazyPut<LevelCalibrationController>([] { return new LevelCalibrationController; });
}
