/*
 * Registers the RC controller lazily, finding the services only when it is first made.
 */
#include "rc_calibration_binding.h"

#include "rc_calibration_controller.h"
#include "calibration_services.h"
#include "registry.h"

void RcCalibrationBinding::dependencies()
{
    nimbrel::Registry::lazyPut<RcCalibrationController>([] { return new RcCalibrationController(calibrationServices()); });
}
