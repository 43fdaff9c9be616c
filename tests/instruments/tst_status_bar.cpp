/*
 * Checks the status bar's controller and view: fifteen read-outs in a fixed order, plus the gps,
 * rc, arm and mode indicators. Each is checked for its label, number format, unit, icon and
 * threshold colour in both themes, and for what a tap on it opens. Several tests feed MAVLink
 * frames built here into the telemetry service and follow them to record fields and bar text,
 * including sentinel values that must end as no reading. Each test builds a Bar fixture with its
 * own service, settings and controller, and reads a row only after the pending render is done.
 */
#include "app_state.h"
#include "app_theme.h"
#include "flight_dialogs.h"
#include "geodesy.h"
#include "mavlink_messages.h"
#include "mavlink_test_frames.h"
#include "number_text.h"
#include "instrument_fixtures.h"
#include "live_link.h"
#include "more_data_controller.h"
#include "status_bar_controller.h"
#include "status_item_style.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_environment.h"
#include "test_suite.h"
#include "ui_util.h"
#include "write_property.h"

#include <QSignalSpy>
#include <QtQuickTest/quicktest.h>
#include <cmath>
#include <limits>

namespace {

// The three outcomes of a threshold rule. Data rows store the level as int, and the tests cast it
// back.
enum class Level { good, warning, critical };

// Picks the theme by the flag given rather than by AppTheme's current state, so expected colours
// don't depend on what the fixture has switched.
const ThemeData &themeOf(bool dark)
{
    return dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
}

// Returns an invalid QColor only for a value outside the three enumerators.
QColor levelColour(Level level, bool dark)
{
    switch (level) {
    case Level::good: return themeOf(dark).good;
    case Level::warning: return themeOf(dark).warning;
    case Level::critical: return themeOf(dark).critical;
    }
    return {};
}

// The bar's controller on a record and settings of its own, in English, on a link that
// has brought data unless `live` is false.
struct Bar
{
    TestEnvironment env;
    TelemetryService service;
    AppState settings;
    // The controller is declared last so it is destroyed first, before the service and settings it
    // is given pointers to.
    StatusBarController controller;

    // The global theme is switched before the controller is attached, so its first render already
    // uses it. live = false leaves the link without data, for the no-link test.
    explicit Bar(bool dark = false, const QString &locale = QStringLiteral("en_US"), bool live = true)
    {
        AppTheme::instance()->setDark(dark);
        env.useLocale(locale);
        if (live)
            makeLinkLive(service);
        controller.setTelemetryService(&service);
        controller.setAppState(&settings);
    }
    // Resets the shared theme to light on every exit, including a QVERIFY returning early, so
    // later tests start light.
    ~Bar() { AppTheme::instance()->setDark(false); }

    TelemetryData &record() { return *service.telemetryData(); }
    // Waits for the rendering of what changed; false when it never came.
    bool settled() const
    {
        return QTest::qWaitFor([this] { return !controller.renderPending(); }, nimbrel::test::kStateWaitMs);
    }
    StatusItemData item(const QString &key) const
    {
        for (const StatusItemData &item : controller._generateStatusItems())
            if (item.key == key)
                return item;
        return {};
    }
    // The item as the view gets it, by key (items and indicators alike).
    QVariantMap row(const QString &key) const
    {
        // Searches the fifteen items first, then the four indicators, which are separate maps
        // rather than model rows. An empty map means no render finished or no such key.
        if (!settled())
            return {};
        for (const QVariantMap &row : controller.items()->rows())
            if (row.value("key") == key)
                return row;
        for (const QVariantMap &row : {controller.gpsItem(), controller.rcItem(), controller.armItem(), controller.modeItem()})
            if (row.value("key") == key)
                return row;
        return {};
    }
};

// One frame of the aircraft's autopilot, as ArduPilot sends it.
template <typename Record>
QByteArray fromAutopilot(const Record &record)
{
    // Builds one frame for the record and copies its bytes into a QByteArray, so frames can be
    // joined with + and carried in a test data column.
    const auto bytes = nimbrel::mavlink::test::buildFrame(record, {0, 1, 1}, {.trimmed = true});
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

QByteArray positionFrames(const QGeoCoordinate &at)
{
    using namespace nimbrel::mavlink;
    // Latitude and longitude are scaled by 1e7 and rounded to the integers the frame carries, so
    // the service sees positions to seven decimals. A GPS frame with 12 satellites follows.
    return fromAutopilot(GlobalPositionInt{.lat = int32_t(std::lround(at.latitude() * 1e7)),
                                           .lon = int32_t(std::lround(at.longitude() * 1e7)), .alt = 700000,
                                           .relative_alt = 120000})
           + fromAutopilot(GpsRawInt{.fix_type = 3, .satellites_visible = 12});
}

const QGeoCoordinate kHome(-35.3632621, 149.1652374);
// A point 2750 m from home at azimuth 220°, computed by QGeoCoordinate.
const QGeoCoordinate kOut = kHome.atDistanceAndAzimuth(2750, 220);

} // namespace

// The status bar's read-outs: their order, formats, units, icons and threshold colours,
// and what a tap on each does.
class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void fifteenItemsInTheirFixedOrder()
    {
        Bar bar;
        bar.settings.setStatusItemOrder({"roll", "pitch"}); // plays no part
        QStringList keys;
        for (const StatusItemData &item : bar.controller._generateStatusItems())
            keys << item.key;
        QCOMPARE(keys, (QStringList{"battery_voltage", "battery_cell", "battery_used", "battery_current", "speed",
                                    "altitude", "distance", "total_distance", "throttle", "wind_direction",
                                    "wind_speed", "vertical_speed", "heading", "pitch", "roll"}));
        // The model holds the same fifteen rows; it is read here without waiting for a render.
        QCOMPARE(bar.controller.items()->count(), 15);
    }

