#pragma once

#include "settings_tab_controller.h"

#include <QList>

// The flight-mode tab: the radio channel that selects the flight mode (FLTMODE_CH) and
// ArduPlane's mode on each of the six switch positions (FLTMODE1 to FLTMODE6), mirrored
// from the cache and written the moment one is chosen.
class ModeSettingsController : public SettingsTabController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings screen's binding registers it")
    Q_PROPERTY(ParameterField *channel READ channel CONSTANT)
    // FLTMODE1 to FLTMODE6, in order.
    Q_PROPERTY(QList<ParameterField *> modes READ modes CONSTANT)

public:
    explicit ModeSettingsController(Services services, QObject *parent = nullptr);

    void onInit() { openMirroring(); }

    ParameterField *channel() const { return fields().first(); }
    QList<ParameterField *> modes() const { return fields().mid(1); }
};
