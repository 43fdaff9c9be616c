/*
 * Backs the application preferences with a table of 23 persisted settings, plus the language,
 * which is stored on its own as a locale name. init loads the table, then derives the language,
 * and only after that connects the change writers, so loading stores nothing. A languageChanged
 * listener then keeps the translator's locale in step with the property.
 */
#include "app_state.h"

#include "console.h"
#include "device_locale.h"
#include "persisted_settings.h"
#include "storage_util.h"
#include "translator.h"

#include <QJSEngine>
#include <array>

namespace {

// One range shared by the three alert thresholds: a stored value outside 0 to kLargestThreshold
// loads the entry's default instead.
constexpr PersistedSetting::Allowed kThresholds{0, AppState::kLargestThreshold};

// Each entry gives the property name, its store key, the default used for a missing or rejected
// value, and an optional inclusive range.
const std::array<PersistedSetting, 23> &appSettings()
{
    static const std::array<PersistedSetting, 23> table{{
        {"trackLineColor", "trackLineColor", QColor::fromRgba(0xFF2196F3)},
        {"trackLineWidth", "trackLineWidth", QStringLiteral("medium")},
        {"aircraftIcon", "aircraftIcon", QStringLiteral("style1")},
        {"attitudeBallSize", "attitudeBallSize", QStringLiteral("medium")},
        {"isVerticalStatusBar", "isVerticalStatusBar", false},
        {"isStatusBarOnLeft", "isStatusBarOnLeft", true},
        {"useVectorMap", "useVectorMap", false},
        {"mapSource", "mapSource", int(AppEnums::MapSource::google)},
        {"useRelativeAltitude", "useRelativeAltitude", true},
        {"useGroundSpeed", "useGroundSpeed", true},
        {"useRssi", "useRssi", true},
        {"batteryCells", "batteryCells", 4, PersistedSetting::Allowed{2, 8}},
        {"statusItemOrder", "statusItemOrder", AppState::defaultStatusItemOrder()},
        {"isTtsEnabled", "isTtsEnabled", true},
        {"speedAlertEnabled", "speedAlertEnabled", true},
        {"voltageAlertEnabled", "voltageAlertEnabled", true},
        {"altitudeAlertEnabled", "altitudeAlertEnabled", true},
        {"modeAnnounceEnabled", "modeAnnounceEnabled", true},
        {"armStateAnnounceEnabled", "armStateAnnounceEnabled", true},
        {"speedAlertThreshold", "speedAlertThreshold", 10.0, kThresholds},
        {"voltageAlertThreshold", "voltageAlertThreshold", 3.6, kThresholds},
        {"altitudeAlertThreshold", "altitudeAlertThreshold", 0.0, kThresholds},
        {"telemetryProtocol", "telemetryProtocol", QStringLiteral("mavlink")},
    }};
    return table;
}

QLocale localeOf(AppEnums::Language language)
{
    return language == AppEnums::Language::english ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                   : QLocale(QLocale::Chinese, QLocale::China);
}

} // namespace

AppState::AppState(QObject *parent) : QObject(parent) {}

AppState *AppState::instance()
{
    // Created on first call and never deleted. create() gives QML C++ ownership, so the engine
    // does not delete it either.
    static AppState *state = new AppState;
    return state;
}

AppState *AppStateSingleton::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(AppState::instance(), QJSEngine::CppOwnership);
    return AppState::instance();
}

const QStringList &AppState::defaultStatusItemOrder()
{
    static const QStringList order{
        QStringLiteral("battery_voltage"), QStringLiteral("battery_cell"), QStringLiteral("battery_used"),
        QStringLiteral("battery_current"), QStringLiteral("speed"),        QStringLiteral("altitude"),
        QStringLiteral("distance"),        QStringLiteral("total_distance"),
    };
    return order;
}

QString AppState::localeName(AppEnums::Language language)
{
    return language == AppEnums::Language::english ? QStringLiteral("en_US") : QStringLiteral("zh_CN");
}

void AppState::init()
{
    // A second init would connect a second set of writers, so every change would be stored twice.
    if (m_initialized)
        return;
    m_initialized = true;
    _loadSettings();
    _setupListeners();
}

void AppState::_loadSettings()
{
    PersistedSettings::load(this, appSettings());
    _loadLanguageSettings();
}

void AppState::_loadLanguageSettings()
{
    const QString stored = StorageUtil::getString(QStringLiteral("language"));
    // The languageChanged listener is not connected yet during init, so this setLanguage neither
    // stores anything nor switches the translator.
    if (stored.isEmpty()) {
        setLanguage(_getSystemLanguage());
        return;
    }
    const QStringList parts = stored.split(QLatin1Char('_'));
    if (parts.size() != 2)
        return;
    // Only a "zh" prefix gives Chinese. Any other two-part value, such as "fr_FR", becomes
    // English.
    const auto language = parts.first() == QLatin1String("zh") ? AppEnums::Language::chinese
                                                                : AppEnums::Language::english;
    setLanguage(language);
    // updateLanguage stores the normalised name (for example "fr_FR" is rewritten as "en_US") and
    // switches the translator, which the listener cannot yet do.
    updateLanguage(language);
}

AppEnums::Language AppState::_getSystemLanguage()
{
    return nimbrel::deviceLocale().language() == QLocale::Chinese ? AppEnums::Language::chinese
                                                                   : AppEnums::Language::english;
}

void AppState::updateLanguage(AppEnums::Language value)
{
    setLanguage(value);
    PersistedSettings::store(QStringLiteral("language"), localeName(value));
    nimbrel::Translator::instance().setLocale(localeOf(value));
}

void AppState::applyLanguage() const
{
    nimbrel::Translator::instance().setLocale(localeOf(language()));
}

void AppState::_setupListeners()
{
    PersistedSettings::persistChanges(this, appSettings());
    // From here on every language change, through setLanguage or updateLanguage, switches the
    // translator.
    connect(this, &AppState::languageChanged, this, [this] {
        nimbrel::print(QStringLiteral("更新应用语言"));
        nimbrel::Translator::instance().setLocale(localeOf(language()));
    });
}
