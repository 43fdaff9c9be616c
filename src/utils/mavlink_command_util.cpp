#include "mavlink_command_util.h"

#include "connection_service.h"
#include "console.h"
#include "mavlink_adapter.h"
#include "mavlink_messages.h"
#include "number_text.h"
#include "registry.h"

#include <cmath>

namespace mavlink = nimbrel::mavlink;
using nimbrel::Error;
using nimbrel::Result;

namespace {

constexpr double kAttitudeIntervalUs = 100000; // 10 per second
constexpr uint8_t kMavlinkVersion = 3;         // the heartbeat's protocol version field

uint8_t targetSystem()
{
    return uint8_t(MavlinkAdapter::targetSystemId());
}

struct PositionE7
{
    int32_t x; // latitude
    int32_t y; // longitude
};

// Degrees x 10^7 truncated toward zero, as the integer position fields carry them. No
// place off the globe is sent (QGeoCoordinate holds one as NaN): an aircraft cannot fly there.
Result<PositionE7> positionE7(const QGeoCoordinate &position)
{
    if (!position.isValid())
        return Error{QStringLiteral("位置无效")};
    return PositionE7{int32_t(std::trunc(position.latitude() * 1e7)), int32_t(std::trunc(position.longitude() * 1e7))};
}

Result<uint16_t> wireNumber(int value, const char *what)
{
    if (value < 0 || value > 0xFFFF)
        return Error{QStringLiteral("%1超出范围: %2").arg(QString::fromUtf8(what)).arg(value)};
    return uint16_t(value);
}

// The fields alike in MISSION_ITEM and MISSION_ITEM_INT; the position is the caller's.
template <typename Item>
Result<Item> missionItem(const Waypoint &waypoint, int seq)
{
    const auto wireSeq = wireNumber(seq, "航点序号");
    if (!wireSeq)
        return Error{wireSeq.error()};
    const auto command = wireNumber(waypoint.command(), "航点命令");
    if (!command)
        return Error{command.error()};
    return Item{.target_system = targetSystem(), .target_component = 0, .seq = *wireSeq,
                .frame = mavlink::MAV_FRAME_GLOBAL_RELATIVE_ALT, .command = *command,
                .current = uint8_t(waypoint.current() ? 1 : 0), .autocontinue = 1,
                .param1 = float(waypoint.param1()), .param2 = float(waypoint.param2()),
                .param3 = float(waypoint.param3()), .param4 = float(waypoint.param4()),
                .z = float(waypoint.altitude()), .mission_type = mavlink::MAV_MISSION_TYPE_MISSION};
}

} // namespace

Result<void> MavlinkCommandUtil::writeToLink(const mavlink::FrameBytes &frame)
{
    if (frame.empty())
        return Error{QStringLiteral("MAVLink 帧无法生成")};
    auto *service = nimbrel::Registry::find<ConnectionService>();
    ConnectionInterface *connection = service ? service->connection() : nullptr;
    if (!connection)
        return nimbrel::success();
    return connection->sendData(QByteArray(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size())));
}

// The builders only answer for the frame: the write is not waited for, and the transport
// prints its own failures.
template <typename Record>
Result<void> MavlinkCommandUtil::_send(const Record &record, const Send &send)
{
    const mavlink::FrameBytes frame = createMavlinkFrame(record);
    if (frame.empty())
        return Error{QStringLiteral("%1 无法序列化").arg(QLatin1StringView(Record::msgname.data(), qsizetype(Record::msgname.size())))};
    static_cast<void>(send(frame));
    return nimbrel::success();
}

