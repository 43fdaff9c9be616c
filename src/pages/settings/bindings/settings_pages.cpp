/*
 * Maps each settings page to its QML view and the properties it is built with. route() wraps both
 * into a child route whose properties are read at each opening. open() pushes the same pair
 * without a route name. Properties come from the registry and AppState at that moment, so services
 * registered after start-up are seen.
 */
#include "settings_pages.h"

#include "app_state.h"
#include "connection_service.h"
#include "preferences_controller.h"
#include "registry.h"
#include "settings_controller.h"
#include "telemetry_service.h"

#include <QDate>

namespace {

// The four preference pages share the app state and its PreferencesController, which of() reuses
// for each state.
QVariantMap withAppState()
{
    AppState *state = AppState::instance();
    return {{QStringLiteral("appState"), QVariant::fromValue(state)},
            {QStringLiteral("preferences"), QVariant::fromValue(PreferencesController::of(state))}};
}

// The About page reads its controller's values once, as it is built. Opened without the
// hub (by its route) there is no controller: it shows the initial values and no web link.
QVariantMap aboutProperties()
{
    auto *controller = nimbrel::Registry::find<SettingsController>();
    return {
        {QStringLiteral("controller"), QVariant::fromValue(controller)},
        {QStringLiteral("version"), controller ? controller->appVersion() : SettingsController::initialVersion},
        {QStringLiteral("buildNumber"),
         controller ? controller->buildNumber() : SettingsController::initialBuildNumber},
        {QStringLiteral("year"), QDate::currentDate().year()},
    };
}

} // namespace

SettingsPages::SettingsPages(QObject *parent) : QObject(parent) {}

QString SettingsPages::view(Page page)
{
    switch (page) {
    case Page::connectionPage:
        return QStringLiteral("pages/settings/views/ConnectionSettingsView.qml");
    case Page::mapPage:
        return QStringLiteral("pages/settings/views/MapSettingsView.qml");
    case Page::interfacePage:
        return QStringLiteral("pages/settings/views/InterfaceSettingsView.qml");
    case Page::voicePage:
        return QStringLiteral("pages/settings/views/VoiceSettingsView.qml");
    case Page::languagePage:
        return QStringLiteral("pages/settings/views/LanguageSettingsView.qml");
    case Page::aboutPage:
        return QStringLiteral("pages/settings/views/AboutView.qml");
    }
    // Every Page value returns above, so a value outside the enum is not expected here.
    Q_UNREACHABLE();
}

QVariantMap SettingsPages::properties(Page page)
{
    switch (page) {
    case Page::connectionPage:
        // Before the home page has registered the service, the page opens with its actions off.
        return {{QStringLiteral("connectionService"), QVariant::fromValue(nimbrel::Registry::find<ConnectionService>())},
                {QStringLiteral("telemetryService"), QVariant::fromValue(nimbrel::Registry::find<TelemetryService>())}};
    case Page::mapPage:
    case Page::interfacePage:
    case Page::voicePage:
    case Page::languagePage:
        return withAppState();
    case Page::aboutPage:
        return aboutProperties();
    }
    Q_UNREACHABLE();
}

nimbrel::RouteEntry SettingsPages::route(const QString &path, Page page)
{
    nimbrel::RouteEntry entry;
    entry.path = path;
    entry.view = view(page);
    // The lambda captures only the page, so the properties are gathered when the route opens, not
    // when it is declared. The connection page then finds a ConnectionService registered after the
    // routes were set up.
    entry.properties = [page] { return properties(page); };
    return entry;
}

void SettingsPages::open(Page page) const
{
    // Properties are read now, at push time.
    nimbrel::Router::instance()->pushView(view(page), properties(page));
}
