/*
 * Fills the more-data dialog's models from the live telemetry record. m_sections holds one row per
 * kSections entry, and each row carries that section's own tile model from m_tiles, matched by
 * index. render() rebuilds the section rows, and the tile rows when there is a telemetry service.
 * tilesOf turns the record into value tiles or, for sensors, health chips. _shownTiles mutes or
 * blanks them when the link is not live. Theme and locale changes ask the render pacer for a new
 * render, because colours and translated texts are stored in the rows.
 */
#include "more_data_controller.h"

#include "app_theme.h"
#include "number_text.h"
#include "property_watch.h"
#include "render_pacer.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "translator.h"
#include "variant_list_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>
#include <cmath>

using nimbrel::NumberText::reading;

namespace {

// key selects the tiles in tilesOf and the icon in _getSectionIcon; titleKey is translated for the
// section header.
struct SectionTitle
{
    const char *key;
    const char *titleKey;
};
// The order is the dialog's order and also the index into m_tiles. copyCoordinate relies on
// "location" staying first.
const SectionTitle kSections[] = {
    {"location", "data.position"},  {"gps", "data.gps_status"},       {"flight", "data.flight_status"},
    {"battery", "data.battery"},    {"system", "data.system"},        {"sensors", "data.sensors"},
    {"performance", "data.performance"}, {"environment", "data.environment"},
};

// The sensor chips: label key and the record's sensor-health name.
const std::pair<const char *, const char *> kSensors[] = {
    {"data.gyro", "3D_GYRO"}, {"data.accel", "3D_ACCEL"}, {"data.mag", "3D_MAG"},
    {"data.baro", "ABSOLUTE_PRESSURE"}, {"data.gps", "GPS"},
};

// Handed to the base class with "linkStatus".
const QByteArrayList kFields{
    "position",      "absoluteAltitude", "relativeAltitude", "gpsFixType",    "satelliteCount", "hdop",
    "vdop",          "courseOverGround", "flightMode",       "armed",         "landedState",    "verticalSpeed",
    "throttle",      "batteryVoltage",   "current",          "batteryLevel",  "batteryCapacity",
    "remainingFlightTime", "cpuLoad",    "systemVoltage",    "boardTemperature", "rssi",        "linkQuality",
    "sensorHealth",  "maxAltitude",      "maxGroundSpeed",   "flightTime",    "totalDistance",  "windSpeed",
    "windDirection", "vibrationX",       "vibrationY",       "vibrationZ",
};

QColor defaultText()
{
    return AppTheme::colors().text;
}

// One tile: its value and unit joined without a blank ("12.3m"). A value not known shows
// the no-value form alone, muted, with nothing to copy.
QVariantMap tile(const char *labelKey, const QString &value, const QString &unit, const char *icon,
                 std::optional<QColor> color = {}, const QString &copyText = {})
{
    // "Known" means the text differs from NumberText::noValue(). Example: reading(12.34, 1) gives
    // "12.3", shown as "12.3m" in the given colour, or the theme's text colour when none is given.
    // A no-value reading shows alone, in textSecondary, with empty copyText.
    const bool known = value != nimbrel::NumberText::noValue();
    return {{QStringLiteral("key"), QString::fromLatin1(labelKey)},
            {QStringLiteral("label"), nimbrel::tr(labelKey)},
            {QStringLiteral("value"), known ? value + unit : value},
            {QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("valueColor"),
             known ? color.value_or(defaultText()) : AppTheme::colors().textSecondary},
            {QStringLiteral("copyText"), known ? copyText : QString()}};
}

// Sections are matched by key; any key not tested below, "environment" included, gets the wind and
// vibration tiles at the end.
QList<QVariantMap> tilesOf(const QString &section, const TelemetryData &d)
{
    // Signal levels are good above 80 and fair above 50: 90 gives success, 60 warning, 40
    // critical.
    const auto signal = [](double value) { return MoreDataController::thresholdColor(value, 80, 50, true); };
    // Vibration is good below 1 and fair below 2: 0.5 gives success, 1.5 warning, 3 critical.
    const auto vibration = [](double value) { return MoreDataController::thresholdColor(value, 1, 2, false); };
    const QString degree = QStringLiteral("°");
    const QString minutes = nimbrel::tr("display.unit.minute");
    if (section == QLatin1String("location")) {
        const QGeoCoordinate &p = d.position();
        // Shown to six decimals, but the copied text comes from NumberText::shortest, not from the
        // rounded reading.
        return {tile("data.longitude", reading(p.longitude(), 6), degree, "language", {},
                     nimbrel::NumberText::shortest(p.longitude())),
                tile("data.latitude", reading(p.latitude(), 6), degree, "my_location", {},
                     nimbrel::NumberText::shortest(p.latitude())),
                tile("data.abs_altitude", reading(d.absoluteAltitude(), 1), QStringLiteral("m"), "height"),
                tile("data.rel_altitude", reading(d.relativeAltitude(), 1), QStringLiteral("m"),
                     "align_vertical_bottom")};
    }
    if (section == QLatin1String("gps")) {
        // Fix type, flight mode and landed state are shown as the record gives them; they count as
        // unknown only if they equal the no-value text.
        return {tile("data.fix_type", d.gpsFixType(), {}, "gps_fixed"),
                tile("data.satellites", QString::number(d.satelliteCount()), nimbrel::tr("display.unit.count"),
                     "satellite_alt"),
                tile("data.hdop", reading(d.hdop(), 1), QStringLiteral("m"), "swap_horiz"),
                tile("data.vdop", reading(d.vdop(), 1), QStringLiteral("m"), "swap_vert"),
                tile("data.ground_course", reading(d.courseOverGround(), 1), nimbrel::tr("display.unit.degree"),
                     "navigation")};
    }
    if (section == QLatin1String("flight")) {
        const bool armed = d.armed();
        return {tile("data.flight_mode", d.flightMode(), {}, "flight_takeoff"),
                tile("data.lock_state", nimbrel::tr(armed ? QStringLiteral("unlocked") : QStringLiteral("locked")), {},
                     armed ? "lock_open" : "lock", armed ? AppTheme::colors().warning : AppTheme::colors().success),
                tile("data.landing_state", d.landedState(), {}, "flight_land"),
                tile("data.vertical_speed", reading(d.verticalSpeed(), 1), nimbrel::tr("display.unit.meter_per_second"),
                     "vertical_align_center"),
                tile("data.throttle", reading(d.throttle(), 0), QStringLiteral("%"), "speed")};
    }
    if (section == QLatin1String("battery")) {
        // The colour compares the exact quotient; the text shows it to one decimal.
        const double remainingMinutes = d.remainingFlightTime() / 60.0;
        return {tile("data.voltage", reading(d.batteryVoltage(), 2), QStringLiteral("V"), "electric_bolt"),
                tile("data.current", reading(d.current(), 1), QStringLiteral("A"), "electrical_services"),
                tile("data.remaining", reading(d.batteryLevel(), 0), QStringLiteral("%"), "battery_full",
                     MoreDataController::thresholdColor(d.batteryLevel(), 50, 20, true)),
                tile("data.capacity", reading(d.batteryCapacity(), 0), QStringLiteral("mAh"), "power"),
                tile("data.remaining_time", reading(remainingMinutes, 1), minutes, "timer",
                     MoreDataController::thresholdColor(remainingMinutes, 10, 5, true))};
    }
    if (section == QLatin1String("system")) {
        // CPU load below 70 is success, below 90 warning, otherwise critical. Board temperature
        // uses 60 and 80 the same way.
        return {tile("data.cpu_load", QString::number(d.cpuLoad()), QStringLiteral("%"), "memory",
                     MoreDataController::thresholdColor(d.cpuLoad(), 70, 90, false)),
                tile("data.sys_voltage", reading(d.systemVoltage(), 2), QStringLiteral("V"), "power_input"),
                tile("data.board_temp", reading(d.boardTemperature(), 1), QStringLiteral("°C"), "device_thermostat",
                     MoreDataController::thresholdColor(d.boardTemperature(), 60, 80, false)),
                tile("data.signal_strength", reading(d.rssi(), 0), QStringLiteral("%"), "signal_cellular_alt",
                     signal(d.rssi())),
                tile("data.link_quality", reading(d.linkQuality(), 0), QStringLiteral("%"), "link",
                     signal(d.linkQuality()))};
    }
    if (section == QLatin1String("sensors")) {
        QList<QVariantMap> chips;
        for (const auto &[labelKey, name] : kSensors) {
            // A sensor the record does not name counts as not healthy.
            const bool healthy = d.sensorHealth().value(QString::fromLatin1(name)).toBool();
            chips << QVariantMap{{QStringLiteral("key"), QString::fromLatin1(labelKey)},
                                 {QStringLiteral("label"), nimbrel::tr(labelKey)},
                                 {QStringLiteral("healthy"), healthy},
                                 {QStringLiteral("status"), nimbrel::tr(healthy ? QStringLiteral("sensor.healthy")
                                                                       : QStringLiteral("sensor.unhealthy"))},
                                 {QStringLiteral("icon"), healthy ? QStringLiteral("check_circle") : QStringLiteral("error")},
                                 {QStringLiteral("valueColor"), healthy ? AppTheme::colors().success : AppTheme::colors().critical}};
        }
        return chips;
    }
    if (section == QLatin1String("performance")) {
        return {tile("data.max_altitude", reading(d.maxAltitude(), 1), QStringLiteral("m"), "trending_up"),
                tile("data.max_speed", reading(d.maxGroundSpeed(), 1), QStringLiteral("km/h"), "speed"),
                tile("data.flight_time", reading(d.flightTime() / 60.0, 1), minutes, "timelapse"),
                tile("data.total_distance", reading(d.totalDistance(), 2), QStringLiteral("km"), "route")};
    }
    // Reached for "environment" and for any other unmatched key.
    return {tile("data.wind_speed", reading(d.windSpeed(), 1), QStringLiteral("m/s"), "air"),
            tile("data.wind_dir", reading(d.windDirection(), 1), degree, "explore"),
            tile("data.vibration_x", reading(d.vibrationX(), 2), QStringLiteral("m/s²"), "vibration",
                 vibration(d.vibrationX())),
            tile("data.vibration_y", reading(d.vibrationY(), 2), QStringLiteral("m/s²"), "vibration",
                 vibration(d.vibrationY())),
            tile("data.vibration_z", reading(d.vibrationZ(), 2), QStringLiteral("m/s²"), "vibration",
                 vibration(d.vibrationZ()))};
}

} // namespace

