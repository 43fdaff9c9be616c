#pragma once

#include "settings_tab_controller.h"

#include <QStringList>

// The basic tab of the flight-controller settings screen: nine of ArduPlane's most used
// parameters as number fields, read from the aircraft when it has reported none of them.
class BasicSettingsController : public SettingsTabController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings screen's binding registers it")

public:
    static const QStringList basicParameterNames;

    explicit BasicSettingsController(Services services, QObject *parent = nullptr);

    void onInit();

    // Each writes its parameter; `done` runs once the write has finished or failed.
    void setRtlAltitude(double value, Done done = {}) { write(fields()[0], value, std::move(done)); }
    void setWpLoiterRad(double value, Done done = {}) { write(fields()[1], value, std::move(done)); }
    void setNavl1Period(double value, Done done = {}) { write(fields()[2], value, std::move(done)); }
    void setRollLimitDeg(double value, Done done = {}) { write(fields()[3], value, std::move(done)); }
    void setPitchLimMaxDeg(double value, Done done = {}) { write(fields()[4], value, std::move(done)); }
    void setPitchLimMinDeg(double value, Done done = {}) { write(fields()[5], value, std::move(done)); }
    void setFbwbClimbRate(double value, Done done = {}) { write(fields()[6], value, std::move(done)); }
    void setThrMin(double value, Done done = {}) { write(fields()[7], value, std::move(done)); }
    void setThrMax(double value, Done done = {}) { write(fields()[8], value, std::move(done)); }

    // Sends the nine reads, without waiting for their answers.
    void _loadBasicSettings();
};
