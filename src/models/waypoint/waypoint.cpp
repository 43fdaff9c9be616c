#include "waypoint.h"

#include "observable.h"

Waypoint::Waypoint(int seq, const QGeoCoordinate &position, double altitude, int command, double param1,
                   double param2, double param3, double param4, bool current, bool autocontinue)
    : m_seq(seq),
      m_position(position),
      m_altitude(altitude),
      m_command(command),
      m_param1(param1),
      m_param2(param2),
      m_param3(param3),
      m_param4(param4),
      m_current(current),
      m_autocontinue(autocontinue)
{
}

bool Waypoint::operator==(const Waypoint &other) const
{
    using nimbrel::sameValue;
    return m_seq == other.m_seq && m_position == other.m_position && sameValue(m_altitude, other.m_altitude)
        && m_command == other.m_command && sameValue(m_param1, other.m_param1)
        && sameValue(m_param2, other.m_param2) && sameValue(m_param3, other.m_param3)
        && sameValue(m_param4, other.m_param4) && m_current == other.m_current
        && m_autocontinue == other.m_autocontinue;
}
