/*
 * Builds a VTOL take-off item from its two stored values. Its copies change one value at a time.
 * It sends the transition heading clamped into the mode range and supplies a translated
 * description.
 */
#include "vtol_takeoff_waypoint.h"

#include "translator.h"

#include <algorithm>

VTOLTakeoffWaypoint::VTOLTakeoffWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current,
                                         bool autocontinue, double transitionHeading, double yawAngle)
    : WaypointKind(seq, position, altitude, current, autocontinue),
      m_transitionHeading(transitionHeading),
      m_yawAngle(yawAngle)
{
}

std::shared_ptr<const VTOLTakeoffWaypoint>
VTOLTakeoffWaypoint::copyWithTransitionHeading(double transitionHeading) const
{
    // Returns a copy with only the transition heading replaced; the copy keeps the raw value, and
    // clamping happens only in getParam2.
    return with<&VTOLTakeoffWaypoint::m_transitionHeading>(transitionHeading);
}

std::shared_ptr<const VTOLTakeoffWaypoint> VTOLTakeoffWaypoint::copyWithYawAngle(double yawAngle) const
{
    return with<&VTOLTakeoffWaypoint::m_yawAngle>(yawAngle);
}

// Clamps without rounding: 7 is sent as 4, -2 as 0, and 2.5 stays 2.5.
double VTOLTakeoffWaypoint::getParam2() const
{
    // Only the five heading modes exist; NaN passes as it is.
    return std::clamp(m_transitionHeading, 0.0, 4.0);
}

QString VTOLTakeoffWaypoint::getDescription() const
{
    // The key is resolved at each call, so the text follows the current locale.
    return nimbrel::tr(QStringLiteral("mission.waypoint.type.vtol_takeoff.desc"));
}
