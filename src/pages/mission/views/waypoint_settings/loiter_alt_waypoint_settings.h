#pragma once

#include "base_waypoint_settings.h"

// The loiter to altitude's heading condition, radius and way out.
class LoiterAltWaypointSettings : public BaseWaypointSettings
{
    Q_OBJECT

public:
    using BaseWaypointSettings::BaseWaypointSettings;

protected:
    QList<WaypointSettingCard *> buildSettingsWidgets() override;
};
