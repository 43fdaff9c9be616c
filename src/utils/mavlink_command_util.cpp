/*
 * Turns station values into MAVLink messages for the heartbeat, the parameter and mission
 * protocols and the reposition command. Each value is checked against its wire field, then
 * serialised with createMavlinkFrame. The frame goes to the outlet's send, whose own result is
 * dropped, and addressed messages go to outlet.target() with component 0. Methods returning Result
 * hand validation and serialisation failures back to the caller; the void ones print them instead.
 */
#include "mavlink_command_util.h"

#include "console.h"
#include "mavlink_messages.h"
#include "number_text.h"

#include <cmath>

namespace mavlink = nimbrel::mavlink;
using nimbrel::Error;
using nimbrel::Result;

namespace {

constexpr uint8_t kMavlinkVersion = 3; // the heartbeat's protocol version field

// Latitude and longitude in degrees x 10^7, for the integer position fields.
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
    // Degrees x 10^7 are cut towards zero, but degrees that came as an integer (a
    // downloaded item: x / 10^7) go back as that integer, not one below it when the
    // division rounded down.
    const auto e7 = [](double degrees) {
        // For example, 12.34567891° scales to 123456789.1 and is cut to 123456789, and
        // -12.34567891° is cut to -123456789; ±180° gives at most 1.8 x 10^9, which fits int32_t.
        const double scaled = degrees * 1e7;
        const double nearest = std::round(scaled);
        return int32_t(std::abs(scaled - nearest) < 1e-6 ? nearest : std::trunc(scaled));
    };
    return PositionE7{e7(position.latitude()), e7(position.longitude())};
}

Result<uint16_t> wireNumber(int value, const char *what)
{
    // The fields are 16-bit unsigned: 65 535 passes, while 65 536 and -1 are errors that name the
    // field.
    if (value < 0 || value > 0xFFFF)
        return Error{QStringLiteral("%1超出范围: %2").arg(QString::fromUtf8(what)).arg(value)};
    return uint16_t(value);
}

// The fields alike in MISSION_ITEM and MISSION_ITEM_INT; the position is the caller's.
template <typename Item>
Result<Item> missionItem(const Waypoint &waypoint, int seq, uint8_t targetSystem)
{
    // Sequence and command are both checked before anything is built, and the command number must
    // also fit its 16-bit field.
    const auto wireSeq = wireNumber(seq, "航点序号");
    if (!wireSeq)
        return Error{wireSeq.error()};
    const auto command = wireNumber(waypoint.command(), "航点命令");
    if (!command)
        return Error{command.error()};
    // Every item is sent with autocontinue set. Params and altitude are narrowed to float, and x
    // and y are left for the caller to fill.
    return Item{.target_system = targetSystem, .target_component = 0, .seq = *wireSeq,
                .frame = uint8_t(waypoint.frame()), .command = *command,
                .current = uint8_t(waypoint.current() ? 1 : 0), .autocontinue = 1,
                .param1 = float(waypoint.param1()), .param2 = float(waypoint.param2()),
                .param3 = float(waypoint.param3()), .param4 = float(waypoint.param4()),
                .z = float(waypoint.altitude()), .mission_type = mavlink::MAV_MISSION_TYPE_MISSION};
}

} // namespace

// The builders only answer for the frame: the write is not waited for, and the transport
// prints its own failures.
template <typename Record>
Result<void> MavlinkCommandUtil::_send(const Record &record, const Outlet &outlet)
{
    const mavlink::FrameBytes frame = createMavlinkFrame(record);
    // A message that cannot be serialised is named by its msgname in the error.
    if (frame.empty())
        return Error{QStringLiteral("%1 无法序列化").arg(QLatin1StringView(Record::msgname.data(), qsizetype(Record::msgname.size())))};
    static_cast<void>(outlet.send(frame));
    return nimbrel::success();
}

