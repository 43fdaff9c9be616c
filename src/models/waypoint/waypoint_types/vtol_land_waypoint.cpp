/*
 * Out-of-line members of VTOLLandWaypoint: a constructor that keeps the land behaviour, approach
 * altitude and yaw in members of their own, a copy-with method for each, and the kind's translated
 * description.
 */
#include "vtol_land_waypoint.h"

#include "translator.h"

// landBehavior takes 0 to 2 like its option group; approachAltitude is in metres, and its card
// shows NaN as 30.
VTOLLandWaypoint::VTOLLandWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current,
                                   bool autocontinue, double landBehavior, double approachAltitude, double yawAngle)
    : WaypointKind(seq, position, altitude, current, autocontinue),
      m_landBehavior(landBehavior),
      m_approachAltitude(approachAltitude),
      m_yawAngle(yawAngle)
{
}

// The method is const, so this item stays unchanged; the member to replace is named by pointer.
std::shared_ptr<const VTOLLandWaypoint> VTOLLandWaypoint::copyWithLandBehavior(double landBehavior) const
{
    return with<&VTOLLandWaypoint::m_landBehavior>(landBehavior);
}

std::shared_ptr<const VTOLLandWaypoint> VTOLLandWaypoint::copyWithApproachAltitude(double approachAltitude) const
{
    return with<&VTOLLandWaypoint::m_approachAltitude>(approachAltitude);
}

std::shared_ptr<const VTOLLandWaypoint> VTOLLandWaypoint::copyWithYawAngle(double yawAngle) const
{
    return with<&VTOLLandWaypoint::m_yawAngle>(yawAngle);
}

// Uses the same key as the VTOL_LAND row's descriptionKey.
QString VTOLLandWaypoint::getDescription() const
{
    return nimbrel::tr(QStringLiteral("mission.waypoint.type.vtol_land.desc"));
}
