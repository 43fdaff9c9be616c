#include "routes.h"

#include "accelerometer_calibration_binding.h"
#include "accelerometer_calibration_controller.h"
#include "airspeed_calibration_binding.h"
#include "airspeed_calibration_controller.h"
#include "app_state.h"
#include "compass_calibration_binding.h"
#include "compass_calibration_controller.h"
#include "connection_service.h"
#include "fc_settings_binding.h"
#include "fc_settings_controller.h"
#include "flight_playback_binding.h"
#include "flight_playback_controller.h"
#include "flight_records_binding.h"
#include "flight_records_controller.h"
#include "level_calibration_binding.h"
#include "level_calibration_controller.h"
#include "main_binding.h"
#include "main_controller.h"
#include "mission_planning_binding.h"
#include "mission_planning_controller.h"
#include "openipc_view_controller.h"
#include "parameters_binding.h"
#include "parameters_controller.h"
#include "rc_calibration_binding.h"
#include "rc_calibration_controller.h"
#include "registry.h"
#include "settings_binding.h"
#include "settings_pages.h"

using nimbrel::RouteEntry;

namespace {

RouteEntry page(const QString &path, const QString &view)
{
    RouteEntry entry;
    entry.path = path;
    entry.view = view;
    return entry;
}

// The settings hub, built with the settings object and the registered connection service;
// its binding registers the hub's controller. The children open the hub's own pages by name.
RouteEntry settings()
{
    using Page = SettingsPages::Page;
    RouteEntry entry = page(QStringLiteral("/settings"), QStringLiteral("pages/settings/views/SettingsView.qml"));
    entry.binding = SettingsBinding::dependencies;
    entry.properties = [] {
        return QVariantMap{
            {QStringLiteral("appState"), QVariant::fromValue(AppState::instance())},
            {QStringLiteral("connectionService"), QVariant::fromValue(nimbrel::Registry::find<ConnectionService>())},
        };
    };
    entry.children = {
        SettingsPages::route(QStringLiteral("/connection"), Page::connectionPage),
        SettingsPages::route(QStringLiteral("/voice"), Page::voicePage),
        SettingsPages::route(QStringLiteral("/language"), Page::languagePage),
        SettingsPages::route(QStringLiteral("/about"), Page::aboutPage),
    };
    return entry;
}

// The video page makes its controller when it opens (an existing one stays) and hands it
// to the view.
RouteEntry openipcView()
{
    RouteEntry entry = page(QStringLiteral("/openipc_view"), QStringLiteral("pages/openipc_view/views/OpenipcViewPage.qml"));
    entry.binding = [] { nimbrel::Registry::put(new OpenipcViewController); };
    entry.properties = [] {
        QObject *controller = nimbrel::Registry::find<OpenipcViewController>();
        return QVariantMap{{QStringLiteral("controller"), QVariant::fromValue(controller)}};
    };
    entry.transition = QStringLiteral("fade");
    return entry;
}

// The planning page: its binding registers the controller, which the view is handed with
// the application settings.
RouteEntry missionPlanning()
{
    RouteEntry entry = page(QStringLiteral("/mission_planning"), QStringLiteral("pages/mission/views/MissionPlanningView.qml"));
    entry.binding = MissionPlanningBinding::dependencies;
    entry.properties = [] {
        QObject *controller = nimbrel::Registry::find<MissionPlanningController>();
        return QVariantMap{{QStringLiteral("controller"), QVariant::fromValue(controller)},
                           {QStringLiteral("appState"), QVariant::fromValue(AppState::instance())}};
    };
    return entry;
}

// The record list: its binding makes the page's controller, which loads the first page as
// the view asks for it.
RouteEntry flightRecords()
{
    RouteEntry entry = page(QStringLiteral("/flight_records"), QStringLiteral("pages/flight_records/views/FlightRecordsView.qml"));
    entry.binding = FlightRecordsBinding::dependencies;
    entry.properties = [] {
        QObject *controller = nimbrel::Registry::find<FlightRecordsController>();
        return QVariantMap{{QStringLiteral("controller"), QVariant::fromValue(controller)}};
    };
    return entry;
}

// The parameter list: its binding registers the controller lazily; the view is handed it,
// which makes it.
RouteEntry parameters()
{
    RouteEntry entry = page(QStringLiteral("/parameters"), QStringLiteral("pages/parameters/views/ParametersView.qml"));
    entry.binding = ParametersBinding::dependencies;
    entry.properties = [] {
        QObject *controller = nimbrel::Registry::find<ParametersController>();
        return QVariantMap{{QStringLiteral("controller"), QVariant::fromValue(controller)}};
    };
    return entry;
}

// The flight-controller settings screen: its binding registers the tab controllers and,
// lazily, the screen's own, which the view is handed.
RouteEntry fcSettings()
{
    RouteEntry entry = page(QStringLiteral("/fc_settings"), QStringLiteral("pages/fc/views/FcSettingsView.qml"));
    entry.binding = FcSettingsBinding::dependencies;
    entry.properties = [] {
        QObject *controller = nimbrel::Registry::find<FcSettingsController>();
        return QVariantMap{{QStringLiteral("controller"), QVariant::fromValue(controller)}};
    };
    return entry;
}

// The playback of the record whose id is the route's argument; the view is built with the
// registered settings (map source and vector flag).
RouteEntry flightPlayback()
{
    RouteEntry entry =
        page(QStringLiteral("/flight_playback"), QStringLiteral("pages/flight_records/views/FlightPlaybackView.qml"));
    entry.binding = FlightPlaybackBinding::dependencies;
    entry.properties = [] {
        QObject *controller = nimbrel::Registry::find<FlightPlaybackController>();
        QObject *appState = nimbrel::Registry::find<AppState>();
        return QVariantMap{{QStringLiteral("controller"), QVariant::fromValue(controller)},
                           {QStringLiteral("appState"), QVariant::fromValue(appState ? appState : AppState::instance())}};
    };
    return entry;
}

// A calibration page: its binding registers the controller lazily; the view is handed it,
// which makes it.
template <typename Controller>
RouteEntry calibrationPage(const QString &path, const QString &view, void (*binding)())
{
    RouteEntry entry = page(path, QStringLiteral("pages/calibration/views/") + view);
    entry.binding = binding;
    entry.properties = [] {
        QObject *controller = nimbrel::Registry::find<Controller>();
        return QVariantMap{{QStringLiteral("controller"), QVariant::fromValue(controller)}};
    };
    return entry;
}

// The calibration hub and its five pages, opened over it.
RouteEntry fcCalibration()
{
    RouteEntry entry =
        page(QStringLiteral("/fc_calibration"), QStringLiteral("pages/calibration/views/FCCalibrationPage.qml"));
    entry.children = {
        calibrationPage<AccelerometerCalibrationController>(QStringLiteral("/accelerometer"),
                                                            QStringLiteral("AccelerometerCalibrationView.qml"),
                                                            AccelerometerCalibrationBinding::dependencies),
        calibrationPage<LevelCalibrationController>(QStringLiteral("/level"), QStringLiteral("LevelCalibrationView.qml"),
                                                    LevelCalibrationBinding::dependencies),
        calibrationPage<CompassCalibrationController>(QStringLiteral("/compass"),
                                                      QStringLiteral("CompassCalibrationView.qml"),
                                                      CompassCalibrationBinding::dependencies),
        calibrationPage<RcCalibrationController>(QStringLiteral("/rc"), QStringLiteral("RCCalibrationView.qml"),
                                                 RcCalibrationBinding::dependencies),
        calibrationPage<AirspeedCalibrationController>(QStringLiteral("/airspeed"),
                                                       QStringLiteral("AirspeedCalibrationView.qml"),
                                                       AirspeedCalibrationBinding::dependencies),
    };
    return entry;
}

// The home page: its binding registers the services of the whole process and the page's
// controller, which the view is handed.
RouteEntry home()
{
    RouteEntry entry = page(QStringLiteral("/home"), QStringLiteral("pages/main/views/MainView.qml"));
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
        RouteEntry privacy = page(QStringLiteral("/privacy"), QStringLiteral("pages/privacy/views/PrivacyPolicyView.qml"));
        privacy.refusesBack = true;
        RouteEntry policy = page(QStringLiteral("/privacy_policy"), privacy.view);
        policy.properties = [] { return QVariantMap{{QStringLiteral("consent"), false}}; };
        return QList<RouteEntry>{
            home(),
            settings(),
            missionPlanning(),
            parameters(),
            fcSettings(),
            flightRecords(),
            flightPlayback(),
            privacy,
            policy,
            fcCalibration(),
            openipcView(),
            page(QStringLiteral("/usb_test"), QStringLiteral("pages/usb_test/views/UsbTestPage.qml")),
        };
    }();
    return table;
}
