#include "mission_planning_binding.h"

#include "mission_planning_controller.h"
#include "registry.h"

void MissionPlanningBinding::dependencies()
{
    nimbrel::Registry::lazyPut<MissionPlanningController>([] { return new MissionPlanningController; });
}
