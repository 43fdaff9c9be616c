#pragma once

#include "mavlink_command_util.h"
#include "result.h"

#include <QPointer>
#include <cstdint>

class ConnectionInterface;

// The station's side of the link to one aircraft: the ids the station speaks with, the
// aircraft's ids as learnt from the frames its adapter takes, and the write of a frame to
// the transport. The telemetry service owns it and hands it to every exchange; a send
// with no transport fails ("no_link") instead of pretending the frame went out.
class VehicleLink
{
public:
    static constexpr uint8_t kStationSystem = MavlinkCommandUtil::kSystemId;
    static constexpr uint8_t kStationComponent = MavlinkCommandUtil::kComponentId;
    // Addressed until the aircraft has spoken: ArduPilot's default SYSID_THISMAV.
    static constexpr uint8_t kDefaultSystem = 1;
    static constexpr uint8_t kDefaultComponent = 1; // the autopilot

    VehicleLink() = default;
    VehicleLink(const VehicleLink &) = delete;
    VehicleLink &operator=(const VehicleLink &) = delete;

    uint8_t aircraftSystem() const { return m_system; }
    uint8_t aircraftComponent() const { return m_component; }
    // The sender of a frame the adapter took.
    void learn(uint8_t system, uint8_t component);
    // A new adapter knows no aircraft yet.
    void forgetAircraft();

    // The transport frames go to; null when there is none.
    void setTransport(ConnectionInterface *transport);
    ConnectionInterface *transport() const;
    bool hasTransport() const;
    // A transport that is open.
    bool isUp() const;

    // Writes one frame; "no_link" without a transport, the transport's own failure
    // otherwise. An empty frame (one that could not be built) is a failure too.
    nimbrel::Result<void> send(const nimbrel::mavlink::FrameBytes &frame);
    // The link as the frame builders take it: addressed to the aircraft as known at each send.
    MavlinkCommandUtil::Outlet outlet();

private:
    uint8_t m_system = kDefaultSystem;
    uint8_t m_component = kDefaultComponent;
    QPointer<ConnectionInterface> m_transport;
};
