/*
 * Gives the registry a factory that builds ParametersController on demand.
 */
#include "parameters_binding.h"

#include "parameters_controller.h"
#include "registry.h"

void ParametersBinding::dependencies()
{
    nimbrel::Registry::lazyPut<ParametersController>([] { return new ParametersController; });
}