// The tile models are all created before render(), which indexes them by section.
MoreDataController::MoreDataController(QObject *parent)
    : RecordDialogController(kFields, {"linkStatus"}, parent),
      m_sections(new VariantListModel({"key", "title", "icon", "sensors", "tiles"}, this))
{
    // One tile model per section, parented to this controller. C++ ownership keeps QML from
    // collecting them once they are handed out through the sections model.
    for (qsizetype i = 0; i < std::ssize(kSections); ++i) {
        auto *tiles = new VariantListModel({"key", "label", "value", "icon", "valueColor", "copyText", "healthy",
                                            "status"},
                                           this);
        QJSEngine::setObjectOwnership(tiles, QJSEngine::CppOwnership);
        m_tiles << tiles;
    }
    // Colours and translated labels are stored in the rows, so a theme or locale change needs a
    // new render; the pacer handles the request.
    connect(AppTheme::instance(), &AppTheme::themeChanged, pacer(), &nimbrel::RenderPacer::request);
    connect(&nimbrel::Translator::instance(), &nimbrel::Translator::localeChanged, pacer(),
            &nimbrel::RenderPacer::request);
    // Fills the models at once, so the view never starts from empty sections.
    render();
}

// Any key not in the table gets "info".
QString MoreDataController::_getSectionIcon(const QString &key)
{
    static const QHash<QString, QString> icons{
        {QStringLiteral("location"), QStringLiteral("location_on")},
        {QStringLiteral("gps"), QStringLiteral("gps_fixed")},
        {QStringLiteral("flight"), QStringLiteral("flight")},
        {QStringLiteral("battery"), QStringLiteral("battery_charging_full")},
        {QStringLiteral("system"), QStringLiteral("settings")},
        {QStringLiteral("performance"), QStringLiteral("speed")},
        {QStringLiteral("environment"), QStringLiteral("cloud")},
        {QStringLiteral("sensors"), QStringLiteral("sensors")},
    };
    return icons.value(key, QStringLiteral("info"));
}