Result<std::array<char, 16>> MavlinkCommandUtil::parameterId(const QString &name)
{
    const bool printable = std::ranges::all_of(name, [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
    if (name.isEmpty() || name.size() > 16 || !printable)
        return Error{QStringLiteral("参数名无效: ") + name};
    std::array<char, 16> id{};
    const QByteArray latin1 = name.toLatin1();
    std::copy(latin1.begin(), latin1.end(), id.begin());
    return id;
}

void MavlinkCommandUtil::sendCommand(mavlink::MavCmd command, double param1, double param2)
{
    const mavlink::CommandLong message{.target_system = targetSystem(), .target_component = 0,
                                       .command = command, .confirmation = 0,
                                       .param1 = float(param1), .param2 = float(param2)};
    if (const auto sent = _send(message); !sent)
        nimbrel::print(QStringLiteral("发送 MAVLink 命令失败: ") + sent.error());
}

void MavlinkCommandUtil::sendSetMessageInvertCommand()
{
    sendCommand(mavlink::MAV_CMD_SET_MESSAGE_INTERVAL, mavlink::Attitude::msgid, kAttitudeIntervalUs);
}

void MavlinkCommandUtil::requestHomePosition()
{
    sendCommand(mavlink::MAV_CMD_REQUEST_MESSAGE, mavlink::HomePosition::msgid, 0);
}

void MavlinkCommandUtil::sendHeartbeat()
{
    auto *service = nimbrel::Registry::find<ConnectionService>();
    ConnectionInterface *connection = service ? service->connection() : nullptr;
    if (!connection || !connection->isConnected())
        return;
    const mavlink::Heartbeat heartbeat{.type = mavlink::MAV_TYPE_GCS, .autopilot = mavlink::MAV_AUTOPILOT_INVALID,
                                       .base_mode = 0, .custom_mode = 0, .system_status = mavlink::MAV_STATE_ACTIVE,
                                       .mavlink_version = kMavlinkVersion};
    if (const auto sent = _send(heartbeat); !sent)
        nimbrel::print(QStringLiteral("发送 MAVLink 心跳失败: ") + sent.error());
}

void MavlinkCommandUtil::setMode(int modeNumber)
{
    sendCommand(mavlink::MAV_CMD_DO_SET_MODE, mavlink::MAV_MODE_FLAG_CUSTOM_MODE_ENABLED, modeNumber);
}

// Without the force value: the aircraft's own pre-arm and in-flight checks decide, and a
// refusal comes back as its STATUSTEXT.
void MavlinkCommandUtil::setArmed(bool armed)
{
    sendCommand(mavlink::MAV_CMD_COMPONENT_ARM_DISARM, armed ? 1 : 0, 0);
}

void MavlinkCommandUtil::goLocation(const QGeoCoordinate &target, double altitude)
{
    const auto position = positionE7(target);
    if (!position) {
        nimbrel::print(QStringLiteral("发送COMMAND_INT命令失败: ") + position.error());
        return;
    }
    sendCommandInt(-1, position->x, position->y, altitude); // -1: the default ground speed
}

void MavlinkCommandUtil::sendCommandInt(int param1, int x, int y, double z)
{
    const mavlink::CommandInt message{.target_system = targetSystem(), .target_component = 0,
                                      .frame = mavlink::MAV_FRAME_GLOBAL_RELATIVE_ALT,
                                      .command = mavlink::MAV_CMD_DO_REPOSITION, .current = 0, .autocontinue = 0,
                                      .param1 = float(param1),
                                      .param2 = float(mavlink::MAV_DO_REPOSITION_FLAGS_CHANGE_MODE), .param3 = 0,
                                      .param4 = 0, .x = x, .y = y, .z = float(z)};
    if (const auto sent = _send(message); !sent) {
        nimbrel::print(QStringLiteral("发送COMMAND_INT命令失败: ") + sent.error());
        return;
    }
    nimbrel::print(QStringLiteral("已发送COMMAND_INT: command=%1, x=%2, y=%3, z=%4")
                       .arg(int(mavlink::MAV_CMD_DO_REPOSITION))
                       .arg(x)
                       .arg(y)
                       .arg(nimbrel::NumberText::shortest(z)));
}

void MavlinkCommandUtil::requestParameterList(const Send &send)
{
    if (const auto sent =
            _send(mavlink::ParamRequestList{.target_system = targetSystem(), .target_component = 0}, send);
        !sent)
        nimbrel::print(QStringLiteral("发送参数列表请求失败: ") + sent.error());
}

void MavlinkCommandUtil::requestParameter(const QString &name, const Send &send)
{
    const auto sent = [&]() -> Result<void> {
        const auto id = parameterId(name);
        if (!id)
            return Error{id.error()};
        return _send(mavlink::ParamRequestRead{.target_system = targetSystem(), .target_component = 0,
                                               .param_id = *id, .param_index = -1},
                     send);
    }();
    if (!sent)
        nimbrel::print(QStringLiteral("发送参数请求失败: ") + sent.error());
}

void MavlinkCommandUtil::requestParameterAt(int index, const Send &send)
{
    if (index < 0 || index > 0x7FFF)
        return nimbrel::print(QStringLiteral("Parameter index out of range: %1").arg(index));
    const auto sent = _send(mavlink::ParamRequestRead{.target_system = targetSystem(), .target_component = 0,
                                                      .param_id = {}, .param_index = int16_t(index)},
                            send);
    if (!sent)
        nimbrel::print(QStringLiteral("Sending a parameter read by index failed: ") + sent.error());
}

void MavlinkCommandUtil::setParameter(const QString &name, int type, double value, const Send &send)
{
    const auto sent = [&]() -> Result<void> {
        const auto id = parameterId(name);
        if (!id)
            return Error{id.error()};
        if (type < 0 || type > 0xFF)
            return Error{QStringLiteral("参数类型无效: %1").arg(type)};
        return _send(mavlink::ParamSet{.target_system = targetSystem(), .target_component = 0, .param_id = *id,
                                       .param_value = float(value), .param_type = uint8_t(type)},
                     send);
    }();
    if (!sent)
        nimbrel::print(QStringLiteral("发送参数设置失败: ") + sent.error());
}

Result<void> MavlinkCommandUtil::requestMissionList(const Send &send)
{
    return _send(mavlink::MissionRequestList{.target_system = targetSystem(), .target_component = 0,
                                             .mission_type = mavlink::MAV_MISSION_TYPE_MISSION},
                 send);
}

Result<void> MavlinkCommandUtil::sendMissionCount(int count, const Send &send)
{
    const auto wireCount = wireNumber(count, "航点数量");
    if (!wireCount)
        return Error{wireCount.error()};
    return _send(mavlink::MissionCount{.target_system = targetSystem(), .target_component = 0, .count = *wireCount,
                                       .mission_type = mavlink::MAV_MISSION_TYPE_MISSION, .opaque_id = 0},
                 send);
}

Result<void> MavlinkCommandUtil::requestMissionItem(int seq, int missionType, const Send &send)
{
    const auto wireSeq = wireNumber(seq, "航点序号");
    if (!wireSeq)
        return Error{wireSeq.error()};
    return _send(mavlink::MissionRequestInt{.target_system = targetSystem(), .target_component = 0, .seq = *wireSeq,
                                            .mission_type = uint8_t(missionType)},
                 send);
}

Result<void> MavlinkCommandUtil::sendMissionItem(const Waypoint &waypoint, int seq, const Send &send)
{
    nimbrel::print(QStringLiteral("发送航点(非INT): seq=%1, command=%2").arg(seq).arg(waypoint.command()));
    auto item = missionItem<mavlink::MissionItem>(waypoint, seq);
    if (!item)
        return Error{item.error()};
    if (const auto checked = positionE7(waypoint.position()); !checked)
        return Error{checked.error()};
    item.value().x = float(waypoint.position().latitude());
    item.value().y = float(waypoint.position().longitude());
    return _sendItem(*item, QStringLiteral("MISSION_ITEM"), send);
}

Result<void> MavlinkCommandUtil::sendMissionItemInt(const Waypoint &waypoint, int seq, const Send &send)
{
    nimbrel::print(QStringLiteral("发送航点(INT): seq=%1, command=%2").arg(seq).arg(waypoint.command()));
    auto item = missionItem<mavlink::MissionItemInt>(waypoint, seq);
    if (!item)
        return Error{item.error()};
    const auto position = positionE7(waypoint.position());
    if (!position)
        return Error{position.error()};
    item.value().x = position->x;
    item.value().y = position->y;
    return _sendItem(*item, QStringLiteral("MISSION_ITEM_INT"), send);
}

template <typename Item>
Result<void> MavlinkCommandUtil::_sendItem(const Item &item, const QString &kind, const Send &send)
{
    const mavlink::FrameBytes frame = createMavlinkFrame(item);
    if (frame.empty())
        return Error{kind + QStringLiteral(" 无法序列化")};
    nimbrel::print(QStringLiteral("发送 %1 消息: %2 字节").arg(kind).arg(frame.size()));
    static_cast<void>(send(frame)); // as _send: the transport speaks for the write
    return nimbrel::success();
}

void MavlinkCommandUtil::sendMissionAck(const Send &send)
{
    if (const auto sent = _send(mavlink::MissionAck{.target_system = targetSystem(), .target_component = 0,
                                                    .type = mavlink::MAV_MISSION_ACCEPTED,
                                                    .mission_type = mavlink::MAV_MISSION_TYPE_MISSION,
                                                    .opaque_id = 0},
                                send);
        !sent)
        nimbrel::print(sent.error());
}
