#pragma once

#include "base_waypoint_settings.h"

// The return to launch has nothing to set: one card tells what it does.
class RTLWaypointSettings : public BaseWaypointSettings
{
    Q_OBJECT

public:
    using BaseWaypointSettings::BaseWaypointSettings;

protected:
    QList<WaypointSettingCard *> buildSettingsWidgets() override;
};
