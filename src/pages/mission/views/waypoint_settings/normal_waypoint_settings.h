#pragma once

#include "base_waypoint_settings.h"

// The normal waypoint's hold time, acceptance radius and pass radius; its yaw has no control.
// The pass radius goes from 0: the aircraft reads it as a distance, and a negative one
// means nothing to it.
class NormalWaypointSettings : public BaseWaypointSettings
{
    Q_OBJECT

public:
    using BaseWaypointSettings::BaseWaypointSettings;

protected:
    QList<WaypointSettingCard *> buildSettingsWidgets() override;
};
