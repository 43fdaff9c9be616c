/*
 * Drives the more-data dialog's controller against a telemetry record of its own and checks what
 * its models hold: eight section cards in a fixed order, each field's label, formatted value, unit
 * and icon, the threshold colours, the sensor chips and the coordinate copy. Each test builds a
 * MoreData fixture and writes the record through its update calls or writeProperty. It then reads
 * a tile once the controller has no render pending. Further tests cover a record cleared by a new
 * link, a lost link, a hidden dialog that renders nothing until shown again, and the dialog loaded
 * in a QML window.
 */
#include "app_theme.h"
#include "instrument_fixtures.h"
#include "live_link.h"
#include "more_data_controller.h"
#include "telemetry_data.h"
#include "telemetry_service.h"
#include "test_environment.h"
#include "test_suite.h"
#include "write_property.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <cmath>

namespace {

// The light theme's colours as QRgb, so colourRules_data rows can carry them in a QRgb column and
// compare them with alpha. The fixture never sets a theme, so these expectations hold only while
// the current theme is light.
const QRgb kGreen = AppTheme::lightTheme().success.rgba();
const QRgb kOrange = AppTheme::lightTheme().warning.rgba();
const QRgb kRed = AppTheme::lightTheme().critical.rgba();

// The dialog's controller on a record of its own, in `locale`.
struct MoreData
{
    TestEnvironment env;
    TelemetryService service;
    // Members are destroyed in reverse order, so the controller goes before the service whose
    // address it is given in the constructor, and env, built first, is destroyed last.
    MoreDataController controller;

    // The link is made live before the controller is attached. en_US is the default so that the
    // English labels and units in these tests apply; unitsInChinese passes zh_CN instead.
    explicit MoreData(const QString &locale = QStringLiteral("en_US"))
    {
        env.useLocale(locale);
        makeLinkLive(service);
        controller.setTelemetryService(&service);
    }
    TelemetryData &record() { return *service.telemetryData(); }
    // Waits for the rendering of what changed; false when it never came.
    bool settled() const
    {
        // qWaitFor processes events and re-checks the predicate until it holds or the timeout
        // passes, and returns false on timeout.
        return QTest::qWaitFor([this] { return !controller.renderPending(); }, nimbrel::test::kStateWaitMs);
    }
    QStringList sectionKeys() const
    {
        // Keys come in the sections model's row order, so comparing the list checks order as well
        // as membership; no render wait is done here.
        QStringList keys;
        for (const QVariantMap &row : controller.sections()->rows())
            keys << row.value("key").toString();
        return keys;
    }
    // Waits for the render first, then searches every card's tile model and returns the first row
    // with the key. An empty map means the render never finished or no tile has that key, and it
    // fails any later value comparison.
    QVariantMap tile(const QString &key) const
    {
        if (!settled())
            return {};
        for (int i = 0; i < controller.sections()->count(); ++i)
            for (const QVariantMap &row : controller.tiles(i)->rows())
                if (row.value("key") == key)
                    return row;
        return {};
    }
};

} // namespace

// The more-data dialog: every field of the record on its card, with its unit and its
// threshold colour, followed while open; the coordinates copied in full.
class TestMoreData : public QObject
{
    Q_OBJECT

private slots:
    // Card order and icons are read straight after construction, without waiting for a render.
    void eightCardsInOrder()
    {
        MoreData dialog;
        QCOMPARE(dialog.sectionKeys(), (QStringList{"location", "gps", "flight", "battery", "system", "sensors",
                                                    "performance", "environment"}));
        QStringList icons;
        for (const QVariantMap &row : dialog.controller.sections()->rows())
            icons << row.value("icon").toString();
        QCOMPARE(icons, (QStringList{"location_on", "gps_fixed", "flight", "battery_charging_full", "settings",
                                     "sensors", "speed", "cloud"}));
        // A section name the controller does not know falls back to the info icon.
        QCOMPARE(MoreDataController::_getSectionIcon("anything else"), "info");
    }

