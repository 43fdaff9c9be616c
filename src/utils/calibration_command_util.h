#pragma once

#include "app_enums.h"
#include "mavlink_command_util.h"
#include "mavlink_enums.h"
#include "result.h"

#include <array>

// The COMMAND_LONG messages that start and steer the flight controller's sensor
// calibrations, sent as MavlinkCommandUtil sends (the station's MAVLink 2 frame to the
// outlet's target system, component 0). Each operation ends once its frame is handed to
// the link; a write that fails (no link too) is printed twice (the send, then the
// operation) and given to the caller. The
// aircraft answers with telemetry: STATUSTEXT, position requests, MAG_CAL_PROGRESS/REPORT.
class CalibrationCommandUtil
{
public:
    CalibrationCommandUtil() = delete;

    // The optional parameters of a calibration command; 0 when not given.
    struct Options
    {
        double param2 = 0;
        double param3 = 0;
        double param5 = 0;
        int confirmation = 0;
    };

    // param1 to param7 of the PREFLIGHT_CALIBRATION of each kind; only param5 differs.
    static std::array<double, 7> parametersOf(CalibrationType type);

    static nimbrel::Result<void> sendCalibrationCommand(nimbrel::mavlink::MavCmd command, double param1,
                                                        const Options &options,
                                                        const MavlinkCommandUtil::Outlet &outlet);
    // MAV_CMD_PREFLIGHT_CALIBRATION of the kind: accelerometer or board level.
    static nimbrel::Result<void> startCalibration(CalibrationType type, const MavlinkCommandUtil::Outlet &outlet);
    // The vehicle position the accelerometer calibration asked for is taken (1 level ..
    // 6 on its back, ACCELCAL_VEHICLE_POS).
    static nimbrel::Result<void> sendAccelCalPosition(int position, const MavlinkCommandUtil::Outlet &outlet);
    // Every compass, retried on failure, saved automatically.
    static nimbrel::Result<void> startMagCalibration(const MavlinkCommandUtil::Outlet &outlet);
    static nimbrel::Result<void> acceptMagCalibration(const MavlinkCommandUtil::Outlet &outlet);
    static nimbrel::Result<void> cancelMagCalibration(const MavlinkCommandUtil::Outlet &outlet);
};
