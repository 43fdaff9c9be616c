/*
 * Registers the airspeed controller lazily, finding the services only when it is first made.
 */
#include "airspeed_calibration_binding.h"

#include "airspeed_calibration_controller.h"
#include "calibration_services.h"
#include "registry.h"

void AirspeedCalibrationBinding::dependencies()
{
    nimbrel::Registry::lazyPut<AirspeedCalibrationController>([] { return new AirspeedCalibrationController(calibrationServices()); });
}
