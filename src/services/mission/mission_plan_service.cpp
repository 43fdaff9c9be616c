/*
 * Defines only the constructor; the plan and view live in header members.
 */
#include "mission_plan_service.h"

MissionPlanService::MissionPlanService(QObject *parent) : QObject(parent) {}
