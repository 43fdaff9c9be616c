#pragma once

#include "mavlink_enums.h"
#include "mavlink_serializer.h"
#include "result.h"
#include "waypoint.h"

#include <QGeoCoordinate>
#include <QString>
#include <array>
#include <functional>

namespace nimbrel::mavlink {
struct CommandInt;
} // namespace nimbrel::mavlink

// Builds the station's MAVLink messages (all but the calibration commands and the
// commands of the command exchange), wraps each in a MAVLink 2 frame of the station
// (sequence 0, system 255, component 0) addressed to the outlet's target system,
// component 0, and hands it to the outlet's write. Pure: the link is the caller's.
//
// The builders that return nothing print their failures themselves; those that return a
// result leave the failure to their caller (the mission exchange).
class MavlinkCommandUtil
{
public:
    MavlinkCommandUtil() = delete;

    // Writes one frame and gives the outcome of the write.
    using Send = std::function<nimbrel::Result<void>(const nimbrel::mavlink::FrameBytes &frame)>;
    // Where the builders' frames go: the system they address, asked at each send, and the write.
    struct Outlet
    {
        std::function<uint8_t()> target;
        Send send;
    };

    static constexpr uint8_t kSystemId = 255;
    static constexpr uint8_t kComponentId = 0;

    // The frame of one message; empty when the message cannot be serialized.
    template <typename Record>
    static nimbrel::mavlink::FrameBytes createMavlinkFrame(const Record &record)
    {
        return nimbrel::mavlink::serializeV2(record, {.seq = 0, .sysid = kSystemId, .compid = kComponentId});
    }

    // The ground station's HEARTBEAT (MAV_TYPE_GCS, MAV_AUTOPILOT_INVALID): the autopilot's
    // ground-station failsafe listens for it.
    static void sendHeartbeat(const Outlet &outlet);
    // COMMAND_INT MAV_CMD_DO_REPOSITION to `target` at `altitude` m above home, at the
    // default speed, in the frame relative to home, addressed to nobody yet: the command
    // exchange sets the target. A place off the globe is refused (printed and failed).
    static nimbrel::Result<nimbrel::mavlink::CommandInt> repositionCommand(const QGeoCoordinate &target,
                                                                            double altitude);

    static void requestParameterList(const Outlet &outlet);
    static void requestParameter(const QString &name, const Outlet &outlet);
    // PARAM_REQUEST_READ by index (empty id): how a list's missing entries are asked for.
    static void requestParameterAt(int index, const Outlet &outlet);
    // PARAM_SET; `type` is the MAV_PARAM_TYPE the aircraft announced for the parameter.
    static void setParameter(const QString &name, int type, double value, const Outlet &outlet);

    static nimbrel::Result<void> requestMissionList(const Outlet &outlet);
    static nimbrel::Result<void> sendMissionCount(int count, const Outlet &outlet);
    // MISSION_REQUEST_INT for one item of a download.
    static nimbrel::Result<void> requestMissionItem(int seq, int missionType, const Outlet &outlet);
    // The item asked for as `seq`, as MISSION_ITEM (degrees) or MISSION_ITEM_INT (degrees x 10^7).
    static nimbrel::Result<void> sendMissionItem(const Waypoint &waypoint, int seq, const Outlet &outlet);
    static nimbrel::Result<void> sendMissionItemInt(const Waypoint &waypoint, int seq, const Outlet &outlet);
    // MISSION_ACK accepted, at the end of a download.
    static void sendMissionAck(const Outlet &outlet);

    // The param_id of PARAM_SET and PARAM_REQUEST_READ: 1 to 16 printable ASCII characters
    // without spaces, NUL-padded. Anything else would be cut or read as another name by
    // the aircraft, so it is refused.
    static nimbrel::Result<std::array<char, 16>> parameterId(const QString &name);

private:
    template <typename Record>
    static nimbrel::Result<void> _send(const Record &record, const Outlet &outlet);
    template <typename Item>
    static nimbrel::Result<void> _sendItem(const Item &item, const QString &kind, const Outlet &outlet);
};
