/*
 * Keeps the aircraft's system and component ids and a guarded pointer to the transport, and writes
 * frames through that transport. learn sets the ids that each outlet target reads, and
 * forgetAircraft puts them back to the defaults. send turns down an empty frame before it checks
 * the link, then copies the bytes into a QByteArray for the transport.
 */
#include "vehicle_link.h"

#include "connection_interface.h"

void VehicleLink::learn(uint8_t system, uint8_t component)
{
    m_system = system;
    m_component = component;
}

void VehicleLink::forgetAircraft()
{
    learn(kDefaultSystem, kDefaultComponent);
}

void VehicleLink::setTransport(ConnectionInterface *transport)
{
    m_transport = transport;
}

ConnectionInterface *VehicleLink::transport() const
{
    // QPointer becomes null when the transport object is destroyed, so a deleted transport reads
    // as none.
    return m_transport.data();
}

bool VehicleLink::hasTransport() const
{
    return !m_transport.isNull();
}

bool VehicleLink::isUp() const
{
    return m_transport && m_transport->isConnected();
}

nimbrel::Result<void> VehicleLink::send(const nimbrel::mavlink::FrameBytes &frame)
{
    if (frame.empty())
        return nimbrel::Error{QStringLiteral("the MAVLink frame could not be built")};
    // A closed transport would only print that it dropped the frame: no link either.
    if (!isUp())
        return nimbrel::Error{QStringLiteral("no link to an aircraft"), QStringLiteral("no_link")};
    return m_transport->sendData(QByteArray(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size())));
}

MavlinkCommandUtil::Outlet VehicleLink::outlet()
{
    // Both lambdas capture this, so the outlet must not outlive the link. The target reads
    // m_system at each call, so a later learn redirects frames already being built.
    return {.target = [this] { return m_system; },
            .send = [this](const nimbrel::mavlink::FrameBytes &frame) { return send(frame); }};
}
