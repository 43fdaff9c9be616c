#include "fc_settings_controller.h"

#include "basic_settings_controller.h"
#include "fc_settings_timings.h"
#include "registry.h"
#include "telemetry_data.h"
#include "telemetry_service.h"

#include <QJSEngine>
#include <array>
#include <functional>

namespace {

// A tab not built yet shows its title in its place.
const QString placeholderView = QStringLiteral("pages/fc/views/tabs/TabPlaceholder.qml");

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
        {"fc.settings.serial.title", "fc.settings.serial.desc", "settings_input_component", placeholderView, {}},
        {"fc.settings.servo.title", "fc.settings.servo.desc", "tune", placeholderView, {}},
        {"fc.settings.mode.title", "fc.settings.mode.desc", "flight", placeholderView, {}},
        {"fc.settings.failsafe.title", "fc.settings.failsafe.desc", "warning", placeholderView, {}},
        {"fc.settings.throw.title", "fc.settings.throw.desc", "next_plan", placeholderView, {}},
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
                               {QStringLiteral("view"), tab.view},
                               {QStringLiteral("built"), bool(tab.controller)}};
    return records;
}

QObject *FcSettingsController::tabController(int index) const
{
    if (index < 0 || index >= int(tabTable().size()) || !tabTable()[index].controller)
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
