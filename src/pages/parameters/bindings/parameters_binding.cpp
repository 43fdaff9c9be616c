/*
 * Registers a lazy factory for the parameter list's controller. The telemetry and connection
 * services are looked up only when the controller is first requested.
 */
#include "parameters_binding.h"

#include "connection_service.h"
#include "parameters_controller.h"
#include "registry.h"
#include "telemetry_service.h"

void ParametersBinding::dependencies()
{
    nimbrel::Registry::lazyPut<ParametersController>([] {
        return new ParametersController(nimbrel::Registry::find<TelemetryService>(),
                                        nimbrel::Registry::find<ConnectionService>());
    });
}
