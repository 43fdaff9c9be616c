/*
 * Out-of-line members of NormalWaypoint: a constructor that keeps the hold time, accept radius,
 * pass radius and yaw in members of their own, copy-with methods for the first three, and the
 * kind's translated description.
 */
#include "normal_waypoint.h"

#include "translator.h"

// The arguments come in slot order 1 to 4; the sign of the pass radius picks the side on which the
// point is passed.
NormalWaypoint::NormalWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current,
                               bool autocontinue, double holdTime, double acceptRadius, double passRadius,
                               double yawAngle)
    : WaypointKind(seq, position, altitude, current, autocontinue),
      m_holdTime(holdTime),
      m_acceptRadius(acceptRadius),
      m_passRadius(passRadius),
      m_yawAngle(yawAngle)
{
}

// The method is const, so this item stays unchanged; the member to replace is named by pointer.
std::shared_ptr<const NormalWaypoint> NormalWaypoint::copyWithHoldTime(double holdTime) const
{
    return with<&NormalWaypoint::m_holdTime>(holdTime);
}

std::shared_ptr<const NormalWaypoint> NormalWaypoint::copyWithAcceptRadius(double acceptRadius) const
{
    return with<&NormalWaypoint::m_acceptRadius>(acceptRadius);
}

std::shared_ptr<const NormalWaypoint> NormalWaypoint::copyWithPassRadius(double passRadius) const
{
    return with<&NormalWaypoint::m_passRadius>(passRadius);
}

// Uses the same key as the NAV_WAYPOINT row's descriptionKey.
QString NormalWaypoint::getDescription() const
{
    return nimbrel::tr(QStringLiteral("mission.waypoint.type.normal.desc"));
}
