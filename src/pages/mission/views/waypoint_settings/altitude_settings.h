#pragma once

#include "base_waypoint_edit_controller.h"
#include "slider_setting.h"

// The altitude card that opens every panel but the return to launch's: 0 to 20000 m above
// home in steps of 0.5 m.
class AltitudeSettings : public SliderSetting
{
    Q_OBJECT

public:
    static constexpr Range range{0, 20000, 40000};

    explicit AltitudeSettings(BaseWaypointEditController *controller, QObject *parent = nullptr);
};
