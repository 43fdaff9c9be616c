#include "calibration_command_util.h"

#include "console.h"
#include "mavlink_adapter.h"
#include "mavlink_command_util.h"

using nimbrel::Error;
using nimbrel::Result;

namespace {

constexpr int kPreflightCalibration = 241; // MAV_CMD_PREFLIGHT_CALIBRATION
constexpr int kAccelCalVehiclePos = 42429; // MAV_CMD_ACCELCAL_VEHICLE_POS
constexpr int kStartMagCal = 42424;        // MAV_CMD_DO_START_MAG_CAL
constexpr int kAcceptMagCal = 42425;       // MAV_CMD_DO_ACCEPT_MAG_CAL
constexpr int kCancelMagCal = 42426;       // MAV_CMD_DO_CANCEL_MAG_CAL

// Prints the operation's own failure text after the send's and passes the failure on.
Result<void> reported(Result<void> result, const QString &prefix)
{
    if (!result)
        nimbrel::print(prefix + result.error());
    return result;
}

} // namespace

std::array<double, 7> CalibrationCommandUtil::parametersOf(CalibrationType type)
{
    switch (type) {
    case CalibrationType::accelerometer:
        return {0, 0, 0, 0, 1, 0, 0};
    case CalibrationType::boardLevel:
        return {0, 0, 0, 0, 2, 0, 0};
    }
    return {};
}

Result<void> CalibrationCommandUtil::sendCalibrationCommand(int command, double param1, const Options &options)
{
    const nimbrel::mavlink::CommandLong message{
        .target_system = uint8_t(MavlinkAdapter::targetSystemId()), .target_component = 0,
        .command = uint16_t(command), .confirmation = uint8_t(options.confirmation), .param1 = float(param1),
        .param2 = float(options.param2), .param3 = float(options.param3), .param5 = float(options.param5)};
    return reported(MavlinkCommandUtil::writeToLink(MavlinkCommandUtil::createMavlinkFrame(message)),
                    QStringLiteral("发送校准命令失败: "));
}

Result<void> CalibrationCommandUtil::sendCalibrationCommand(int command, double param1)
{
    return sendCalibrationCommand(command, param1, Options{});
}

Result<void> CalibrationCommandUtil::startCalibration(CalibrationType type)
{
    return reported(sendCalibrationCommand(kPreflightCalibration, 0, {.param5 = parametersOf(type)[4]}),
                    QStringLiteral("发送校准命令错误: "));
}

Result<void> CalibrationCommandUtil::sendAccelCalPosition(int position)
{
    nimbrel::print(QStringLiteral("position=%1").arg(position));
    const auto sent = reported(sendCalibrationCommand(kAccelCalVehiclePos, position),
                               QStringLiteral("发送加速度计校准姿态位置命令错误: "));
    if (sent)
        nimbrel::print(QStringLiteral("发送加速度计校准姿态位置: %1").arg(position));
    return sent;
}

Result<void> CalibrationCommandUtil::startAirspeedCalibration()
{
    const auto sent = reported(sendCalibrationCommand(kPreflightCalibration, 0, {.param3 = 1, .confirmation = 1}),
                               QStringLiteral("发送空速校准命令错误: "));
    if (sent)
        nimbrel::print(QStringLiteral("开始空速校准"));
    return sent;
}

Result<void> CalibrationCommandUtil::startMagCalibration()
{
    const auto sent =
        reported(sendCalibrationCommand(kStartMagCal, 0, {.param2 = 1, .param3 = 1, .confirmation = 1}),
                 QStringLiteral("发送磁罗盘校准命令错误: "));
    if (sent)
        nimbrel::print(QStringLiteral("开始磁罗盘校准"));
    return sent;
}

Result<void> CalibrationCommandUtil::acceptMagCalibration()
{
    return sendCalibrationCommand(kAcceptMagCal, 0, {.confirmation = 1});
}

Result<void> CalibrationCommandUtil::cancelMagCalibration()
{
    return sendCalibrationCommand(kCancelMagCal, 0, {.confirmation = 1});
}
