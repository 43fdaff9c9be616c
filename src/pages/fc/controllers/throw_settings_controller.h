#pragma once

#include "settings_tab_controller.h"

#include <QStringList>

// The throw-launch tab: the take-off parameters of a hand-thrown launch, on a basic card
// (the channel that starts it, the target altitude and distance) and an advanced one (the
// acceleration, delay, speed and timeout thresholds). Its reads are sent only when the
// aircraft has reported no take-off parameter at all.
class ThrowSettingsController : public SettingsTabController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings screen's binding registers it")
    Q_PROPERTY(QList<ParameterField *> basicFields READ basicFields CONSTANT)
    Q_PROPERTY(QList<ParameterField *> advancedFields READ advancedFields CONSTANT)

public:
    static const QStringList throwParameterNames;

    explicit ThrowSettingsController(Services services, QObject *parent = nullptr);

    void onInit();

    QList<ParameterField *> basicFields() const { return fields().mid(0, 3); }
    QList<ParameterField *> advancedFields() const { return fields().mid(3); }

    // Sends the eight reads, without waiting for their answers.
    void _loadThrowSettings();
};
