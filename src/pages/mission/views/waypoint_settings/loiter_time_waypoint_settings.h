#pragma once

#include "base_waypoint_settings.h"

// The timed loiter's time, heading condition, radius and way out.
class LoiterTimeWaypointSettings : public BaseWaypointSettings
{
    Q_OBJECT

public:
    using BaseWaypointSettings::BaseWaypointSettings;

protected:
    QList<WaypointSettingCard *> buildSettingsWidgets() override;
};
