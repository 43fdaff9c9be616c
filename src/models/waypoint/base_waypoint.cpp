#include "base_waypoint.h"

#include "number_text.h"

BaseWaypoint::BaseWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue)
    : m_seq(seq), m_position(position), m_altitude(altitude), m_current(current), m_autocontinue(autocontinue)
{
}

std::shared_ptr<const BaseWaypoint> BaseWaypoint::copyWithAltitude(double altitude) const
{
    std::shared_ptr<BaseWaypoint> copy = clone();
    copy->m_altitude = altitude;
    return copy;
}

QString BaseWaypoint::toString() const
{
    using nimbrel::NumberText::shortest;
    return QStringLiteral("BaseWaypoint{seq: %1, lat: %2, lon: %3, alt: %4, cmd: %5}")
        .arg(QString::number(m_seq), shortest(m_position.latitude()), shortest(m_position.longitude()),
             shortest(m_altitude), QString::number(cmd()));
}
