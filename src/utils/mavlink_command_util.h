#pragma once

#include "mavlink_enums.h"
#include "mavlink_serializer.h"
#include "result.h"
#include "waypoint.h"

#include <QGeoCoordinate>
#include <QString>
#include <functional>

// Builds the station's MAVLink messages (all but the calibration commands), wraps each in
// a MAVLink 2 frame of the station (sequence 0, system 255, component 0) addressed to
// MavlinkAdapter::targetSystemId(), component 0, and writes it to the current link of
// ConnectionService. Without a link nothing is sent and nothing is said. Nothing waits
// for an answer, queues or retries: the aircraft's telemetry tells what happened.
//
// The builders that return nothing print their failures themselves; those that return a
// result leave the failure to their caller (the mission exchange). The builders of the
// parameter and mission exchanges write through the sender an exchange gives them (by
// default the current link), so that an exchange runs without a link in tests.
class MavlinkCommandUtil
{
public:
    MavlinkCommandUtil() = delete;

    // Writes one frame and gives the outcome of the write.
    using Send = std::function<nimbrel::Result<void>(const nimbrel::mavlink::FrameBytes &frame)>;

    static constexpr uint8_t kSystemId = 255;
    static constexpr uint8_t kComponentId = 0;

    // The frame of one message; empty when the message cannot be serialized.
    template <typename Record>
    static nimbrel::mavlink::FrameBytes createMavlinkFrame(const Record &record)
    {
        return nimbrel::mavlink::serializeV2(record, {.seq = 0, .sysid = kSystemId, .compid = kComponentId});
    }
    // Hands a frame to the current link without waiting for the write; no link: nothing.
    // Gives the transport's outcome; an empty frame is a failure.
    static nimbrel::Result<void> writeToLink(const nimbrel::mavlink::FrameBytes &frame);

    // COMMAND_LONG with param1 and param2, the other parameters and confirmation 0.
    static void sendCommand(nimbrel::mavlink::MavCmd command, double param1, double param2);
    // ATTITUDE every 100 ms (MAV_CMD_SET_MESSAGE_INTERVAL).
    static void sendSetMessageInvertCommand();
    // MAV_CMD_DO_SET_MODE with an ArduPlane custom mode number.
    static void setMode(int modeNumber);
    // MAV_CMD_COMPONENT_ARM_DISARM, not forced: the autopilot runs its own checks.
    static void setArmed(bool armed);
    // MAV_CMD_REQUEST_MESSAGE for HOME_POSITION.
    static void requestHomePosition();
    // The ground station's HEARTBEAT (MAV_TYPE_GCS, MAV_AUTOPILOT_INVALID), over an open
    // link only: the autopilot's ground-station failsafe listens for it.
    static void sendHeartbeat();
    // MAV_CMD_DO_REPOSITION to `target` at `altitude` m above home, at the default speed.
    static void goLocation(const QGeoCoordinate &target, double altitude);
    // COMMAND_INT MAV_CMD_DO_REPOSITION in the frame relative to home; x and y are degrees x 10^7.
    static void sendCommandInt(int param1, int x, int y, double z);

    static void requestParameterList(const Send &send = writeToLink);
    static void requestParameter(const QString &name, const Send &send = writeToLink);
    // PARAM_REQUEST_READ by index (empty id): how a list's missing entries are asked for.
    static void requestParameterAt(int index, const Send &send = writeToLink);
    // PARAM_SET; `type` is the MAV_PARAM_TYPE the aircraft announced for the parameter.
    static void setParameter(const QString &name, int type, double value, const Send &send = writeToLink);

    static nimbrel::Result<void> requestMissionList(const Send &send = writeToLink);
    static nimbrel::Result<void> sendMissionCount(int count, const Send &send = writeToLink);
    // MISSION_REQUEST_INT for one item of a download.
    static nimbrel::Result<void> requestMissionItem(int seq, int missionType, const Send &send = writeToLink);
    // The item asked for as `seq`, as MISSION_ITEM (degrees) or MISSION_ITEM_INT (degrees x 10^7).
    static nimbrel::Result<void> sendMissionItem(const Waypoint &waypoint, int seq, const Send &send = writeToLink);
    static nimbrel::Result<void> sendMissionItemInt(const Waypoint &waypoint, int seq, const Send &send = writeToLink);
    // MISSION_ACK accepted, at the end of a download.
    static void sendMissionAck(const Send &send = writeToLink);

    // The param_id of PARAM_SET and PARAM_REQUEST_READ: 1 to 16 printable ASCII characters
    // without spaces, NUL-padded. Anything else would be cut or read as another name by
    // the aircraft, so it is refused.
    static nimbrel::Result<std::array<char, 16>> parameterId(const QString &name);

private:
    template <typename Record>
    static nimbrel::Result<void> _send(const Record &record, const Send &send = writeToLink);
    template <typename Item>
    static nimbrel::Result<void> _sendItem(const Item &item, const QString &kind, const Send &send);
};
