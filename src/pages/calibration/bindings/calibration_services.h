#pragma once

#include "calibration_controller.h"
#include "connection_state.h"
#include "registry.h"
#include "telemetry_service.h"

// What every calibration page's binding hands its controller: the services registered now.
inline CalibrationController::Services calibrationServices()
{
    return {.telemetry = nimbrel::Registry::find<TelemetryService>(), .link = nimbrel::Registry::find<ConnectionState>()};
}
