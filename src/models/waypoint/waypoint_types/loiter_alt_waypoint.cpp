/*
 * Out-of-line members of LoiterToAltWaypoint: a constructor that keeps the heading requirement,
 * radius and exit location in members of their own, a copy-with method for each, and the kind's
 * translated description.
 */
#include "loiter_alt_waypoint.h"

#include "translator.h"

// headingRequired and xtrackLocation take 0 or 1 like their option groups; the sign of radius
// gives the circling direction.
LoiterToAltWaypoint::LoiterToAltWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current,
                                         bool autocontinue, double headingRequired, double radius,
                                         double xtrackLocation)
    : WaypointKind(seq, position, altitude, current, autocontinue),
      m_headingRequired(headingRequired),
      m_radius(radius),
      m_xtrackLocation(xtrackLocation)
{
}

// The method is const, so this item stays unchanged; the member to replace is named by pointer.
std::shared_ptr<const LoiterToAltWaypoint> LoiterToAltWaypoint::copyWithHeadingRequired(double headingRequired) const
{
    return with<&LoiterToAltWaypoint::m_headingRequired>(headingRequired);
}

std::shared_ptr<const LoiterToAltWaypoint> LoiterToAltWaypoint::copyWithRadius(double radius) const
{
    return with<&LoiterToAltWaypoint::m_radius>(radius);
}

std::shared_ptr<const LoiterToAltWaypoint> LoiterToAltWaypoint::copyWithXtrackLocation(double xtrackLocation) const
{
    return with<&LoiterToAltWaypoint::m_xtrackLocation>(xtrackLocation);
}

// Uses the same key as the LOITER_TO_ALT row's descriptionKey.
QString LoiterToAltWaypoint::getDescription() const
{
    return nimbrel::tr(QStringLiteral("mission.waypoint.type.loiter_to_alt.desc"));
}
