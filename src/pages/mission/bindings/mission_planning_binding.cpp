/*
 * Registers only a factory. The planning controller is built on its first lookup, from the
 * telemetry and plan services registered by then.
 */
#include "mission_planning_binding.h"

#include "mission_plan_service.h"
#include "mission_planning_controller.h"
#include "registry.h"
#include "telemetry_service.h"

void MissionPlanningBinding::dependencies()
{
    using nimbrel::Registry;
    Registry::lazyPut<MissionPlanningController>([] {
        return new MissionPlanningController(Registry::find<TelemetryService>(), Registry::find<MissionPlanService>());
    });
}
