#pragma once

#include "base_waypoint_settings.h"

// The landing's abort altitude, yaw and precision landing.
class LandWaypointSettings : public BaseWaypointSettings
{
    Q_OBJECT

public:
    using BaseWaypointSettings::BaseWaypointSettings;

protected:
    QList<WaypointSettingCard *> buildSettingsWidgets() override;
};
