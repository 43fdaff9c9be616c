/*
 * Drives the telemetry pipeline end to end, from bytes sent by a FakeVehicle to the fields of the
 * decoded record. Each test connects the vehicle to a Station and streams either MAVLink messages
 * or raw CRSF frames on timers. It then waits until the service reports the detected protocol and
 * polls fixtures::mismatches against a map of expected record properties until every key matches.
 * The MAVLink test also destroys the vehicle and checks that clearData resets the record once the
 * station sees the disconnect.
 */
#include "fake_vehicle.h"
#include "station.h"
#include "telemetry_data.h"
#include "telemetry_fixtures.h"
#include "telemetry_service.h"
#include "test_suite.h"

#include <QTimer>

using namespace nimbrel::mavlink;
using namespace std::chrono_literals;

namespace {

// Builds a STATUSTEXT message with the given severity, copying the text into its fixed-size field
// through setText.
Statustext statustext(const char *text, uint8_t severity)
{
    Statustext message{.severity = severity};
    setText(message.text, text);
    return message;
}

} // namespace

class TestTelemetryEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void aMavlinkAircraftFillsTheRecord()
    {
        // The vehicle lives in a unique_ptr so that owned.reset() can destroy it mid-test and make
        // the aircraft vanish; the reference keeps the setup calls short.
        auto owned = std::make_unique<FakeVehicle>();
        FakeVehicle &vehicle = *owned;
        Station station;
        QVERIFY(station.connectTo(vehicle));

        // ArduPlane's usual mix, faster than life.
        vehicle.sendEvery(10, Heartbeat{.type = 1, .autopilot = 3, .base_mode = 0x81, .custom_mode = 5,
                                        .system_status = 4, .mavlink_version = 3});
        // Raw units traced through the expected map: voltage 16420 gives 16.42 V, current 1230
        // gives 12.3 A and load 312 gives cpuLoad 31.
        vehicle.sendEvery(10, SysStatus{.onboard_control_sensors_health = 0x2F, .load = 312,
                                        .voltage_battery = 16420, .current_battery = 1230, .battery_remaining = 64});
        vehicle.sendEvery(10, GlobalPositionInt{.lat = 473977418, .lon = 85455939, .alt = 488000,
                                                .relative_alt = 61250});
        // eph 90 and epv 140 become hdop 0.9 and vdop 1.4, and cog 27000 becomes 270.0 degrees.
        vehicle.sendEvery(10, GpsRawInt{.fix_type = 3, .eph = 90, .epv = 140, .cog = 27000, .satellites_visible = 14});
        vehicle.sendEvery(10, Attitude{.roll = 0.1f, .pitch = -0.05f});
        // Speeds are sent in m/s and expected in km/h, hence the factor 3.6 below, so airspeed 18
        // gives 64.8.
        vehicle.sendEvery(10, VfrHud{.airspeed = 18, .groundspeed = 20, .heading = 268, .throttle = 47, .climb = 1.25f});
        vehicle.sendEvery(10, BatteryStatus{.temperature = 3150, .current_consumed = 850, .battery_remaining = 64});
        vehicle.sendEvery(10, RcChannels{.chancount = 8, .chan1_raw = 1500, .chan2_raw = 1510, .chan3_raw = 1100,
                                         .chan4_raw = 1490, .rssi = 200});
        vehicle.sendEvery(10, ExtendedSysState{.landed_state = 2});
        // Wind components 3 and 4 are expected as windSpeed 5.0, the length of the vector.
        vehicle.sendEvery(10, WindCov{.wind_x = 3, .wind_y = 4});
        vehicle.sendEvery(10, Vibration{.vibration_x = 2.5f, .vibration_y = 3.5f, .vibration_z = 12});
        vehicle.sendEvery(50, statustext("Throttle armed", 6));

        // Detection has to finish before the record fills, so the chosen protocol is awaited
        // first.
        QTRY_COMPARE_WITH_TIMEOUT(station.service->currentProtocol(), QStringLiteral("mavlink"),
                                  nimbrel::test::kStateWaitMs);
        TelemetryData *record = station.service->telemetryData();
        // Derived values: cellVoltage 4.105 is 16.42 V over four, rssi 200 becomes 78, and
        // temperature 3150 becomes 31.5.
        const QVariantMap expected{
            {"flightMode", "FBWA"},
            {"armed", true},
            {"landedState", "IN_AIR"},
            {"position", QVariant::fromValue(QGeoCoordinate(47.3977418, 8.5455939))},
            {"relativeAltitude", 61.25},
            {"absoluteAltitude", 488.0},
            {"pitch", -0.05f * 180 / std::numbers::pi},
            {"roll", 0.1f * 180 / std::numbers::pi},
            {"yaw", 268.0},
            {"heading", 268.0},
            {"airSpeed", 18 * 3.6},
            {"groundSpeed", 20 * 3.6},
            {"verticalSpeed", 1.25},
            {"throttle", 47},
            {"batteryVoltage", 16.42},
            {"cellVoltage", 4.105},
            {"current", 12.3},
            {"batteryLevel", 64},
            {"cpuLoad", 31},
            {"usedMah", 850},
            {"batteryTemperature", 31.5},
            {"satelliteCount", 14},
            {"gpsFixType", "3D_FIX"},
            {"hdop", 0.9},
            {"vdop", 1.4},
            {"courseOverGround", 270.0},
            {"rssi", 78},
            {"windSpeed", 5.0},
            {"vibrationX", 2.5},
            {"vibrationY", 3.5},
            {"vibrationZ", 12.0},
            {"statusText", "Throttle armed"},
            {"statusSeverity", 6},
        };
        // The comparison is retried until every message type has arrived; an empty string means
        // that no key differs.
        QTRY_COMPARE_WITH_TIMEOUT(fixtures::mismatches(record, expected), QString(), nimbrel::test::kStateWaitMs);
        QCOMPARE(record->rcChannels().mid(0, 4), (QList<int>{1500, 1510, 1100, 1490}));
        QCOMPARE(record->sensorHealth().value("GPS").toBool(), true);
        // The position never changes, so only a single track point is recorded.
        QCOMPARE(record->trackPoints()->count(), 1); // a vehicle that does not move
        QVERIFY(station.service->isPositionValid());
        QCOMPARE(station.service->link().aircraftSystem(), 1);

        // The aircraft goes away; the home page's listener clears the record.
        owned.reset();
        // The record is cleared only after the station has seen the link drop.
        QTRY_VERIFY(!station.state->isConnected());
        // clearData is called here directly, as the home page's listener would call it.
        station.service->clearData();
        QVERIFY(!station.service->isPositionValid());
        QCOMPARE(record->flightMode(), QStringLiteral("UNKNOWN"));
        QCOMPARE(record->position(), QGeoCoordinate(0, 0));
        QVERIFY(record->statusMessages().isEmpty());
        QCOMPARE(record->trackPoints()->count(), 0);
    }

    void aCrsfLinkFillsTheCrsfFields()
    {
        FakeVehicle vehicle;
        Station station;
        QVERIFY(station.connectTo(vehicle));

        using namespace fixtures;
        // The byte 0x07 carries a vertical speed of -120, expected as -1.2. The byte 0x14 carries
        // link statistics whose first byte, 82, yields rssi 66 and whose third byte yields
        // linkQuality 97. The byte 0x21 carries the mode "HOLD" with its terminating zero, which
        // is why the length is 5, and it is expected as LOITER.
        const QByteArray frames = crsfGps(-33.8688, 151.2093, 72, 135.5, 80, 9) + crsfBattery(11.7, 8.2, 640, 55)
            + crsf(0x07, be16(-120)) + crsf(0x14, bytes({82, 95, 97, 5, 0, 0, 0, 0, 0, 0}))
            + crsf(0x1E, be16(-873) + be16(1745) + be16(-15708)) + crsf(0x21, QByteArray("HOLD", 5));
        QTimer sender;
        // The whole buffer is resent every 10 ms, so detection sees the same frames in many
        // chunks.
        QObject::connect(&sender, &QTimer::timeout, &vehicle, [&] { vehicle.sendBytes(frames); });
        sender.start(10);

        QTRY_COMPARE_WITH_TIMEOUT(station.service->currentProtocol(), QStringLiteral("crsf"),
                                  nimbrel::test::kStateWaitMs);
        // Attitude arrives in ten-thousandths of a radian; this factor converts it to degrees, so
        // -15708 gives about -90.
        const double degrees = 180 / 31415.926535897932;
        const QVariantMap expected{
            {"position", QVariant::fromValue(QGeoCoordinate(-33.8688, 151.2093))},
            {"groundSpeed", 72.0},
            {"heading", 135.5},
            {"absoluteAltitude", 80.0},
            {"relativeAltitude", 0.0},
            {"satelliteCount", 9},
            {"batteryVoltage", 11.7},
            {"current", 8.2},
            {"batteryLevel", 55},
            {"verticalSpeed", -1.2},
            {"rssi", 66}, // -82 dBm
            {"linkQuality", 97},
            {"pitch", -873 * degrees},
            {"roll", 1745 * degrees},
            {"yaw", -15708 * degrees},
            {"flightMode", "LOITER"},
            {"armed", true},
        };
        QTRY_COMPARE_WITH_TIMEOUT(fixtures::mismatches(station.service->telemetryData(), expected), QString(),
                                  nimbrel::test::kStateWaitMs);
        QVERIFY(station.service->isPositionValid());
    }
};

NIMBREL_TEST_CLASS(TestTelemetryEndToEnd)
#include "tst_telemetry_end_to_end.moc"
