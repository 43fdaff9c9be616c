/*
 * Turns each calibration step into one COMMAND_LONG message for the outlet's target system and
 * sends it as a frame from MavlinkCommandUtil. Every public call goes through
 * sendCalibrationCommand, which prints a failed send with its own prefix. startCalibration,
 * sendAccelCalPosition and startMagCalibration pass that result through reported() again, so their
 * failures are printed twice, once per prefix. Accept and cancel print only the send's text.
 */
#include "calibration_command_util.h"

#include "console.h"
#include "mavlink_command_util.h"
#include "mavlink_messages.h"

namespace mavlink = nimbrel::mavlink;
using nimbrel::Error;
using nimbrel::Result;

namespace {

// Prints the operation's own failure text after the send's and passes the failure on.
Result<void> reported(Result<void> result, const QString &prefix)
{
    if (!result)
        nimbrel::print(prefix + result.error());
    return result;
}

} // namespace

// startCalibration reads only index 4 of this array; a type outside the switch gets all zeros.
std::array<double, 7> CalibrationCommandUtil::parametersOf(CalibrationType type)
{
    switch (type) {
    case CalibrationType::accelerometer:
        return {0, 0, 0, 0, mavlink::PREFLIGHT_CALIBRATION_ACCELEROMETER_FULL, 0, 0};
    case CalibrationType::boardLevel:
        return {0, 0, 0, 0, mavlink::PREFLIGHT_CALIBRATION_ACCELEROMETER_TRIM, 0, 0};
    }
    return {};
}

Result<void> CalibrationCommandUtil::sendCalibrationCommand(mavlink::MavCmd command, double param1,
                                                            const Options &options,
                                                            const MavlinkCommandUtil::Outlet &outlet)
{
    // Parameters not named stay zero. param1 comes from the caller and the rest from options, each
    // narrowed to float; target_component 0 addresses every component of the target system.
    const mavlink::CommandLong message{
        .target_system = outlet.target(), .target_component = 0,
        .command = command, .confirmation = uint8_t(options.confirmation), .param1 = float(param1),
        .param2 = float(options.param2), .param3 = float(options.param3), .param5 = float(options.param5)};
    return reported(outlet.send(MavlinkCommandUtil::createMavlinkFrame(message)),
                    QStringLiteral("发送校准命令失败: "));
}

Result<void> CalibrationCommandUtil::startCalibration(CalibrationType type, const MavlinkCommandUtil::Outlet &outlet)
{
    // param5 carries the calibration selector from parametersOf, which is the full-accelerometer
    // or the trim constant.
    return reported(sendCalibrationCommand(mavlink::MAV_CMD_PREFLIGHT_CALIBRATION, 0, {.param5 = parametersOf(type)[4]}, outlet),
                    QStringLiteral("发送校准命令错误: "));
}

Result<void> CalibrationCommandUtil::sendAccelCalPosition(int position, const MavlinkCommandUtil::Outlet &outlet)
{
    // The position is printed before the send, so it appears even when the send fails.
    nimbrel::print(QStringLiteral("position=%1").arg(position));
    const auto sent = reported(sendCalibrationCommand(mavlink::MAV_CMD_ACCELCAL_VEHICLE_POS, position, {}, outlet),
                               QStringLiteral("发送加速度计校准姿态位置命令错误: "));
    if (sent)
        nimbrel::print(QStringLiteral("发送加速度计校准姿态位置: %1").arg(position));
    return sent;
}

Result<void> CalibrationCommandUtil::startMagCalibration(const MavlinkCommandUtil::Outlet &outlet)
{
    const auto sent =
        reported(sendCalibrationCommand(mavlink::MAV_CMD_DO_START_MAG_CAL, 0, {.param2 = 1, .param3 = 1, .confirmation = 1}, outlet),
                 QStringLiteral("发送磁罗盘校准命令错误: "));
    if (sent)
        nimbrel::print(QStringLiteral("开始磁罗盘校准"));
    return sent;
}

Result<void> CalibrationCommandUtil::acceptMagCalibration(const MavlinkCommandUtil::Outlet &outlet)
{
    // Only the send's own failure text is printed here; no second prefix is added.
    return sendCalibrationCommand(mavlink::MAV_CMD_DO_ACCEPT_MAG_CAL, 0, {.confirmation = 1}, outlet);
}

Result<void> CalibrationCommandUtil::cancelMagCalibration(const MavlinkCommandUtil::Outlet &outlet)
{
    return sendCalibrationCommand(mavlink::MAV_CMD_DO_CANCEL_MAG_CAL, 0, {.confirmation = 1}, outlet);
}