    // Values are traced from the writes in the test below. tappable is true only for the three
    // items that open a selector.
    void eachItemShowsItsFieldWithItsFormatAndUnit_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("tappable");
        QTest::newRow("voltage") << "battery_voltage" << "VOL" << "15.5" << "V" << "battery_full" << false;
        // 15.48 V over the default four cells gives 3.87, shown with two decimals.
        QTest::newRow("cell voltage, 4 cells") << "battery_cell" << "CELL" << "3.87" << "V" << "battery_4_bar" << true;
        QTest::newRow("used") << "battery_used" << "USED" << "1480" << "mAh" << "battery_charging_full" << false;
        QTest::newRow("current") << "battery_current" << "CUR" << "12.6" << "A" << "electric_bolt" << false;
        // The first argument of updateSpeed, 64.8, is shown while the ground-speed setting is on,
        // which is the default.
        QTest::newRow("ground speed") << "speed" << "SPD" << "64.8" << "km/h" << "speed" << true;
        // Relative altitude 123.456 rounds to one decimal.
        QTest::newRow("relative altitude") << "altitude" << "ALT" << "123.5" << "m" << "height" << true;
        // No home has been received, so distance has no value, but the unit still shows.
        QTest::newRow("distance, no home yet") << "distance" << "DIST" << "--" << "m" << "social_distance" << false;
        QTest::newRow("total distance") << "total_distance" << "TOTAL" << "0.00" << "km" << "route" << false;
        QTest::newRow("throttle") << "throttle" << "THR" << "56" << "%" << "speed" << false;
        // A direction written straight to the record keeps its sign and rounds to a whole degree:
        // -135.5 gives -136. Frames from the aircraft reach the bar as a bearing instead (see
        // vehicleMessagesBecomeReadouts).
        QTest::newRow("wind direction") << "wind_direction" << "WDIR" << "-136" << "°" << "explore" << false;
        QTest::newRow("wind speed") << "wind_speed" << "WSPD" << "4.2" << "m/s" << "air" << false;
        // A climb is preceded by a blank so that it is as wide as a descent with its minus sign.
        QTest::newRow("climb") << "vertical_speed" << "VSPD" << " 1.6" << "m/s" << "trending_up" << false;
        // Heading rounds to a whole degree: 58.4 gives 58.
        QTest::newRow("heading") << "heading" << "HDG" << "58" << "°" << "compass_calibration" << false;
        QTest::newRow("pitch") << "pitch" << "PCH" << "8.5" << "°" << "swap_vert" << false;
        QTest::newRow("roll") << "roll" << "RLL" << "-25.0" << "°" << "swap_horiz" << false;
    }
    void eachItemShowsItsFieldWithItsFormatAndUnit()
    {
        Bar bar;
        TelemetryData &d = bar.record();
        d.updateBatteryVoltage(15.48);
        d.setUsedMah(1480);
        d.updateBatteryCurrent(12.6);
        d.updateSpeed(64.8, 58.3);
        d.updateAltitude(162.4, 123.456);
        d.updateThrottle(56);
        d.updateWind(4.2, -135.5);
        d.updateVerticalSpeed(1.6);
        d.updateHeading(58.4);
        d.updatePitch(8.5);
        d.updateRoll(-25.0);
        QFETCH(QString, key);
        const QVariantMap row = bar.row(key);
        QTEST(row.value("label").toString(), "label");
        QTEST(row.value("value").toString(), "value");
        QTEST(row.value("unit").toString(), "unit");
        QTEST(row.value("icon").toString(), "icon");
        QTEST(row.value("tappable").toBool(), "tappable");
    }

    // What ArduPlane sends, through the MAVLink adapter, to the record and the bar.
    void vehicleMessagesBecomeReadouts_data()
    {
        using namespace nimbrel::mavlink;
        // Each row gives the frames to feed, the locale, the record property to read and its
        // expected value (NaN for none). It also gives the bar key and its text; both are skipped
        // when the key is empty.
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        const QString en = QStringLiteral("en_US"), zh = QStringLiteral("zh_CN");
        const auto homeAt = [](const QGeoCoordinate &at) {
            return fromAutopilot(HomePosition{.latitude = int32_t(std::lround(at.latitude() * 1e7)),
                                              .longitude = int32_t(std::lround(at.longitude() * 1e7)),
                                              .altitude = 584000, .q = {1, 0, 0, 0}});
        };
        // WIND gives where the wind comes from, -180 to 180; the bar shows a bearing.
        QTest::newRow("wind from the north-west") << fromAutopilot(Wind{.direction = -45, .speed = 6.3f}) << en
                                                  << "windDirection" << QVariant(315.0) << "wind_direction" << "315";
        // In these rows a negative direction has 360 added: -180 gives 180, and -45 above gives
        // 315.
        QTest::newRow("wind from the south") << fromAutopilot(Wind{.direction = -180, .speed = 2}) << en
                                             << "windDirection" << QVariant(180.0) << "wind_direction" << "180";
        // 6.25 shown with one decimal rounds up to 6.3.
        QTest::newRow("wind speed") << fromAutopilot(Wind{.direction = 90, .speed = 6.25f}) << en << "windSpeed"
                                    << QVariant(6.25) << "wind_speed" << "6.3";
        QTest::newRow("no distance before a home") << positionFrames(kOut) << en << "distance"
                                                   << QVariant(std::nan("")) << "distance" << "--";
        // A home at 0, 0 counts as no home, so distance stays NaN even though a position has come.
        QTest::newRow("home at 0, 0 is none") << homeAt({0, 0}) + positionFrames(kOut) << en << "distance"
                                              << QVariant(std::nan("")) << "distance" << "--";
        // The expected distance is computed from the positions rounded to 1e-7, as the frames
        // carry them, so it matches what the service receives.
        const QGeoCoordinate sentOut(std::lround(kOut.latitude() * 1e7) / 1e7, std::lround(kOut.longitude() * 1e7) / 1e7);
        const QGeoCoordinate sentHome(std::lround(kHome.latitude() * 1e7) / 1e7,
                                      std::lround(kHome.longitude() * 1e7) / 1e7);
        const double distance = nimbrel::geo::distanceMetres(sentHome, sentOut);
        QTest::newRow("the distance from home") << homeAt(kHome) + positionFrames(kOut) << en << "distance"
                                                << QVariant(distance) << "distance"
                                                << nimbrel::NumberText::fixed(distance, 0);
        // A home that arrives after the position still gives the distance. The Chinese locale
        // formats the number the same way as English.
        QTest::newRow("home after the position") << positionFrames(kOut) + homeAt(kHome) << zh << "distance"
                                                 << QVariant(distance) << "distance"
                                                 << nimbrel::NumberText::fixed(distance, 0);
        // A temperature of 4123 in the frame reaches the record as 41.23. No bar item shows it, so
        // key and text are empty.
        QTest::newRow("board temperature") << fromAutopilot(ScaledPressure{.press_abs = 950, .temperature = 4123})
                                           << en << "boardTemperature" << QVariant(41.23) << "" << "";
        QTest::newRow("the charge used") << fromAutopilot(BatteryStatus{.current_consumed = 1480}) << en << "usedMah"
                                         << QVariant(1480.0) << "battery_used" << "1480";
        // Heartbeats that differ only in the custom mode number. Numbers 16 and 26 must come out
        // as INITIALISING and AUTOLAND in both locales, untranslated.
        const auto mode = [](uint32_t number) {
            return fromAutopilot(Heartbeat{.type = 1, .autopilot = 3, .base_mode = 1, .custom_mode = number,
                                           .system_status = 3, .mavlink_version = 3});
        };
        for (const auto &[number, name] : {std::pair{16u, "INITIALISING"}, {26u, "AUTOLAND"}})
            for (const QString &locale : {en, zh})
                QTest::addRow("mode %u, %s", number, qPrintable(locale))
                    << mode(number) << locale << "flightMode" << QVariant(QString::fromLatin1(name)) << "mode"
                    << QString::fromLatin1(name);
    }
    // Values MAVLink marks as not known, and reals that are no number, are no reading: the
    // record holds NaN, the bar and the more-data dialog the no-value form, in grey.
    void unknownValuesAreNoReading_data()
    {
        using namespace nimbrel::mavlink;
        // Each row lists the record properties that must end as NaN, then the bar keys and the
        // more-data tile keys that must show the no-value form.
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<QByteArrayList>("fields");
        QTest::addColumn<QStringList>("barKeys");
        QTest::addColumn<QStringList>("tileKeys");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        // A battery voltage of 65535 mV leaves both the pack voltage and the cell voltage without
        // a value.
        QTest::newRow("battery voltage 65535 mV")
            << fromAutopilot(SysStatus{.voltage_battery = 65535, .current_battery = 1130, .battery_remaining = 76})
            << QByteArrayList{"batteryVoltage", "cellVoltage"} << QStringList{"battery_voltage", "battery_cell"}
            << QStringList{"data.voltage", "data.sys_voltage"};
        QTest::newRow("current -1")
            << fromAutopilot(SysStatus{.voltage_battery = 15900, .current_battery = -1, .battery_remaining = 76})
            << QByteArrayList{"current"} << QStringList{"battery_current"} << QStringList{"data.current"};
        // Remaining -1 clears only batteryLevel, which has no bar item.
        QTest::newRow("remaining -1")
            << fromAutopilot(SysStatus{.voltage_battery = 15900, .current_battery = 1130, .battery_remaining = -1})
            << QByteArrayList{"batteryLevel"} << QStringList{} << QStringList{"data.remaining"};
        // Consumed -1 also takes used capacity and remaining flight time with it, in the record
        // and in the dialog.
        QTest::newRow("consumed -1") << fromAutopilot(BatteryStatus{.current_consumed = -1, .battery_remaining = -1})
                                     << QByteArrayList{"usedMah", "batteryCapacity", "remainingFlightTime"}
                                     << QStringList{"battery_used"}
                                     << QStringList{"data.capacity", "data.remaining_time"};
        QTest::newRow("consumed INT32_MIN")
            << fromAutopilot(BatteryStatus{.current_consumed = std::numeric_limits<int32_t>::min()})
            << QByteArrayList{"usedMah"} << QStringList{"battery_used"} << QStringList{"data.capacity"};
        // RSSI 255 empties both signal properties, and the rc indicator shows no value.
        QTest::newRow("RSSI 255") << fromAutopilot(RcChannels{.chancount = 8, .rssi = 255})
                                  << QByteArrayList{"rssi", "rcSignal"} << QStringList{"rc"}
                                  << QStringList{"data.signal_strength", "data.link_quality"};
        QTest::newRow("attitude NaN") << fromAutopilot(Attitude{.roll = nan, .pitch = nan})
                                      << QByteArrayList{"pitch", "roll"} << QStringList{"pitch", "roll"}
                                      << QStringList{};
        // Infinite reals count as no reading just as NaN does; a throttle of 65535 counts as no
        // reading too.
        QTest::newRow("speeds infinite, throttle 65535")
            << fromAutopilot(VfrHud{.airspeed = inf, .groundspeed = -inf, .throttle = 65535, .climb = nan})
            << QByteArrayList{"groundSpeed", "airSpeed", "verticalSpeed", "throttle"}
            << QStringList{"speed", "vertical_speed", "throttle"}
            << QStringList{"data.vertical_speed", "data.throttle"};
        // Position frames go first, so the GPS frame with 65535 accuracies is read after a fix.
        QTest::newRow("accuracy 65535") << positionFrames(kOut) + fromAutopilot(GpsRawInt{.fix_type = 3, .eph = 65535,
                                                                                          .epv = 65535,
                                                                                          .satellites_visible = 9})
                                        << QByteArrayList{"hdop", "vdop"} << QStringList{}
                                        << QStringList{"data.hdop", "data.vdop"};
        QTest::newRow("vibration NaN and infinite")
            << fromAutopilot(Vibration{.vibration_x = nan, .vibration_y = inf, .vibration_z = -inf})
            << QByteArrayList{"vibrationX", "vibrationY", "vibrationZ"} << QStringList{}
            << QStringList{"data.vibration_x", "data.vibration_y", "data.vibration_z"};
    }
    void unknownValuesAreNoReading()
    {
        QFETCH(QByteArray, frames);
        QFETCH(QByteArrayList, fields);
        QFETCH(QStringList, barKeys);
        QFETCH(QStringList, tileKeys);
        Bar bar;
        // A second controller, the more-data one, sits on the same service to check that the
        // dialog treats the same values as no reading.
        MoreDataController more;
        more.setTelemetryService(&bar.service);
        // handleRawData must accept the frames.
        QVERIFY(bar.service.handleRawData(frames));
        for (const QByteArray &field : fields)
            QVERIFY2(std::isnan(bar.record().property(field).toDouble()), field.constData());
        // The rule still calls no number critical; the read-out shows no reading instead.
        QCOMPARE(StatusBarController::_getStatusColor(std::nan(""), 12.0, 11.2), levelColour(Level::critical, false));
        // The bar's grey is its style's label colour.
        const QColor grey = bar.controller.style().labelColor;
        for (const QString &key : barKeys) {
            const QVariantMap row = bar.row(key);
            QCOMPARE(row.value("value").toString(), "--");
            QCOMPARE(row.value("valueColor").value<QColor>(), grey);
        }
        // Waits for the dialog's own render, then searches its cards, stopping at the first card
        // that holds the key.
        QVERIFY(QTest::qWaitFor([&] { return !more.renderPending(); }, nimbrel::test::kStateWaitMs));
        for (const QString &key : tileKeys) {
            QVariantMap tile;
            for (int i = 0; i < more.sections()->count() && tile.isEmpty(); ++i)
                for (const QVariantMap &row : more.tiles(i)->rows())
                    if (row.value("key") == key)
                        tile = row;
            QVERIFY2(!tile.isEmpty(), qPrintable(key));
            QCOMPARE(tile.value("value").toString(), "--");
            QCOMPARE(tile.value("valueColor").value<QColor>(), AppTheme::lightTheme().textSecondary);
        }
    }

    void vehicleMessagesBecomeReadouts()
    {
        QFETCH(QByteArray, frames);
        QFETCH(QString, locale);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, key);
        Bar bar(false, locale);
        QVERIFY(bar.service.handleRawData(frames));
        const QVariant actual = bar.record().property(field.toLatin1());
        // Double expectations are compared relatively, and NaN by isnan because NaN never equals
        // itself. Mode names are strings and are compared exactly.
        if (value.typeId() == QMetaType::Double) {
            const double expected = value.toDouble();
            QVERIFY2(std::isnan(expected) ? std::isnan(actual.toDouble()) : qFuzzyCompare(actual.toDouble(), expected),
                     qPrintable(actual.toString()));
        } else {
            QCOMPARE(actual, value);
        }
        // An empty key means the field has no bar item.
        if (!key.isEmpty())
            QTEST(bar.row(key).value("value").toString(), "text");
    }

    // The row lambda adds each case twice, light and dark. Boundaries from the rows: battery
    // voltage is good at 12.0, a warning from 11.99 down to 11.2, critical at 11.19. Current is
    // good up to 10.0 and critical above 20.0. Satellites are good at 10 or more and critical at
    // 5; RSSI is good at 80 and critical at 59.
    void thresholdColours_data()
    {
        QTest::addColumn<QString>("field"); // the record field set
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("key"); // the item or indicator coloured
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("dark");
        const auto row = [](const char *name, const char *field, double value, const char *key, Level level) {
            for (bool dark : {false, true})
                QTest::addRow("%s, %s", name, dark ? "dark" : "light")
                    << QString::fromLatin1(field) << value << QString::fromLatin1(key) << int(level) << dark;
        };
        row("battery 12.0", "batteryVoltage", 12.0, "battery_voltage", Level::good);
        row("battery 11.99", "batteryVoltage", 11.99, "battery_voltage", Level::warning);
        row("battery 11.2", "batteryVoltage", 11.2, "battery_voltage", Level::warning);
        row("battery 11.19", "batteryVoltage", 11.19, "battery_voltage", Level::critical);
        // Cell voltage divides the pack voltage by the default four cells: 16.8 gives 4.2 (good),
        // 14.4 gives 3.6 (warning) and 13.9 gives 3.475 (critical).
        row("cell 16.8 V over 4", "batteryVoltage", 16.8, "battery_cell", Level::good);
        row("cell 14.4 V over 4", "batteryVoltage", 14.4, "battery_cell", Level::warning);
        row("cell 13.9 V over 4", "batteryVoltage", 13.9, "battery_cell", Level::critical);
        row("current 10.0", "current", 10.0, "battery_current", Level::good);
        row("current 10.1", "current", 10.1, "battery_current", Level::warning);
        row("current 20.0", "current", 20.0, "battery_current", Level::warning);
        row("current 20.1", "current", 20.1, "battery_current", Level::critical);
        row("satellites 10", "satelliteCount", 10, "gps", Level::good);
        row("satellites 9", "satelliteCount", 9, "gps", Level::warning);
        row("satellites 6", "satelliteCount", 6, "gps", Level::warning);
        row("satellites 5", "satelliteCount", 5, "gps", Level::critical);
        // The bar's RSSI bounds differ from the more-data dialog's, where 80 is already orange.
        row("RSSI 80", "rssi", 80, "rc", Level::good);
        row("RSSI 79", "rssi", 79, "rc", Level::warning);
        row("RSSI 60", "rssi", 60, "rc", Level::warning);
        row("RSSI 59", "rssi", 59, "rc", Level::critical);
    }
    void thresholdColours()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, key);
        QFETCH(int, level);
        QFETCH(bool, dark);
        Bar bar(dark);
        QVERIFY(nimbrel::writeProperty(&bar.record(), qPrintable(field), value));
        const QVariantMap row = bar.row(key);
        const QColor expected = levelColour(Level(level), dark);
        // The item's icon and value take the same colour.
        QCOMPARE(row.value("iconColor").value<QColor>(), expected);
        QCOMPARE(row.value("valueColor").value<QColor>(), expected);
    }

    // Before any link has brought data, and after a new link has cleared the record, no
    // read-out is a reading: every value is in its no-value form, in grey, and the arm and
    // mode indicators say why; a new link's data brings the readings back.
    void withoutALiveLinkNothingIsAReading()
    {
        // Built with no live link, so the first check sees the state before any data.
        Bar bar(false, QStringLiteral("en_US"), false);
        const QColor grey = bar.controller.style().labelColor;
        // Every item and the gps and rc indicators show the dash in grey. Arm and mode show the
        // reason with the link_off icon in the given colour, under their fixed labels.
        const auto noReadings = [&](const QString &why, const QColor &whyColour) {
            QVERIFY(bar.settled());
            for (const QVariantMap &row : bar.controller.items()->rows()) {
                QCOMPARE(row.value("value").toString(), "--");
                QCOMPARE(row.value("valueColor").value<QColor>(), grey);
                QCOMPARE(row.value("iconColor").value<QColor>(), grey);
            }
            for (const char *key : {"gps", "rc"}) {
                QCOMPARE(bar.row(key).value("value").toString(), "--");
                QCOMPARE(bar.row(key).value("valueColor").value<QColor>(), grey);
            }
            for (const char *key : {"arm", "mode"}) {
                QCOMPARE(bar.row(key).value("value").toString(), why);
                QCOMPARE(bar.row(key).value("icon").toString(), "link_off");
                QCOMPARE(bar.row(key).value("valueColor").value<QColor>(), whyColour);
            }
            QCOMPARE(bar.row("arm").value("label").toString(), "STATE");
            QCOMPARE(bar.row("mode").value("label").toString(), "MODE");
        };
        noReadings("NO LINK", grey);

        makeLinkLive(bar.service);
        bar.record().updateBatteryVoltage(15.48);
        bar.record().updateArmed(true);
        QCOMPARE(bar.row("battery_voltage").value("value").toString(), "15.5");
        // Armed shows UNLOCKED.
        QCOMPARE(bar.row("arm").value("value").toString(), "UNLOCKED");

        // A new link clears the record: the cleared zeros are not shown as readings.
        bar.service.clearData();
        noReadings("NO LINK", grey);
        bar.record().updateBatteryVoltage(15.2); // a write of no link's
        QCOMPARE(bar.row("battery_voltage").value("value").toString(), "--");

        makeLinkLive(bar.service);
        // The value written while no link was live is kept and shown once a link is live. The
        // clear also reset the mode to UNKNOWN and the arm state, so arm shows LOCKED again.
        QCOMPARE(bar.row("battery_voltage").value("value").toString(), "15.2");
        QCOMPARE(bar.row("mode").value("value").toString(), "UNKNOWN");
        QCOMPARE(bar.row("arm").value("value").toString(), "LOCKED");
    }

    // A lost link keeps what the pilot knew: the last values, in grey, and on the arm and
    // mode indicators how long ago the link was lost; values never known stay "--".
    void aLostLinkKeepsTheLastValues()
    {
        Bar bar;
        const QColor grey = bar.controller.style().labelColor;
        bar.record().updateBatteryVoltage(15.48);
        bar.record().updateRoll(-14.0);
        // Current is made NaN so that a value never known can be told apart from the kept ones
        // after the link ends.
        QVERIFY(nimbrel::writeProperty(&bar.record(), "current", std::nan("")));
        QCOMPARE(bar.row("battery_voltage").value("value").toString(), "15.5");

        bar.service.endLink();
        QVERIFY(bar.settled());
        QCOMPARE(bar.row("battery_voltage").value("value").toString(), "15.5");
        QCOMPARE(bar.row("battery_voltage").value("valueColor").value<QColor>(), grey);
        QCOMPARE(bar.row("roll").value("value").toString(), "-14.0");
        QCOMPARE(bar.row("roll").value("valueColor").value<QColor>(), grey);
        QCOMPARE(bar.row("battery_current").value("value").toString(), "--");
        for (const char *key : {"arm", "mode"}) {
            // The arm and mode indicators count m:ss since the loss, in the critical colour.
            QCOMPARE(bar.row(key).value("value").toString(), "LINK LOST 0:00");
            QCOMPARE(bar.row(key).value("valueColor").value<QColor>(), AppTheme::lightTheme().critical);
        }
        // Waits up to kStateWaitMs for the count to reach 0:01, so that wait must exceed one
        // second.
        QTRY_COMPARE_WITH_TIMEOUT(bar.row("mode").value("value").toString(), QStringLiteral("LINK LOST 0:01"),
                                  nimbrel::test::kStateWaitMs);

        makeLinkLive(bar.service);
        // With the link back, the kept values lose the grey. Arm shows LOCKED because the record
        // was never armed.
        QVERIFY(bar.row("battery_voltage").value("valueColor").value<QColor>() != grey);
        QCOMPARE(bar.row("arm").value("value").toString(), "LOCKED");
    }

    void theCellVoltageFollowsTheCellSetting()
    {
        Bar bar;
        bar.record().updateBatteryVoltage(25.2);
        bar.settings.updateBatteryCells(6);
        // 25.2 V over 6 cells shows 4.20, with two decimals.
        QCOMPARE(bar.row("battery_cell").value("value").toString(), "4.20");
        // A stored count of no cells shows no value rather than an infinite voltage.
        bar.settings.updateBatteryCells(0);
        QCOMPARE(bar.row("battery_cell").value("value").toString(), "--");
        QCOMPARE(bar.row("battery_cell").value("valueColor").value<QColor>(), bar.controller.style().labelColor);
    }

    void aClimbIsPrecededByABlank_data()
    {
        QTest::addColumn<double>("climb");
        QTest::addColumn<QString>("text");
        // A level reading also takes the blank; -0.26 rounds to -0.3.
        QTest::newRow("level") << 0.0 << " 0.0";
        QTest::newRow("climbing") << 1.5 << " 1.5";
        QTest::newRow("sinking") << -1.5 << "-1.5";
        QTest::newRow("sinking slowly") << -0.26 << "-0.3";
    }
    void aClimbIsPrecededByABlank()
    {
        QFETCH(double, climb);
        Bar bar;
        bar.record().updateVerticalSpeed(climb);
        QTEST(bar.row("vertical_speed").value("value").toString(), "text");
    }

    void theSwitchesChooseWhatSpeedAltitudeAndSignalShow()
    {
        Bar bar;
        TelemetryData &d = bar.record();
        d.updateSpeed(72.0, 61.2);
        d.updateAltitude(480.0, 61.25);
        d.updateSignal(91, 47);
        // Turning each switch off shows the other reading: airspeed 61.2 with the air icon,
        // absolute altitude 480.0 with the terrain icon, and link quality 47 under the RC label.
        bar.settings.updateUseGroundSpeed(false);
        bar.settings.updateUseRelativeAltitude(false);
        bar.settings.updateUseRssi(false);
        QCOMPARE(bar.row("speed").value("value").toString(), "61.2");
        QCOMPARE(bar.row("speed").value("icon").toString(), "air");
        QCOMPARE(bar.row("altitude").value("value").toString(), "480.0");
        QCOMPARE(bar.row("altitude").value("icon").toString(), "terrain");
        // Link quality with the same rule and the same label.
        QCOMPARE(bar.row("rc").value("value").toString(), "47");
        QCOMPARE(bar.row("rc").value("label").toString(), "RC");
        // 47 is below the RSSI bound of 59 in thresholdColours, so it is critical.
        QCOMPARE(bar.row("rc").value("valueColor").value<QColor>(), levelColour(Level::critical, false));
    }

    void theTotalDistanceIsTheTrackInKilometres()
    {
        Bar bar;
        TelemetryData &d = bar.record();
        d.updateSatelliteCount(12);
        d.updatePosition({22.5430, 113.9510});
        // The total sums the distance between successive positions. About 350 m shows as 0.35,
        // with two decimals; about 12.15 km in all shows as 12.2, with one.
        QCOMPARE(bar.row("total_distance").value("value").toString(), "0.00");
        d.updatePosition({22.5430, 113.9544}); // about 350 m east
        QCOMPARE(bar.row("total_distance").value("value").toString(), "0.35");
        d.updatePosition({22.6500, 113.9544}); // about 11.8 km north
        QCOMPARE(bar.row("total_distance").value("value").toString(), "12.2");
    }

    void theIndicatorsFollowTheForm()
    {
        // Horizontal in Chinese, the gps unit shows the count word 颗. Vertical drops it and takes
        // the panel's sizes, icon 16 and value font 13, which are the same as the integrated style
        // given font 12 and icon 16 in theIntegratedStyle.
        Bar bar(false, QStringLiteral("zh_CN"));
        bar.record().updateSatelliteCount(14);
        QCOMPARE(bar.row("gps").value("label").toString(), "GPS");
        QCOMPARE(bar.row("gps").value("unit").toString(), "颗");
        QCOMPARE(bar.row("rc").value("label").toString(), "RC");
        QCOMPARE(bar.controller.style(), StatusItemStyle::integrated(false));
        bar.settings.updateStatusBarOrientation(true);
        // vertical() follows the setting at once; the rows need a render, hence settled().
        QVERIFY(bar.controller.vertical());
        QVERIFY(bar.settled());
        QCOMPARE(bar.row("gps").value("unit").toString(), QString());
        QCOMPARE(bar.row("rc").value("label").toString(), "RC");
        QCOMPARE(bar.controller.style().iconSize, 16);
        QCOMPARE(bar.controller.style().valueFontSize, 13);
    }

    // ArduPlane's modes by the names the record has (CRSF's upper-case ones too), and names
    // of no ArduPlane mode.
    void armAndModeIndicators_data()
    {
        // Names of one mode in different case map alike. Landing modes take the critical colour.
        // QLOITER, FBWA and INITIALISING take the primary colour with their own icons. Names of no
        // mode take the primary colour with the flight_takeoff icon.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("colour");
        const StatusAccents &light = AppTheme::lightTheme().status;
        const StatusAccents &dark = AppTheme::darkTheme().status;
        QTest::newRow("STABILIZE light") << "STABILIZE" << false << "control_camera" << light.modeStabilize;
        QTest::newRow("STABILIZE dark") << "STABILIZE" << true << "control_camera" << dark.modeStabilize;
        QTest::newRow("Loiter light") << "Loiter" << false << "radar" << light.modeLoiter;
        QTest::newRow("LOITER dark") << "LOITER" << true << "radar" << dark.modeLoiter;
        QTest::newRow("RTL light") << "RTL" << false << "home" << light.modeReturn;
        QTest::newRow("QRTL dark") << "QRTL" << true << "home" << dark.modeReturn;
        QTest::newRow("Auto light") << "Auto" << false << "auto_mode" << light.modeAuto;
        QTest::newRow("AUTO dark") << "AUTO" << true << "auto_mode" << dark.modeAuto;
        QTest::newRow("Guided light") << "Guided" << false << "navigation" << light.modeGuided;
        QTest::newRow("QLAND") << "QLAND" << false << "flight_land" << AppTheme::lightTheme().critical;
        QTest::newRow("AUTOLAND dark") << "AUTOLAND" << true << "flight_land" << AppTheme::darkTheme().critical;
        QTest::newRow("QLOITER") << "QLOITER" << false << "track_changes" << AppTheme::lightTheme().primary;
        QTest::newRow("FBWA dark") << "FBWA" << true << "flight" << AppTheme::darkTheme().primary;
        QTest::newRow("INITIALISING") << "INITIALISING" << false << "hourglass_empty"
                                      << AppTheme::lightTheme().primary;
        QTest::newRow("ALT HOLD is no ArduPlane mode") << "ALT HOLD" << false << "flight_takeoff"
                                                       << AppTheme::lightTheme().primary;
        QTest::newRow("UNKNOWN") << "UNKNOWN" << true << "flight_takeoff" << AppTheme::darkTheme().primary;
    }
    void armAndModeIndicators()
    {
        QFETCH(QString, mode);
        QFETCH(bool, dark);
        Bar bar(dark);
        bar.record().updateFlightMode(mode);
        bar.record().updateArmed(true);
        const QVariantMap row = bar.row("mode");
        QCOMPARE(row.value("value").toString(), mode); // as the record has it, untranslated
        QTEST(row.value("icon").toString(), "icon");
        QTEST(row.value("iconColor").value<QColor>(), "colour");
        QTEST(row.value("valueColor").value<QColor>(), "colour");
        // Armed shows UNLOCKED with lock_open, in the success colour of the theme in use.
        QCOMPARE(bar.row("arm").value("value").toString(), "UNLOCKED");
        QCOMPARE(bar.row("arm").value("icon").toString(), "lock_open");
        QCOMPARE(bar.row("arm").value("valueColor").value<QColor>(), themeOf(dark).success);
    }

    // Only the rows that change are rendered again, once for a burst of changes.
    void onlyTheRowsThatChangeAreRenderedAgain()
    {
        Bar bar;
        QSignalSpy changed(bar.controller.items(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(bar.controller.items(), &QAbstractItemModel::modelReset);
        // Rolls from 0.0 to 12.0 in 121 writes. The burst must end in one dataChanged for row 14,
        // roll's place in the fixed order, and no model reset.
        for (int step = 0; step <= 120; ++step)
            bar.record().updateRoll(step / 10.0);
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 14);
        QCOMPARE(bar.row("roll").value("value").toString(), "12.0");
        bar.record().updateRoll(12.01); // the same text
        QVERIFY(bar.settled());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(reset.size(), 0);
        // A theme change recolours what depends on it.
        AppTheme::instance()->setDark(true);
        QCOMPARE(bar.row("battery_used").value("iconColor").value<QColor>(), QColor::fromRgba(0xFF42A5F5));
        QCOMPARE(bar.row("roll").value("valueColor").value<QColor>(), QColor::fromRgba(0xFFE0E0E0));
    }

    void onlyTheTilesWithASelectorReactToATap_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind"); // -1: nothing opens
        // Tapping any of these thirteen opens nothing; the six below open their selector or
        // dialog.
        for (const char *key : {"battery_voltage", "battery_used", "battery_current", "distance", "total_distance",
                                "throttle", "wind_direction", "wind_speed", "vertical_speed", "heading", "pitch",
                                "roll", "gps"})
            QTest::newRow(key) << QString::fromLatin1(key) << -1;
        QTest::newRow("battery_cell") << "battery_cell" << int(FlightDialogs::Kind::cellsSelector);
        QTest::newRow("speed") << "speed" << int(FlightDialogs::Kind::speedSelector);
        QTest::newRow("altitude") << "altitude" << int(FlightDialogs::Kind::altitudeSelector);
        QTest::newRow("rc") << "rc" << int(FlightDialogs::Kind::rcSignalSelector);
        QTest::newRow("arm") << "arm" << int(FlightDialogs::Kind::armDialog);
        QTest::newRow("mode") << "mode" << int(FlightDialogs::Kind::modeSelector);
    }
    void onlyTheTilesWithASelectorReactToATap()
    {
        QFETCH(QString, key);
        QFETCH(int, kind);
        Bar bar;
        // A MAVLink adapter and a transport are set because, without a transport, arm and mode
        // answer with an error toast instead (see the next test).
        QVERIFY(bar.service.setAdapter(QStringLiteral("mavlink")));
        StillTransport transport;
        bar.service.link().setTransport(&transport);
        QSignalSpy opened(FlightDialogs::instance(), &FlightDialogs::dialogRequested);
        QSignalSpy menu(&bar.controller, &StatusBarController::menuRequested);
        bar.controller.tap(key);
        // The second argument of dialogRequested is the kind opened.
        QCOMPARE(opened.size(), kind < 0 ? 0 : 1);
        if (kind >= 0)
            QCOMPARE(opened.first().at(1).value<FlightDialogs::Kind>(), FlightDialogs::Kind(kind));
        QCOMPARE(menu.size(), 0);
        // settings is not an item key; tapping it asks for the menu.
        bar.controller.tap(QStringLiteral("settings"));
        QCOMPARE(menu.size(), 1);
    }

    // With no link STATE and MODE open nothing and say so, whatever the protocol last chosen.
    void aCommandTileWithoutALinkSaysSo_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("protocol");
        // An empty protocol leaves the service's adapter as the fixture set it.
        for (const char *protocol : {"", "mavlink", "crsf"}) {
            QTest::addRow("arm, %s", protocol) << "arm" << QString::fromLatin1(protocol);
            QTest::addRow("mode, %s", protocol) << "mode" << QString::fromLatin1(protocol);
        }
    }
    void aCommandTileWithoutALinkSaysSo()
    {
        QFETCH(QString, key);
        QFETCH(QString, protocol);
        Bar bar;
        if (!protocol.isEmpty())
            QVERIFY(bar.service.setAdapter(protocol));
        QSignalSpy opened(FlightDialogs::instance(), &FlightDialogs::dialogRequested);
        QSignalSpy notices(FlightDialogs::instance(), &FlightDialogs::noticeRequested);
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);
        // The fixture's link is live but has no transport, so arm and mode open nothing and show
        // an error toast. Argument 0 of the toast is its kind, argument 2 its message.
        bar.controller.tap(key);
        QCOMPARE(opened.size(), 0);
        QCOMPARE(notices.size(), 0);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(0).value<UiUtil::ToastKind>(), UiUtil::ToastKind::error);
        QCOMPARE(toasts.first().at(2).toString(), "Not connected to an aircraft");
    }

    void selectorChoicesGoToTheSettings()
    {
        Bar bar;
        QSignalSpy opened(FlightDialogs::instance(), &FlightDialogs::dialogRequested);
        // Taps the item, then answers the dialog it opened using the id in the signal's first
        // argument. takeLast removes that record, so each answer goes to its own dialog.
        const auto chooseIn = [&](const char *key, const QVariant &choice) {
            bar.controller.tap(QString::fromLatin1(key));
            FlightDialogs::instance()->choose(opened.takeLast().at(0).toInt(), choice);
        };
        chooseIn("battery_cell", 6);
        chooseIn("speed", false);
        chooseIn("altitude", false);
        chooseIn("rc", false);
        // Each choice lands in the settings the controller was given.
        QCOMPARE(bar.settings.batteryCells(), 6);
        QVERIFY(!bar.settings.useGroundSpeed());
        QVERIFY(!bar.settings.useRelativeAltitude());
        QVERIFY(!bar.settings.useRssi());
    }

    void theIntegratedStyle_data()
    {
        QTest::addColumn<bool>("vertical");
        // A zero size stands for none given and is passed on as std::nullopt.
        QTest::addColumn<int>("fontSize"); // 0: none given
        QTest::addColumn<int>("iconSize");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QList<int>>("sizes"); // icon, label, value
        QTest::addColumn<QRgb>("label");
        QTest::addColumn<QRgb>("value");
        QTest::newRow("horizontal, light") << false << 0 << 0 << false << QList<int>{12, 10, 12} << QRgb(0xFF6B6B6B)
                                           << QRgb(0xFF212121);
        QTest::newRow("vertical, dark") << true << 0 << 0 << true << QList<int>{10, 9, 10} << QRgb(0xFFBDBDBD)
                                        << QRgb(0xFFE0E0E0);
        QTest::newRow("the panel's sizes") << true << 12 << 16 << false << QList<int>{16, 12, 13} << QRgb(0xFF6B6B6B)
                                           << QRgb(0xFF212121);
    }
    void theIntegratedStyle()
    {
        QFETCH(bool, vertical);
        QFETCH(int, fontSize);
        QFETCH(int, iconSize);
        QFETCH(bool, dark);
        // The style is built under the row's theme, and the theme is reset before any check, so a
        // failing check cannot leave it dark. The dark row then passing shows that the style keeps
        // the colours it was built with.
        AppTheme::instance()->setDark(dark);
        const StatusItemStyle style = StatusItemStyle::integrated(vertical, fontSize ? std::optional(fontSize) : std::nullopt,
                                                                  iconSize ? std::optional(iconSize) : std::nullopt);
        AppTheme::instance()->setDark(false);
        // Only the panel row's given sizes differ: icon 16, label 12, value 13.
        QTEST((QList<int>{style.iconSize, style.labelFontSize, style.valueFontSize}), "sizes");
        QTEST(style.labelColor.rgba(), "label");
        QTEST(style.valueColor.rgba(), "value");
        QCOMPARE(style.backgroundColor.alpha(), 0);
        QCOMPARE(style.borderWidth, 0.0);
        QCOMPARE((QList<double>{style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom}),
                 (QList<double>{8, 4, 8, 4}));
        QCOMPARE(style.width, 0.0);
        QCOMPARE(style.valueFontWeight, 500);
    }

    // The view: tiles in both forms, from the controller.
    void theBarInTheWindowShowsEveryTileInEitherForm()
    {
        fixtures::Instruments home;
        home.record()->updateBatteryVoltage(15.48);
        QObject *root = home.create(fixtures::kStatusBar);
        QVERIFY(root);
        QTRY_VERIFY(home.shows("statusBarStrip"));
        // Fifteen items and four indicators, each with one value text.
        QCOMPARE(home.all("statusItemValue").size(), 15 + 4);
        QQuickItem *voltage = home.item("statusTile_battery_voltage");
        QVERIFY(voltage);
        // Items that are not tappable are disabled in the view.
        QVERIFY(!voltage->isEnabled());
        QVERIFY(home.item("statusTile_battery_cell")->isEnabled());
        QCOMPARE(voltage->findChild<QQuickItem *>("statusItemValue")->property("text").toString(), "15.5");
        // The unit beside the value in the strip, joined to it in the panel.
        QCOMPARE(voltage->findChild<QQuickItem *>("statusItemUnit")->property("text").toString(), "V");

        home.settings.updateStatusBarOrientation(true);
        QTRY_VERIFY(home.shows("statusBarPanel"));
        QQuickItem *panelVoltage = home.item("statusTile_battery_voltage");
        QCOMPARE(panelVoltage->findChild<QQuickItem *>("statusItemValue")->property("text").toString(), "15.5 V");
        // The vertical panel takes 35% of the window width.
        QCOMPARE(home.item("statusBarPanel")->width(), home.window()->width() * 0.35);

        // The string-based SIGNAL form is used because the signal is declared on the QML item.
        QSignalSpy menu(home.item("statusBar"), SIGNAL(menuRequested()));
        QVERIFY(fixtures::click(home.item("statusBarSettings")));
        QCOMPARE(menu.size(), 1);
    }

    // Every read-out whole at the default window size and at 800 x 600, in either
    // language, with the widest values a flight gives: no tile outside the strip or the
    // window, none over another, no value scaled down or cut (a roll of -14.0 once showed
    // as "-1" in a strip that scrolled without a cue).
    void everyReadoutIsWholeInTheStrip_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("locale");
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)})
            for (const char *locale : {"en_US", "zh_CN"})
                QTest::addRow("%dx%d, %s", size.width(), size.height(), locale) << size << QString::fromLatin1(locale);
    }
    void everyReadoutIsWholeInTheStrip()
    {
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        fixtures::Instruments home(locale);
        home.window()->resize(size);
        TelemetryData &record = *home.record();
        // The values are chosen wide: negative current and altitude, four-digit altitude and used
        // charge, three-digit speeds and a long mode name.
        record.updateBattery(71, 15.86, -112.5);
        record.setUsedMah(12480);
        record.updateAltitude(1268.4, -1223.8);
        record.updateGroundSpeed(184.6);
        record.updateAirSpeed(184.6);
        record.updateRoll(-14.0);
        record.updatePitch(-12.5);
        record.updateVerticalSpeed(-12.25);
        record.updateWind(24.2, 325);
        record.updateHeading(359);
        record.updateArmed(true);
        record.updateFlightMode(QStringLiteral("Loiter to QLand"));
        QVERIFY(home.create(fixtures::kStatusBar));
        QTRY_VERIFY(home.shows("statusBarStrip"));
        QQuickItem *strip = home.item("statusBarStrip");
        QTRY_COMPARE(strip->width(), qreal(size.width()));
        // Waits for polishing to finish so the row layouts have their final sizes before anything
        // is measured.
        QVERIFY(QQuickTest::qWaitForPolish(home.window(), nimbrel::test::kStateWaitMs)); // the rows settle
        const QRectF stripArea = strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height()));
        // The strip must stay within the top third of the window.
        QVERIFY(stripArea.bottom() <= size.height() / 3.0);
        QList<QRectF> placed;
        for (QQuickItem *value : home.all("statusItemValue")) {
            QQuickItem *tile = value->parentItem();
            // Walks up to the enclosing tile by its objectName prefix.
            while (tile && !tile->objectName().startsWith("statusTile_"))
                tile = tile->parentItem();
            QVERIFY(tile);
            const QString name = tile->objectName();
            const QRectF area = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
            QVERIFY2(stripArea.contains(area), qPrintable(name));
            for (const QRectF &other : placed)
                QVERIFY2(!area.intersects(other.adjusted(1, 1, -1, -1)), qPrintable(name));
            placed << area;
            // A value narrower than its implicit width would show its text cut.
            QVERIFY2(value->width() >= value->implicitWidth(), qPrintable(name));
            const QRectF text = value->mapRectToScene(QRectF(0, 0, value->implicitWidth(), value->height()));
            // Half a pixel of slack allows for rounding when mapping to the scene.
            QVERIFY2(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(text), qPrintable(name));
            // No item between the value and its tile may be scaled, which would shrink the text
            // while every size check still passed.
            for (QQuickItem *line = value->parentItem(); line != tile; line = line->parentItem())
                QVERIFY2(line->scale() == 1, qPrintable(name));
        }
        QCOMPARE(placed.size(), 15 + 4);
        const QQuickItem *roll = home.item("statusTile_roll")->findChild<QQuickItem *>("statusItemValue");
        // -14.0 is checked by name: it must show whole.
        QCOMPARE(roll->property("text").toString(), "-14.0");
    }

    void theBarsDefaultSettingsAreTheApplications()
    {
        fixtures::Instruments home;
        QObject *bar = home.create(R"qml(
            StatusBar { property var service; property var settings; telemetryService: service })qml");
        QVERIFY(bar);
        // A StatusBar given no appState uses the application's AppState instance.
        QCOMPARE(bar->property("appState").value<AppState *>(), AppState::instance());
    }
};

NIMBREL_TEST_CLASS(TestStatusBar)
#include "tst_status_bar.moc"
