#include "airspeed_calibration_binding.h"

#include "airspeed_calibration_controller.h"
#include "registry.h"

void AirspeedCalibrationBinding::dependencies()
{
    nimbrel::Registry::lazyPut<AirspeedCalibrationController>([] { return new AirspeedCalibrationController; });
}
