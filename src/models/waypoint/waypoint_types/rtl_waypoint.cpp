/*
 * The constructor and translated description of RTLWaypoint, which keeps nothing beyond the common
 * item values.
 */
#include "rtl_waypoint.h"

#include "translator.h"

RTLWaypoint::RTLWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue)
    : WaypointKind(seq, position, altitude, current, autocontinue)
{
}

QString RTLWaypoint::getDescription() const
{
    // Uses the same key as the RTL row's descriptionKey.
    return nimbrel::tr(QStringLiteral("mission.waypoint.type.rtl.desc"));
}
