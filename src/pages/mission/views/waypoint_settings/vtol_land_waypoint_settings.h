#pragma once

#include "base_waypoint_settings.h"

// The vertical landing's behaviour, approach altitude and yaw; an unset (NaN) approach
// altitude shows as 30 m and an unset yaw as 0.
class VTOLLandWaypointSettings : public BaseWaypointSettings
{
    Q_OBJECT

public:
    using BaseWaypointSettings::BaseWaypointSettings;

protected:
    QList<WaypointSettingCard *> buildSettingsWidgets() override;
};
