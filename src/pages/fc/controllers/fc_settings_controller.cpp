#include "fc_settings_controller.h"

#include "basic_settings_controller.h"
#include "failsafe_settings_controller.h"
#include "fc_settings_timings.h"
#include "mode_settings_controller.h"
#include "registry.h"
#include "serial_settings_controller.h"
#include "servo_settings_controller.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "throw_settings_controller.h"

#include <QJSEngine>
#include <array>
#include <functional>

namespace {

struct Tab
{
    const char *titleKey;
    const char *descKey;
    const char *icon;
    QString view;
    std::function<QObject *()> controller;
};

template <typename T>
QObject *registered()
{
    return nimbrel::Registry::isRegistered<T>() ? nimbrel::Registry::find<T>() : nullptr;
}

const std::array<Tab, 6> &tabTable()
{
    static const std::array<Tab, 6> table = {{
        {"fc.settings.basic.title", "fc.settings.basic.desc", "settings",
         QStringLiteral("pages/fc/views/tabs/BasicSettingsTab.qml"), registered<BasicSettingsController>},
        {"fc.settings.serial.title", "fc.settings.serial.desc", "settings_input_component",
         QStringLiteral("pages/fc/views/tabs/SerialSettingsTab.qml"), registered<SerialSettingsController>},
        {"fc.settings.servo.title", "fc.settings.servo.desc", "tune",
         QStringLiteral("pages/fc/views/tabs/ServoSettingsTab.qml"), registered<ServoSettingsController>},
        {"fc.settings.mode.title", "fc.settings.mode.desc", "flight",
         QStringLiteral("pages/fc/views/tabs/ModeSettingsTab.qml"), registered<ModeSettingsController>},
        {"fc.settings.failsafe.title", "fc.settings.failsafe.desc", "warning",
         QStringLiteral("pages/fc/views/tabs/FailsafeSettingsTab.qml"), registered<FailsafeSettingsController>},
        {"fc.settings.throw.title", "fc.settings.throw.desc", "next_plan",
         QStringLiteral("pages/fc/views/tabs/ThrowSettingsTab.qml"), registered<ThrowSettingsController>},
    }};
    return table;
}

} // namespace

FcSettingsController::FcSettingsController(QObject *parent)
    : QObject(parent), m_telemetryService(nimbrel::Registry::find<TelemetryService>()),
      m_fadeDuration(int(FcSettingsTimings::current().fade.count()))
{
}

void FcSettingsController::onInit()
{
    if (m_telemetryService && m_telemetryService->telemetryData()->parameters().isEmpty())
        requestAllParameters();
}

QVariantList FcSettingsController::tabs()
{
    QVariantList records;
    for (const Tab &tab : tabTable())
        records << QVariantMap{{QStringLiteral("titleKey"), QString::fromLatin1(tab.titleKey)},
                               {QStringLiteral("descKey"), QString::fromLatin1(tab.descKey)},
                               {QStringLiteral("icon"), QString::fromLatin1(tab.icon)},
                               {QStringLiteral("view"), tab.view}};
    return records;
}

QObject *FcSettingsController::tabController(int index) const
{
    if (index < 0 || index >= int(tabTable().size()))
        return nullptr;
    QObject *controller = tabTable()[index].controller();
    // The registry owns it: the view's engine must not collect it.
    if (controller)
        QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

// A failure (the CRSF adapter) only ends the loading state.
void FcSettingsController::requestAllParameters()
{
    if (!m_telemetryService)
        return;
    setIsLoading(true);
    m_telemetryService->requestParametersInit([self = QPointer(this)](const nimbrel::Result<void> &) {
        if (self)
            self->setIsLoading(false);
    });
}
