/*
 * The altitude slider used by every kind: it reads any item's altitude and writes through the
 * controller's updateAltitude.
 */
#include "altitude_settings.h"

AltitudeSettings::AltitudeSettings(BaseWaypointEditController *controller, QObject *parent)
    : SliderSetting(
          QStringLiteral("mission.waypoint.altitude"), QString(), range, QStringLiteral("m"),
          [](const BaseWaypoint &waypoint) { return waypoint.altitude(); },
          [controller](double altitude) { controller->updateAltitude(altitude); }, parent)
{
}
