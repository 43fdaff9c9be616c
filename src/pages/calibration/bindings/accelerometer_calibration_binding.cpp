/*
 * Registers the accelerometer controller lazily; the services are looked up when it is first made.
 */
#include "accelerometer_calibration_binding.h"

#include "accelerometer_calibration_controller.h"
#include "calibration_services.h"
#include "registry.h"

void AccelerometerCalibrationBinding::dependencies()
{
    nimbrel::Registry::lazyPut<AccelerometerCalibrationController>([] { return new AccelerometerCalibrationController(calibrationServices()); });
}