Result<std::array<char, 16>> MavlinkCommandUtil::parameterId(const QString &name)
{
    // Only 0x21 to 0x7E count, so a space or any non-ASCII character rejects the name.
    const bool printable = std::ranges::all_of(name, [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
    if (name.isEmpty() || name.size() > 16 || !printable)
        return Error{QStringLiteral("参数名无效: ") + name};
    // The zero-filled array pads short names: "RC1_MIN" takes 7 bytes followed by 9 zeros, and a
    // 16-character name fills the array with no terminator.
    std::array<char, 16> id{};
    const QByteArray latin1 = name.toLatin1();
    std::copy(latin1.begin(), latin1.end(), id.begin());
    return id;
}

void MavlinkCommandUtil::sendHeartbeat(const Outlet &outlet)
{
    const mavlink::Heartbeat heartbeat{.type = mavlink::MAV_TYPE_GCS, .autopilot = mavlink::MAV_AUTOPILOT_INVALID,
                                       .base_mode = 0, .custom_mode = 0, .system_status = mavlink::MAV_STATE_ACTIVE,
                                       .mavlink_version = kMavlinkVersion};
    // A heartbeat failure is only printed; nothing reaches the caller.
    if (const auto sent = _send(heartbeat, outlet); !sent)
        nimbrel::print(QStringLiteral("发送 MAVLink 心跳失败: ") + sent.error());
}

Result<mavlink::CommandInt> MavlinkCommandUtil::repositionCommand(const QGeoCoordinate &target, double altitude)
{
    const auto position = positionE7(target);
    if (!position) {
        // An invalid target is both printed here and returned.
        nimbrel::print(QStringLiteral("发送COMMAND_INT命令失败: ") + position.error());
        return Error{position.error()};
    }
    // The command is built, not sent. Target system and component are 0, and the altitude is
    // relative to home, as the frame states.
    return mavlink::CommandInt{.target_system = 0, .target_component = 0,
                               .frame = mavlink::MAV_FRAME_GLOBAL_RELATIVE_ALT,
                               .command = mavlink::MAV_CMD_DO_REPOSITION, .current = 0, .autocontinue = 0,
                               .param1 = -1, // the default ground speed
                               .param2 = float(mavlink::MAV_DO_REPOSITION_FLAGS_CHANGE_MODE), .param3 = 0,
                               .param4 = 0, .x = position->x, .y = position->y, .z = float(altitude)};
}

void MavlinkCommandUtil::requestParameterList(const Outlet &outlet)
{
    // Asks the target for every parameter; a failure is only printed.
    if (const auto sent =
            _send(mavlink::ParamRequestList{.target_system = outlet.target(), .target_component = 0}, outlet);
        !sent)
        nimbrel::print(QStringLiteral("发送参数列表请求失败: ") + sent.error());
}

void MavlinkCommandUtil::requestParameter(const QString &name, const Outlet &outlet)
{
    // The lambda gathers the name check and the send into one Result, so a single print covers
    // both failures.
    const auto sent = [&]() -> Result<void> {
        const auto id = parameterId(name);
        if (!id)
            return Error{id.error()};
        // param_index -1 tells the receiver to look the parameter up by param_id.
        return _send(mavlink::ParamRequestRead{.target_system = outlet.target(), .target_component = 0,
                                               .param_id = *id, .param_index = -1},
                     outlet);
    }();
    if (!sent)
        nimbrel::print(QStringLiteral("发送参数请求失败: ") + sent.error());
}

void MavlinkCommandUtil::requestParameterAt(int index, const Outlet &outlet)
{
    // The index field is int16_t and -1 means lookup by name, so only 0 to 32 767 ask by index.
    if (index < 0 || index > 0x7FFF)
        return nimbrel::print(QStringLiteral("Parameter index out of range: %1").arg(index));
    const auto sent = _send(mavlink::ParamRequestRead{.target_system = outlet.target(), .target_component = 0,
                                                      .param_id = {}, .param_index = int16_t(index)},
                            outlet);
    if (!sent)
        nimbrel::print(QStringLiteral("Sending a parameter read by index failed: ") + sent.error());
}

void MavlinkCommandUtil::setParameter(const QString &name, int type, double value, const Outlet &outlet)
{
    const auto sent = [&]() -> Result<void> {
        const auto id = parameterId(name);
        if (!id)
            return Error{id.error()};
        // The type must fit its one-byte field; the value is narrowed to float, as PARAM_SET
        // carries it.
        if (type < 0 || type > 0xFF)
            return Error{QStringLiteral("参数类型无效: %1").arg(type)};
        return _send(mavlink::ParamSet{.target_system = outlet.target(), .target_component = 0, .param_id = *id,
                                       .param_value = float(value), .param_type = uint8_t(type)},
                     outlet);
    }();
    if (!sent)
        nimbrel::print(QStringLiteral("发送参数设置失败: ") + sent.error());
}

Result<void> MavlinkCommandUtil::requestMissionList(const Outlet &outlet)
{
    // Starts a download of the mission list; the result goes back to the caller.
    return _send(mavlink::MissionRequestList{.target_system = outlet.target(), .target_component = 0,
                                             .mission_type = mavlink::MAV_MISSION_TYPE_MISSION},
                 outlet);
}

Result<void> MavlinkCommandUtil::sendMissionCount(int count, const Outlet &outlet)
{
    // A count above 65 535 cannot be sent and returns the range error.
    const auto wireCount = wireNumber(count, "航点数量");
    if (!wireCount)
        return Error{wireCount.error()};
    return _send(mavlink::MissionCount{.target_system = outlet.target(), .target_component = 0, .count = *wireCount,
                                       .mission_type = mavlink::MAV_MISSION_TYPE_MISSION, .opaque_id = 0},
                 outlet);
}

Result<void> MavlinkCommandUtil::requestMissionItem(int seq, int missionType, const Outlet &outlet)
{
    const auto wireSeq = wireNumber(seq, "航点序号");
    if (!wireSeq)
        return Error{wireSeq.error()};
    // Asks with MISSION_REQUEST_INT, so the vehicle answers with integer positions.
    return _send(mavlink::MissionRequestInt{.target_system = outlet.target(), .target_component = 0, .seq = *wireSeq,
                                            .mission_type = uint8_t(missionType)},
                 outlet);
}

Result<void> MavlinkCommandUtil::sendMissionItem(const Waypoint &waypoint, int seq, const Outlet &outlet)
{
    nimbrel::print(QStringLiteral("发送航点(非INT): seq=%1, command=%2").arg(seq).arg(waypoint.command()));
    auto item = missionItem<mavlink::MissionItem>(waypoint, seq, outlet.target());
    if (!item)
        return Error{item.error()};
    // The position is checked as in the INT form, even though only float degrees go into x and y.
    if (const auto checked = positionE7(waypoint.position()); !checked)
        return Error{checked.error()};
    // A float keeps about seven significant digits, so degrees near 47 resolve to about 4 x
    // 10^-6°.
    item.value().x = float(waypoint.position().latitude());
    item.value().y = float(waypoint.position().longitude());
    return _sendItem(*item, QStringLiteral("MISSION_ITEM"), outlet);
}

Result<void> MavlinkCommandUtil::sendMissionItemInt(const Waypoint &waypoint, int seq, const Outlet &outlet)
{
    nimbrel::print(QStringLiteral("发送航点(INT): seq=%1, command=%2").arg(seq).arg(waypoint.command()));
    // The shared fields are built first, so a bad sequence or command is reported before a bad
    // position.
    auto item = missionItem<mavlink::MissionItemInt>(waypoint, seq, outlet.target());
    if (!item)
        return Error{item.error()};
    const auto position = positionE7(waypoint.position());
    if (!position)
        return Error{position.error()};
    // Here x and y carry the exact E7 integers.
    item.value().x = position->x;
    item.value().y = position->y;
    return _sendItem(*item, QStringLiteral("MISSION_ITEM_INT"), outlet);
}

template <typename Item>
Result<void> MavlinkCommandUtil::_sendItem(const Item &item, const QString &kind, const Outlet &outlet)
{
    const mavlink::FrameBytes frame = createMavlinkFrame(item);
    if (frame.empty())
        return Error{kind + QStringLiteral(" 无法序列化")};
    // Unlike _send, this logs the byte count before the write.
    nimbrel::print(QStringLiteral("发送 %1 消息: %2 字节").arg(kind).arg(frame.size()));
    static_cast<void>(outlet.send(frame)); // as _send: the transport speaks for the write
    return nimbrel::success();
}

void MavlinkCommandUtil::sendMissionAck(const Outlet &outlet)
{
    // Always reports the whole upload as accepted; a failure is only printed.
    if (const auto sent = _send(mavlink::MissionAck{.target_system = outlet.target(), .target_component = 0,
                                                    .type = mavlink::MAV_MISSION_ACCEPTED,
                                                    .mission_type = mavlink::MAV_MISSION_TYPE_MISSION,
                                                    .opaque_id = 0},
                                outlet);
        !sent)
        nimbrel::print(sent.error());
}