    // card is the index of the section the tile must sit in; index 5, sensors, holds chips and is
    // tested in sensorChips. The expected value carries its unit with no space, so 123.456 m of
    // relative altitude is written as 123.5m.
    void everyFieldWithItsUnit_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("icon");
        // The key doubles as the row name. Label and value go through fromUtf8 because they hold
        // degree and superscript signs, while key and icon are plain ASCII.
        const auto row = [](int card, const char *key, const char *label, const char *value, const char *icon) {
            QTest::newRow(key) << card << QString::fromLatin1(key) << QString::fromUtf8(label)
                               << QString::fromUtf8(value) << QString::fromLatin1(icon);
        };
        // Coordinates show six decimals: 113.95134 becomes 113.951340°.
        row(0, "data.longitude", "Longitude", "113.951340°", "language");
        row(0, "data.latitude", "Latitude", "22.543096°", "my_location");
        row(0, "data.abs_altitude", "Absolute Altitude", "162.4m", "height");
        row(0, "data.rel_altitude", "Relative Altitude", "123.5m", "align_vertical_bottom");
        row(1, "data.fix_type", "Fix Type", "3D_FIX", "gps_fixed");
        row(1, "data.satellites", "Satellites", "17", "satellite_alt");
        row(1, "data.hdop", "HDOP", "0.6m", "swap_horiz");
        row(1, "data.vdop", "VDOP", "0.9m", "swap_vert");
        row(1, "data.ground_course", "COURSE", "58.4°", "navigation");
        row(2, "data.flight_mode", "Flight Mode", "Loiter", "flight_takeoff");
        row(2, "data.lock_state", "Lock State", "Unlocked", "lock_open");
        row(2, "data.landing_state", "Landing State", "IN_AIR", "flight_land");
        // -1.26 written becomes -1.3m/s: one decimal, with the sign kept.
        row(2, "data.vertical_speed", "V-SPD", "-1.3m/s", "vertical_align_center");
        row(2, "data.throttle", "Throttle", "56%", "speed");
        row(3, "data.voltage", "Voltage", "15.48V", "electric_bolt");
        row(3, "data.current", "Current", "12.6A", "electrical_services");
        row(3, "data.remaining", "Remaining", "64%", "battery_full");
        row(3, "data.capacity", "Used Capacity", "5000mAh", "power");
        // The second argument of updateBatteryExtendedInfo is seconds of flight left: 840 s / 60
        // gives 14.0min, just as 600 s gives 10.0min in colourRules.
        row(3, "data.remaining_time", "TIME", "14.0min", "timer");
        row(4, "data.cpu_load", "CPU Load", "41%", "memory");
        row(4, "data.sys_voltage", "System Voltage", "5.06V", "power_input");
        // Board temperature is never written in this test, so the record's zero shows as a reading
        // on a live link.
        row(4, "data.board_temp", "TEMP", "0.0°C", "device_thermostat");
        row(4, "data.signal_strength", "RSSI", "88%", "signal_cellular_alt");
        row(4, "data.link_quality", "LQ", "100%", "link");
        row(6, "data.max_altitude", "MAX-ALT", "123.5m", "trending_up"); // the height at arming
        // Only one position and no speed are written, so speed, flight time and track distance are
        // expected at zero.
        row(6, "data.max_speed", "MAX-SPD", "0.0km/h", "speed");
        row(6, "data.flight_time", "FLY-TIME", "0.0min", "timelapse");
        row(6, "data.total_distance", "TOTAL", "0.00km", "route");
        row(7, "data.wind_speed", "WIND-SPD", "4.2m/s", "air");
        row(7, "data.wind_dir", "WIND-DIR", "-135.5°", "explore");
        row(7, "data.vibration_x", "X Vibration", "0.42m/s²", "vibration");
        row(7, "data.vibration_y", "Y Vibration", "0.57m/s²", "vibration");
        row(7, "data.vibration_z", "Z Vibration", "1.24m/s²", "vibration");
    }
    void everyFieldWithItsUnit()
    {
        MoreData dialog;
        TelemetryData &d = dialog.record();
        d.updatePosition({22.543096, 113.95134});
        d.updateAltitude(162.4, 123.456);
        d.updateGpsFixType(QStringLiteral("3D_FIX"));
        d.updateSatelliteCount(17);
        d.updateGpsAccuracy(0.6, 0.9);
        d.updateCourseOverGround(58.4);
        d.updateFlightMode(QStringLiteral("Loiter"));
        d.updateArmed(true);
        d.updateLandedState(QStringLiteral("IN_AIR"));
        d.updateVerticalSpeed(-1.26);
        d.updateThrottle(56);
        d.updateBattery(64, 15.48, 12.6);
        d.updateBatteryExtendedInfo(5000, 840, 31.5);
        d.updateSystemStatus(41, 5.06);
        d.updateSignal(88, 100);
        d.updateWind(4.2, -135.5);
        d.updateVibration(0.42, 0.57, 1.24);
        QFETCH(int, card);
        QFETCH(QString, key);
        const QVariantMap tile = dialog.tile(key);
        QVERIFY2(!tile.isEmpty(), qPrintable(key));
        // tile() searches all cards, so this check pins the tile to the card the row names.
        QVERIFY(dialog.controller.tiles(card)->rows().contains(tile));
        QTEST(tile.value("label").toString(), "label");
        QTEST(tile.value("value").toString(), "value");
        QTEST(tile.value("icon").toString(), "icon");
    }

    // A record a new link has cleared leaves no reading in any card, the coordinates not
    // copyable; the next link's data brings them back.
    void aClearedRecordLeavesNoReading()
    {
        MoreData dialog;
        dialog.record().updatePosition({22.543096, 113.95134});
        // A sensor is reported healthy here so that the check below also shows the chips reset by
        // the clear.
        dialog.record().updateSensorHealth({{QStringLiteral("3D_GYRO"), true}});
        dialog.service.clearData();
        QVERIFY(dialog.settled());
        for (int i = 0; i < dialog.controller.sections()->count(); ++i)
            for (const QVariantMap &tile : dialog.controller.tiles(i)->rows()) {
                // Sensor chips carry their reading in status rather than value. Either field must
                // show the no-reading dash, and copyText must be empty.
                const bool chip = dialog.sectionKeys().at(i) == "sensors";
                QCOMPARE(tile.value(chip ? "status" : "value").toString(), "--");
                QCOMPARE(tile.value("copyText").toString(), QString());
            }
        QCOMPARE(dialog.controller.copyCoordinate(QStringLiteral("data.latitude")), QString());
        makeLinkLive(dialog.service);
        // Once a new link is live, the cleared zeros count as readings again: latitude 0 shows as
        // 0.000000°.
        QCOMPARE(dialog.tile("data.latitude").value("value").toString(), "0.000000°");
    }

    // A lost link keeps the last known values, muted: where the aircraft was is what a
    // pilot looks for.
    void aLostLinkKeepsTheLastValues()
    {
        MoreData dialog;
        dialog.record().updatePosition({22.543096, 113.95134});
        dialog.service.endLink();
        QVERIFY(dialog.settled());
        const QVariantMap latitude = dialog.tile("data.latitude");
        QCOMPARE(latitude.value("value").toString(), "22.543096°");
        // The value is compared with the current theme's secondary text colour, which is the muted
        // form.
        QCOMPARE(latitude.value("valueColor").value<QColor>(), AppTheme::instance()->current().textSecondary);
        QVERIFY(!dialog.controller.copyCoordinate(QStringLiteral("data.latitude")).isEmpty());
    }

    // Longitude is the first tile of the location card. With a live link and no position written,
    // it shows zero with six decimals.
    void theLongitudeComesBeforeTheLatitude()
    {
        MoreData dialog;
        QVERIFY(dialog.settled());
        const auto tiles = dialog.controller.tiles(0)->rows();
        QCOMPARE(tiles.at(0).value("key").toString(), "data.longitude");
        QCOMPARE(tiles.at(1).value("key").toString(), "data.latitude");
        QCOMPARE(tiles.at(0).value("value").toString(), "0.000000°");
    }

    void unitsInChinese()
    {
        MoreData dialog(QStringLiteral("zh_CN"));
        dialog.record().updateSatelliteCount(9);
        dialog.record().updateBatteryExtendedInfo(0, 600, 0);
        QCOMPARE(dialog.tile("data.satellites").value("value").toString(), "9颗");
        QCOMPARE(dialog.tile("data.satellites").value("label").toString(), "卫星数");
        // Only the number is checked: 600 s left gives 10.0 in this locale, and the unit text
        // after it is not compared.
        QVERIFY(dialog.tile("data.remaining_time").value("value").toString().startsWith("10.0"));
    }

    // Boundaries read from the rows: remaining charge is green above 50, orange from 50 down to 21
    // and red at 20. CPU turns orange at 70 and red at 90, board temperature at 60 and 80, and
    // vibration at 1.00 and 2.00. RSSI runs the other way, orange at 80 and red at 50. The text
    // column, when not empty, also checks the formatting at the edge.
    void colourRules_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QString>("text"); // empty: not checked
        QTest::newRow("remaining 51") << "batteryLevel" << 51.0 << "data.remaining" << kGreen << "";
        QTest::newRow("remaining 50") << "batteryLevel" << 50.0 << "data.remaining" << kOrange << "";
        QTest::newRow("remaining 21") << "batteryLevel" << 21.0 << "data.remaining" << kOrange << "";
        QTest::newRow("remaining 20") << "batteryLevel" << 20.0 << "data.remaining" << kRed << "";
        // 600 s and 601 s both show 10.0min yet differ in colour, so the rule reads the seconds,
        // not the rounded minutes.
        QTest::newRow("600 s left") << "remainingFlightTime" << 600.0 << "data.remaining_time" << kOrange << "10.0min";
        QTest::newRow("601 s left") << "remainingFlightTime" << 601.0 << "data.remaining_time" << kGreen << "10.0min";
        QTest::newRow("300 s left") << "remainingFlightTime" << 300.0 << "data.remaining_time" << kRed << "5.0min";
        QTest::newRow("CPU 69") << "cpuLoad" << 69.0 << "data.cpu_load" << kGreen << "";
        QTest::newRow("CPU 70") << "cpuLoad" << 70.0 << "data.cpu_load" << kOrange << "";
        QTest::newRow("CPU 90") << "cpuLoad" << 90.0 << "data.cpu_load" << kRed << "";
        QTest::newRow("board 59.9") << "boardTemperature" << 59.9 << "data.board_temp" << kGreen << "";
        QTest::newRow("board 60") << "boardTemperature" << 60.0 << "data.board_temp" << kOrange << "60.0°C";
        QTest::newRow("board 80") << "boardTemperature" << 80.0 << "data.board_temp" << kRed << "";
        QTest::newRow("RSSI 81") << "rssi" << 81.0 << "data.signal_strength" << kGreen << "";
        QTest::newRow("RSSI 80") << "rssi" << 80.0 << "data.signal_strength" << kOrange << "";
        QTest::newRow("RSSI 50") << "rssi" << 50.0 << "data.signal_strength" << kRed << "";
        QTest::newRow("LQ 51") << "linkQuality" << 51.0 << "data.link_quality" << kOrange << "";
        QTest::newRow("vibration 0.99") << "vibrationX" << 0.99 << "data.vibration_x" << kGreen << "";
        QTest::newRow("vibration 1.00") << "vibrationY" << 1.0 << "data.vibration_y" << kOrange << "1.00m/s²";
        QTest::newRow("vibration 2.00") << "vibrationZ" << 2.0 << "data.vibration_z" << kRed << "";
        // Not a number is no reading: muted, whatever the rule.
        QTest::newRow("vibration not a number") << "vibrationZ" << std::nan("") << "data.vibration_z"
                                                << AppTheme::lightTheme().textSecondary.rgba() << "--";
    }
    // The field is written by property name, and the test requires the write to report success.
    // The rendered colour is then compared with alpha included.
    void colourRules()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, tile);
        QFETCH(QString, text);
        MoreData dialog;
        QVERIFY(nimbrel::writeProperty(&dialog.record(), qPrintable(field), value));
        const QVariantMap row = dialog.tile(tile);
        QTEST(row.value("valueColor").value<QColor>().rgba(), "colour");
        if (!text.isEmpty())
            QCOMPARE(row.value("value").toString(), text);
    }

    // Disarmed shows green with the lock icon; arming turns the value orange.
    void theLockStateIsOrangeWhenArmed()
    {
        MoreData dialog;
        QCOMPARE(dialog.tile("data.lock_state").value("valueColor").value<QColor>().rgba(), kGreen);
        QCOMPARE(dialog.tile("data.lock_state").value("icon").toString(), "lock");
        dialog.record().updateArmed(true);
        QCOMPARE(dialog.tile("data.lock_state").value("valueColor").value<QColor>().rgba(), kOrange);
    }

    // Voltage has no threshold rule, so its value takes the light theme's plain text colour.
    void tilesWithoutARuleUseTheDialogsTextColour()
    {
        MoreData dialog;
        QCOMPARE(dialog.tile("data.voltage").value("valueColor").value<QColor>(), AppTheme::lightTheme().text);
    }

    // An empty report leaves every chip at ERR, so a sensor absent from the map counts as
    // unhealthy. In the second row GPS has no entry and the magnetometer is false, which gives ERR
    // for both.
    void sensorChips_data()
    {
        QTest::addColumn<QVariantMap>("health");
        QTest::addColumn<QStringList>("statuses");
        QTest::newRow("nothing reported") << QVariantMap{} << QStringList{"ERR", "ERR", "ERR", "ERR", "ERR"};
        QTest::newRow("compass and GPS unhealthy")
            << QVariantMap{{"3D_GYRO", true}, {"3D_ACCEL", true}, {"3D_MAG", false}, {"ABSOLUTE_PRESSURE", true}}
            << QStringList{"OK", "OK", "ERR", "OK", "ERR"};
    }
    // Card 5 is the sensors card. Each chip's colour and icon must match its status: green with
    // check_circle for OK, red with error otherwise.
    void sensorChips()
    {
        QFETCH(QVariantMap, health);
        MoreData dialog;
        dialog.record().updateSensorHealth(health);
        QVERIFY(dialog.settled());
        QStringList labels, statuses;
        for (const QVariantMap &chip : dialog.controller.tiles(5)->rows()) {
            labels << chip.value("label").toString();
            statuses << chip.value("status").toString();
            const bool healthy = chip.value("status") == "OK";
            QCOMPARE(chip.value("valueColor").value<QColor>().rgba(), healthy ? kGreen : kRed);
            QCOMPARE(chip.value("icon").toString(), healthy ? "check_circle" : "error");
        }
        QCOMPARE(labels, (QStringList{"3D Gyro", "3D Accelerometer", "3D Magnetometer", "Barometer", "GPS"}));
        QTEST(statuses, "statuses");
    }

    // Copying returns the coordinate as the record holds it, not the tile text. Zero copies as
    // 0.0; 22.5430961 is shown with six decimals but copied whole; 113.9513 copies without
    // trailing zeros. The clipboard receives the same text that is returned.
    void theCopyButtonCopiesTheWholeCoordinate()
    {
        MoreData dialog;
        QVERIFY(dialog.settled());
        QCOMPARE(dialog.controller.copyCoordinate("data.latitude"), "0.0");
        QCOMPARE(QGuiApplication::clipboard()->text(), "0.0");
        dialog.record().updatePosition({22.5430961, 113.9513});
        QCOMPARE(dialog.tile("data.latitude").value("value").toString(), "22.543096°");
        QCOMPARE(dialog.controller.copyCoordinate("data.latitude"), "22.5430961");
        QCOMPARE(QGuiApplication::clipboard()->text(), "22.5430961");
        QCOMPARE(dialog.controller.copyCoordinate("data.longitude"), "113.9513");
        // A key that is not a coordinate returns an empty string and leaves the clipboard at the
        // last copy.
        QCOMPARE(dialog.controller.copyCoordinate("data.voltage"), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), "113.9513");
    }

    void theTilesFollowTheRecordOneByOne()
    {
        MoreData dialog;
        // The spy watches the battery card. QTRY_COMPARE below retries until one dataChanged has
        // come or its timeout passes.
        QSignalSpy changed(dialog.controller.tiles(3), &QAbstractItemModel::dataChanged);
        QVERIFY(dialog.settled());
        dialog.record().updateBatteryLevel(18);
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(dialog.tile("data.remaining").value("value").toString(), "18%");
    }

    // A closed dialog renders nothing, however much changes; opening it shows the record
    // as it is now.
    void aClosedDialogRendersNothing()
    {
        MoreData dialog;
        QVERIFY(dialog.settled());
        dialog.controller.setShown(false);
        QSignalSpy changed(dialog.controller.tiles(3), &QAbstractItemModel::dataChanged);
        // The 61 writes from 100 down to 40 while hidden leave nothing pending and signal nothing.
        for (int level = 100; level >= 40; --level)
            dialog.record().updateBatteryLevel(level);
        QVERIFY(!dialog.controller.renderPending());
        QCOMPARE(changed.size(), 0);
        dialog.controller.setShown(true);
        // Showing the dialog again renders at once, without waiting, in a single dataChanged that
        // carries the last value, 40%.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(dialog.tile("data.remaining").value("value").toString(), "40%");
    }

    void theDialogInTheWindow()
    {
        fixtures::Instruments home;
        home.record()->updatePosition({22.5430961, 113.9513});
        QObject *dialog = home.create(R"qml(
            MoreDataDialog { property var service; property var settings; telemetryService: service })qml");
        QVERIFY(dialog);
        QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
        QTRY_VERIFY(home.shows("moreDataCard_environment"));
        // There are 33 value texts, one per tile of the seven cards that do not hold sensor chips,
        // matching the rows of everyFieldWithItsUnit_data.
        QCOMPARE(home.all("moreDataValue").size(), 33);
        QVERIFY(home.shows("sensorChip_data.gps"));
        QCOMPARE(home.item("moreDataTile_data.latitude")->findChild<QQuickItem *>("moreDataValue")->property("text"),
                 "22.543096°");
        home.record()->updateArmed(true);
        // Arming shows Unlocked. QTRY is used because the view follows the record only after the
        // controller renders.
        QTRY_COMPARE(home.item("moreDataTile_data.lock_state")->findChild<QQuickItem *>("moreDataValue")->property("text"),
                     "Unlocked");

        // The clipboard is cleared first so that the comparison proves the click copied the
        // coordinate, with full precision rather than the six decimals shown.
        QGuiApplication::clipboard()->clear();
        QVERIFY(fixtures::click(home.item("moreDataTile_data.latitude")->findChild<QQuickItem *>("copyButton")));
        QCOMPARE(QGuiApplication::clipboard()->text(), "22.5430961");
        QTRY_VERIFY(home.shows("noticeTitle"));
        QCOMPARE(home.item("noticeTitle")->property("text").toString(), "Copy Coords");
        QCOMPARE(home.item("noticeMessage")->property("text").toString(), "Coordinates Copied");
    }
};

NIMBREL_TEST_CLASS(TestMoreData)
#include "tst_more_data.moc"
