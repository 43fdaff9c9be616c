#pragma once

#include "settings_tab_controller.h"

#include <QString>

// The servo-output tab: function, reversal and PWM minimum, trim and maximum of outputs
// 1 to 15, mirrored from the cache and written the moment one is chosen or submitted.
class ServoSettingsController : public SettingsTabController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings screen's binding registers it")
    Q_PROPERTY(int outputCount READ outputs CONSTANT)

public:
    static constexpr int outputCount = 15;

    explicit ServoSettingsController(Services services, QObject *parent = nullptr);

    void onInit() { openMirroring(); }
    int outputs() const { return outputCount; }

    // The parameter of output `servoNumber` with `suffix` ("_FUNCTION", "_MIN", ...).
    Q_INVOKABLE static QString parameterName(int servoNumber, const QString &suffix);
};
