#pragma once

// The binding of "/mission_planning": the planning controller, made when the page first
// asks for it and released, with the plan, when the page closes.
class MissionPlanningBinding
{
public:
    MissionPlanningBinding() = delete;

    static void dependencies();
};
