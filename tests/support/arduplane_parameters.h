#pragma once

#include "fake_vehicle.h"

#include <QList>

// A parameter list as an ArduPlane 4.7 on a small fixed-wing aircraft announces it: real
// names, plausible values and the types ArduPilot gives them (INT8, INT16, INT32 or
// REAL32), in groups as the autopilot sends them. Not every parameter of the firmware,
// but every one that the station's pages name and the common tuning ones.
QList<FakeVehicle::Parameter> arduPlaneParameters();