// NaN gives critical. A value equal to a threshold falls into the next band. Example with above =
// true, green 50 and orange 20: 60 gives success, 35 warning, 20 critical.
QColor MoreDataController::thresholdColor(double value, double green, double orange, bool above)
{
    if (std::isnan(value))
        return AppTheme::colors().critical;
    if (above ? value > green : value < green)
        return AppTheme::colors().success;
    if (above ? value > orange : value < orange)
        return AppTheme::colors().warning;
    return AppTheme::colors().critical;
}

QString MoreDataController::copyCoordinate(const QString &key) const
{
    // Searches only the first section's tiles, which is "location" as long as kSections keeps that
    // order.
    for (const QVariantMap &tile : m_tiles.constFirst()->rows()) {
        if (tile.value(QStringLiteral("key")).toString() != key)
            continue;
        const QString text = tile.value(QStringLiteral("copyText")).toString();
        // The clipboard changes only when the tile has text to copy. The returned text is empty
        // for an unknown key or a value not known.
        if (!text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
        return text;
    }
    return {};
}

void MoreDataController::render()
{
    QList<QVariantMap> sections;
    for (qsizetype i = 0; i < std::ssize(kSections); ++i) {
        const QString key = QString::fromLatin1(kSections[i].key);
        sections << QVariantMap{{QStringLiteral("key"), key},
                                {QStringLiteral("title"), nimbrel::tr(kSections[i].titleKey)},
                                {QStringLiteral("icon"), _getSectionIcon(key)},
                                {QStringLiteral("sensors"), key == QLatin1String("sensors")},
                                {QStringLiteral("tiles"), QVariant::fromValue(m_tiles.at(i))}};
        // Without a telemetry service every tile model is emptied, while the section rows are
        // still built.
        m_tiles.at(i)->setRows(telemetryService() ? _shownTiles(key) : QList<QVariantMap>());
    }
    // Set after the tile models, so each section row already points at filled tiles.
    m_sections->setRows(sections);
}

// A record that is not live holds no readings: a lost link's last known values stay, muted;
// a record of no aircraft shows none.
QList<QVariantMap> MoreDataController::_shownTiles(const QString &section) const
{
    // Needs a telemetry service; render() calls this only when there is one.
    QList<QVariantMap> tiles = tilesOf(section, *telemetryService()->telemetryData());
    if (telemetryService()->linkStatus() == TelemetryService::LinkStatus::live)
        return tiles;
    // A lost link keeps its values, only muted; any other non-live status also blanks them.
    const bool kept = telemetryService()->linkStatus() == TelemetryService::LinkStatus::lost;
    const QColor muted = AppTheme::colors().textSecondary;
    const bool chips = section == QLatin1String("sensors");
    for (QVariantMap &tile : tiles) {
        tile.insert(QStringLiteral("valueColor"), muted);
        if (kept)
            continue;
        // Chips keep their "healthy" flag, but their status text becomes the no-value form and
        // their icon becomes help_outline. Tiles lose their value and anything to copy.
        tile.insert(chips ? QStringLiteral("status") : QStringLiteral("value"), nimbrel::NumberText::noValue());
        tile.insert(QStringLiteral("copyText"), QString());
        if (chips)
            tile.insert(QStringLiteral("icon"), QStringLiteral("help_outline"));
    }
    return tiles;
}
