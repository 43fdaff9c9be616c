#pragma once

#include "base_waypoint_settings.h"

// The vertical take-off's transition heading, and the yaw that only the specified heading
// uses (an unset yaw shows as 0). The yaw card is away for every other heading, an unset
// one included, and its stored yaw stays.
class VTOLTakeoffWaypointSettings : public BaseWaypointSettings
{
    Q_OBJECT

public:
    using BaseWaypointSettings::BaseWaypointSettings;

protected:
    QList<WaypointSettingCard *> buildSettingsWidgets() override;
};
