/*
 * Registers the level controller lazily, finding the services only when it is first made.
 */
#include "level_calibration_binding.h"

#include "level_calibration_controller.h"
#include "calibration_services.h"
#include "registry.h"

void LevelCalibrationBinding::dependencies()
{
    nimbrel::Registry::lazyPut<LevelCalibrationController>([] { return new LevelCalibrationController(calibrationServices()); });
}
