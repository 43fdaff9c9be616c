/*
 * Registers the compass controller lazily, finding the services only when it is first made.
 */
#include "compass_calibration_binding.h"

#include "compass_calibration_controller.h"
#include "calibration_services.h"
#include "registry.h"

void CompassCalibrationBinding::dependencies()
{
    nimbrel::Registry::lazyPut<CompassCalibrationController>([] { return new CompassCalibrationController(calibrationServices()); });
}
