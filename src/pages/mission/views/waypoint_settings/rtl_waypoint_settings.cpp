/*
 * Gives the return to launch a single card built from just a title key and a description key.
 */
#include "rtl_waypoint_settings.h"

QList<WaypointSettingCard *> RTLWaypointSettings::buildSettingsWidgets()
{
    return {new WaypointSettingCard(QStringLiteral("mission.waypoint.rtl.info"),
                                    QStringLiteral("mission.waypoint.rtl.description"), this)};
}
