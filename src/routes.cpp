#include "routes.h"

#include "connection_service.h"
#include "main_binding.h"
#include "main_controller.h"
#include "openipc_view_controller.h"
#include "registry.h"

using nimbrel::RouteEntry;

namespace {

// A page that a later part of the station fills in; until then it shows its title.
RouteEntry placeholder(const QString &path, const QString &titleKey, QList<RouteEntry> children = {})
{
    RouteEntry entry;
    entry.path = path;
    entry.view = QStringLiteral("pages/placeholder/PlaceholderView.qml");
    entry.properties = [titleKey] { return QVariantMap{{QStringLiteral("titleKey"), titleKey}}; };
    entry.children = std::move(children);
    return entry;
}

RouteEntry page(const QString &path, const QString &view)
{
    RouteEntry entry;
    entry.path = path;
    entry.view = view;
    return entry;
}

// The connection page works on the registered connection service; before the home page
// has registered it, the page opens with its actions off.
RouteEntry connectionSettings()
{
    RouteEntry entry = page(QStringLiteral("/connection"),
                            QStringLiteral("pages/settings/views/connection_settings_view/ConnectionSettingsView.qml"));
    entry.properties = [] {
        QObject *service = nimbrel::Registry::find<ConnectionService>();
        return QVariantMap{{QStringLiteral("connectionService"), QVariant::fromValue(service)}};
    };
    return entry;
}

// The video page makes its controller when it opens (an existing one stays) and hands it
// to the view.
RouteEntry openipcView()
{
    RouteEntry entry = page(QStringLiteral("/openipc_view"), QStringLiteral("pages/openipc_view_page/OpenipcViewPage.qml"));
    entry.binding = [] { nimbrel::Registry::put(new OpenipcViewController); };
    entry.properties = [] {
        QObject *controller = nimbrel::Registry::find<OpenipcViewController>();
        return QVariantMap{{QStringLiteral("controller"), QVariant::fromValue(controller)}};
    };
    entry.transition = QStringLiteral("fade");
    return entry;
}

// The home page: its binding registers the services of the whole process and the page's
// controller, which the view is handed.
RouteEntry home()
{
    RouteEntry entry = page(QStringLiteral("/home"), QStringLiteral("pages/main/MainView.qml"));
    entry.binding = MainBinding::dependencies;
    entry.properties = [] {
        QObject *controller = nimbrel::Registry::find<MainController>();
        return QVariantMap{{QStringLiteral("controller"), QVariant::fromValue(controller)}};
    };
    return entry;
}

} // namespace

const QList<RouteEntry> &AppPages::routes()
{
    static const QList<RouteEntry> table = [] {
        RouteEntry privacy = page(QStringLiteral("/privacy"), QStringLiteral("pages/privacy/PrivacyPolicyView.qml"));
        privacy.refusesBack = true;
        return QList<RouteEntry>{
            home(),
            placeholder(QStringLiteral("/settings"), QStringLiteral("settings.title"),
                        {
                            connectionSettings(),
                            placeholder(QStringLiteral("/voice"), QStringLiteral("voice.settings.title")),
                            placeholder(QStringLiteral("/language"), QStringLiteral("language.settings.title")),
                            placeholder(QStringLiteral("/about"), QStringLiteral("about.title")),
                        }),
            placeholder(QStringLiteral("/mission_planning"), QStringLiteral("mission.planning")),
            placeholder(QStringLiteral("/parameters"), QStringLiteral("parameters.title")),
            placeholder(QStringLiteral("/fc_settings"), QStringLiteral("fc.settings.title")),
            placeholder(QStringLiteral("/flight_records"), QStringLiteral("flight.records.title")),
            placeholder(QStringLiteral("/flight_playback"), QStringLiteral("flight.playback.title")),
            privacy,
            placeholder(QStringLiteral("/fc_calibration"), QStringLiteral("page.fc_calibration.title"),
                        {
                            placeholder(QStringLiteral("/accelerometer"),
                                        QStringLiteral("page.accelerometer_calibration.title")),
                            placeholder(QStringLiteral("/level"), QStringLiteral("page.level_calibration.title")),
                            placeholder(QStringLiteral("/compass"), QStringLiteral("page.compass_calibration.title")),
                            placeholder(QStringLiteral("/rc"), QStringLiteral("page.rc_calibration.title")),
                            placeholder(QStringLiteral("/airspeed"), QStringLiteral("page.airspeed_calibration.title")),
                        }),
            openipcView(),
            page(QStringLiteral("/usb_test"), QStringLiteral("pages/usb_test_page/UsbTestPage.qml")),
        };
    }();
    return table;
}
