/*
 * Out-of-line members of LandWaypoint: a constructor that keeps the abort altitude, precision-land
 * mode and yaw in members of their own, one copy-with method per value, and the kind's translated
 * description.
 */
#include "land_waypoint.h"

#include "translator.h"

LandWaypoint::LandWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue,
                           double abortAltitude, double precisionLandMode, double yawAngle)
    : WaypointKind(seq, position, altitude, current, autocontinue),
      m_abortAltitude(abortAltitude),
      m_precisionLandMode(precisionLandMode),
      m_yawAngle(yawAngle)
{
}

// The method is const, so this item stays as it is; the member to replace is named by pointer.
std::shared_ptr<const LandWaypoint> LandWaypoint::copyWithAbortAltitude(double abortAltitude) const
{
    return with<&LandWaypoint::m_abortAltitude>(abortAltitude);
}

std::shared_ptr<const LandWaypoint> LandWaypoint::copyWithPrecisionLandMode(double precisionLandMode) const
{
    return with<&LandWaypoint::m_precisionLandMode>(precisionLandMode);
}

std::shared_ptr<const LandWaypoint> LandWaypoint::copyWithYawAngle(double yawAngle) const
{
    return with<&LandWaypoint::m_yawAngle>(yawAngle);
}

// Uses the same key as the NAV_LAND row's descriptionKey.
QString LandWaypoint::getDescription() const
{
    return nimbrel::tr(QStringLiteral("mission.waypoint.type.land.desc"));
}
