#pragma once

#include "command_exchange.h"
#include "mission_exchange.h"
#include "parameter_exchange.h"

// The waits of the MAVLink adapter's exchanges; production values by default. Kept apart
// from the adapter so that the telemetry service can hold them without reading the adapter.
struct ExchangeTimings
{
    ParameterExchange::Timings parameters{};
    MissionExchange::Timings missions{};
    CommandExchange::Timings commands{};
};
