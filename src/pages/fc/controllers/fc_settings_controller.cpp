/*
 * Runs the settings screen itself: a static six-tab table supplies the view records and, by
 * meta-object, picks the matching controller among those the binding passed in. On init it
 * requests the whole parameter list only when the telemetry cache holds no parameters, keeping
 * isLoading true until that request's callback runs.
 */
#include "fc_settings_controller.h"

#include "basic_settings_controller.h"
#include "failsafe_settings_controller.h"
#include "fc_settings_timings.h"
#include "mode_settings_controller.h"
#include "serial_settings_controller.h"
#include "servo_settings_controller.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "throw_settings_controller.h"

#include <QJSEngine>
#include <array>
#include <functional>

namespace {

// One tab's record: keys and icon as Latin-1 literals, the QML view path, and the controller type
// used to find its instance.
struct Tab
{
    const char *titleKey;
    const char *descKey;
    const char *icon;
    QString view;
    const QMetaObject *controller;
};

const std::array<Tab, 6> &tabTable()
{
    // This order is the tab index used by tabs(), tabController and selectedTab.
    static const std::array<Tab, 6> table = {{
        {"fc.settings.basic.title", "fc.settings.basic.desc", "settings",
         QStringLiteral("pages/fc/views/tabs/BasicSettingsTab.qml"), &BasicSettingsController::staticMetaObject},
        {"fc.settings.serial.title", "fc.settings.serial.desc", "settings_input_component",
         QStringLiteral("pages/fc/views/tabs/SerialSettingsTab.qml"), &SerialSettingsController::staticMetaObject},
        {"fc.settings.servo.title", "fc.settings.servo.desc", "tune",
         QStringLiteral("pages/fc/views/tabs/ServoSettingsTab.qml"), &ServoSettingsController::staticMetaObject},
        {"fc.settings.mode.title", "fc.settings.mode.desc", "flight",
         QStringLiteral("pages/fc/views/tabs/ModeSettingsTab.qml"), &ModeSettingsController::staticMetaObject},
        {"fc.settings.failsafe.title", "fc.settings.failsafe.desc", "warning",
         QStringLiteral("pages/fc/views/tabs/FailsafeSettingsTab.qml"), &FailsafeSettingsController::staticMetaObject},
        {"fc.settings.throw.title", "fc.settings.throw.desc", "next_plan",
         QStringLiteral("pages/fc/views/tabs/ThrowSettingsTab.qml"), &ThrowSettingsController::staticMetaObject},
    }};
    return table;
}

} // namespace

// Tabs are held as QPointers, so a controller destroyed earlier reads as null and is skipped; the
// fade is read once, here, from the current timings.
FcSettingsController::FcSettingsController(TelemetryService *telemetry, const QList<QObject *> &tabs, QObject *parent)
    : QObject(parent), m_telemetryService(telemetry), m_tabs(tabs.cbegin(), tabs.cend()),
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
    // An index such as -1 or 6 returns null without searching the list.
    if (index < 0 || index >= int(tabTable().size()))
        return nullptr;
    const QMetaObject *type = tabTable()[index].controller;
    // Matching is by exact meta-object, so an instance of a subclass of the tab's controller type
    // would not match.
    for (QObject *controller : m_tabs) {
        // The registry owns it: the view's engine must not collect it.
        if (controller && controller->metaObject() == type) {
            QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
            return controller;
        }
    }
    return nullptr;
}

// A failure (the CRSF adapter) only ends the loading state.
void FcSettingsController::requestAllParameters()
{
    if (!m_telemetryService)
        return;
    setIsLoading(true);
    // The QPointer keeps a callback arriving after this controller is gone from touching it; the
    // result is ignored, so success ends the loading state just as failure does.
    m_telemetryService->requestParametersInit([self = QPointer(this)](const nimbrel::Result<void> &) {
        if (self)
            self->setIsLoading(false);
    });
}
