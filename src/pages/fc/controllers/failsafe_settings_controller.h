#pragma once

#include "settings_tab_controller.h"

#include <QStringList>

// The failsafe tab: what the aircraft does when it loses the ground station (action and
// timeout) or the radio (long failsafe: action and timeout; short failsafe: action). The
// ground-station action is FS_GCS_ENABLE on vehicles that have it and ArduPlane's own
// FS_GCS_ENABL, with its own choices, on ArduPlane; a vehicle with neither shows the
// selector as not available.
class FailsafeSettingsController : public SettingsTabController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings screen's binding registers it")
    // The ground-station action the aircraft reports: FS_GCS_ENABLE, else FS_GCS_ENABL.
    Q_PROPERTY(ParameterField *gcsAction READ gcsAction NOTIFY gcsActionChanged)
    Q_PROPERTY(ParameterField *gcsTimeout READ gcsTimeout CONSTANT)
    Q_PROPERTY(ParameterField *longAction READ longAction CONSTANT)
    Q_PROPERTY(ParameterField *longTimeout READ longTimeout CONSTANT)
    Q_PROPERTY(ParameterField *shortAction READ shortAction CONSTANT)

public:
    static const QStringList failsafeParameterNames;

    explicit FailsafeSettingsController(Services services, QObject *parent = nullptr);

    void onInit();

    ParameterField *gcsAction() const;
    ParameterField *gcsTimeout() const { return field(QStringLiteral("FS_GCS_TIMEOUT")); }
    ParameterField *longAction() const { return field(QStringLiteral("FS_LONG_ACTN")); }
    ParameterField *longTimeout() const { return field(QStringLiteral("FS_LONG_TIMEOUT")); }
    ParameterField *shortAction() const { return field(QStringLiteral("FS_SHORT_ACTN")); }

    // Each writes its parameter; `done` runs once the write has finished or failed.
    void setGcsFailsafeAction(int action, Done done = {}) { write(gcsAction(), action, std::move(done)); }
    void setGcsTimeout(double seconds, Done done = {}) { write(gcsTimeout(), seconds, std::move(done)); }
    void setLongAction(int action, Done done = {}) { write(longAction(), action, std::move(done)); }
    void setLongTimeout(double seconds, Done done = {}) { write(longTimeout(), seconds, std::move(done)); }
    void setShortAction(int action, Done done = {}) { write(shortAction(), action, std::move(done)); }

    // Sends the tab's reads, without waiting for their answers.
    void _loadFailsafeSettings();

signals:
    void gcsActionChanged();
};
