#pragma once

#include "connection_service.h"
#include "connection_state.h"
#include "fake_vehicle.h"
#include "telemetry_service.h"
#include "test_environment.h"

#include <chrono>

// The station as the home page registers it: the link state, the telemetry service and
// the connection service, which hands each chunk of its transport to the telemetry
// service and starts protocol detection when the link comes up. A fresh store and
// registry for each.
struct Station
{
    TestEnvironment env;
    ConnectionState *state = nullptr;
    TelemetryService *service = nullptr;
    ConnectionService *connection = nullptr;

    explicit Station(const TelemetryService::Timings &timings = {.detection = std::chrono::seconds(3)});

    // Connects over TCP to `vehicle` and waits until both ends see the link.
    bool connectTo(FakeVehicle &vehicle);
    // Connects over UDP to `vehicle` at 127.0.0.1, as ArduPilot's simulator talks: the
    // vehicle sends to the station's port from a port of its own. Gives the station's port.
    quint16 connectUdpTo(FakeVehicle &vehicle);
};
