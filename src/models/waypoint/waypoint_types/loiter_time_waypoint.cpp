/*
 * Out-of-line members of LoiterTimeWaypoint: a constructor that keeps the loiter time, heading
 * requirement, radius and exit location in members of their own, a copy-with method for each of
 * the four, and the kind's translated description.
 */
#include "loiter_time_waypoint.h"

#include "translator.h"

// The arguments come in slot order 1 to 4, matching the LOITER_TIME row: seconds, a 0/1 choice,
// metres, and a 0/1 choice.
LoiterTimeWaypoint::LoiterTimeWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current,
                                       bool autocontinue, double loiterTime, double headingRequired, double radius,
                                       double xtrackLocation)
    : WaypointKind(seq, position, altitude, current, autocontinue),
      m_loiterTime(loiterTime),
      m_headingRequired(headingRequired),
      m_radius(radius),
      m_xtrackLocation(xtrackLocation)
{
}

// The method is const, so this item stays unchanged; the member to replace is named by pointer.
std::shared_ptr<const LoiterTimeWaypoint> LoiterTimeWaypoint::copyWithLoiterTime(double loiterTime) const
{
    return with<&LoiterTimeWaypoint::m_loiterTime>(loiterTime);
}

std::shared_ptr<const LoiterTimeWaypoint> LoiterTimeWaypoint::copyWithHeadingRequired(double headingRequired) const
{
    return with<&LoiterTimeWaypoint::m_headingRequired>(headingRequired);
}

std::shared_ptr<const LoiterTimeWaypoint> LoiterTimeWaypoint::copyWithRadius(double radius) const
{
    return with<&LoiterTimeWaypoint::m_radius>(radius);
}

std::shared_ptr<const LoiterTimeWaypoint> LoiterTimeWaypoint::copyWithXtrackLocation(double xtrackLocation) const
{
    return with<&LoiterTimeWaypoint::m_xtrackLocation>(xtrackLocation);
}

// Uses the same key as the LOITER_TIME row's descriptionKey.
QString LoiterTimeWaypoint::getDescription() const
{
    return nimbrel::tr(QStringLiteral("mission.waypoint.type.loiter.desc"));
}
