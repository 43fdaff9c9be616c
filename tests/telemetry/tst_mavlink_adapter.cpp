/*
 * Checks MavlinkAdapter end to end: messages are encoded with fixtures::mavlink, fed to an adapter
 * as raw bytes, and the TelemetryData record it writes or the VehicleLink it updates is compared
 * with what each row expects. Every test builds its own AdapterRig, so no state crosses tests.
 * handleRawData only buffers bytes and flush decodes and applies them, and several tests split
 * those two calls to show that order. Data-driven rows pair a byte stream with a map of expected
 * record properties, covering scaling, out-of-range readings, which RSSI source wins, battery
 * estimates, status text cleanup and which sender counts as the aircraft.
 */
#include "live_link.h"
#include "mavlink_adapter.h"
#include "telemetry_data.h"
#include "telemetry_fixtures.h"
#include "test_suite.h"
#include "vehicle_link.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <numbers>

using namespace nimbrel::mavlink;
using fixtures::mavlink;

namespace {

// An adapter on its own record, fed and flushed chunk by chunk as the service does.
struct AdapterRig
{
    // Declared before the adapter, so it is already built when the adapter takes its address.
    TelemetryData record;
    // Holds the learned aircraft system and component ids; also declared ahead of the adapter that
    // is built with it.
    VehicleLink link;
    MavlinkAdapter adapter{&record, link};

    // init must succeed before any bytes count; nothingIsDecodedBeforeInit shows that input given
    // before it is dropped.
    AdapterRig() { QVERIFY(adapter.init()); }
    // One receive cycle: buffering alone changes nothing in the record, so each chunk is flushed
    // at once.
    void feed(const QByteArray &chunk)
    {
        // Bytes may end mid-frame; the remainder waits in the adapter for the next chunk.
        adapter.handleRawData(chunk);
        adapter.flush();
    }
};

// armed picks one of two base_mode values. systemStatus defaults to 4 because a status of 0 makes
// the adapter ignore the heartbeat, as one handlers row shows.
Heartbeat heartbeat(uint32_t customMode, bool armed, uint8_t systemStatus = 4)
{
    return {.type = 1, .autopilot = 3, .base_mode = uint8_t(armed ? 0x81 : 0x01), .custom_mode = customMode,
            .system_status = systemStatus, .mavlink_version = 3};
}

// Latitude and longitude are in 1e-7 degrees and altitudes in millimetres: 473977418 becomes
// 47.3977418 and 120500 becomes 120.5 m.
GlobalPositionInt position(int32_t lat, int32_t lon, int32_t altMm, int32_t relativeMm)
{
    return {.lat = lat, .lon = lon, .alt = altMm, .relative_alt = relativeMm};
}

// The rows expect absoluteAltitude to follow the preceding GLOBAL_POSITION_INT, so this alt never
// shows in a record. eph and epv are hundredths (120 gives 1.2) and cog is centidegrees (9000
// gives 90°).
GpsRawInt gps(uint8_t fixType, uint8_t satellites, uint16_t eph, uint16_t epv, uint16_t cog)
{
    return {.fix_type = fixType, .lat = 1, .lon = 1, .alt = 9999000, .eph = eph, .epv = epv, .cog = cog,
            .satellites_visible = satellites};
}

// 12600 mV gives 12.6 V and 1550 cA gives 15.5 A. load is in tenths of a percent, so 445 is 44.5,
// which rounds half away to 45. health is the sensor bitmask the SYS_STATUS row reads.
SysStatus sysStatus(uint16_t millivolts, int16_t centiamps, int8_t remaining, uint16_t load = 0, uint32_t health = 0)
{
    return {.onboard_control_sensors_health = health, .load = load, .voltage_battery = millivolts,
            .current_battery = centiamps, .battery_remaining = remaining};
}

// current_consumed is in mAh; the temperature is in hundredths of a degree, so 2512 gives 25.12.
BatteryStatus battery(int32_t consumedMah, int8_t remaining, int16_t centidegrees = 2500)
{
    return {.temperature = centidegrees, .current_consumed = consumedMah, .battery_remaining = remaining};
}

// Eighteen channels are sent, but the record keeps only the first 16, so the two 999 values never
// reach rcChannels.
RcChannels rcChannels(uint8_t rssi)
{
    return {.chan1_raw = 1100, .chan2_raw = 1200, .chan3_raw = 1300, .chan4_raw = 1400, .chan5_raw = 1500,
            .chan6_raw = 1600, .chan7_raw = 1700, .chan8_raw = 1800, .chan9_raw = 1900, .chan10_raw = 2000,
            .chan11_raw = 1010, .chan12_raw = 1020, .chan13_raw = 1030, .chan14_raw = 1040, .chan15_raw = 1050,
            .chan16_raw = 1060, .chan17_raw = 999, .chan18_raw = 999, .rssi = rssi};
}

// Only remrssi and noise enter the rows' arithmetic; the local rssi stays 0.
RadioStatus radio(uint8_t remrssi, uint8_t noise)
{
    return {.rssi = 0, .remrssi = remrssi, .noise = noise};
}

// Wraps the list as QList<int> so that it compares equal to the record's rcChannels property.
QVariant channels(std::initializer_list<int> values)
{
    return QVariant::fromValue(QList<int>(values));
}

Statustext statustext(const QByteArray &text, uint8_t severity = 6)
{
    Statustext message{.severity = severity};
    // Copies at most the 50 bytes the text field holds: longer input is cut, and shorter input
    // leaves the rest of the field as initialised, which the empty-text row relies on.
    std::copy_n(text.constData(), std::min<qsizetype>(text.size(), 50), message.text.begin());
    return message;
}

double degrees(double radians)
{
    // The record stores degrees; the expected values for ATTITUDE and wind direction are converted
    // here from the radians the messages use.
    return radians * 180 / std::numbers::pi;
}

} // namespace

class TestMavlinkAdapter : public QObject
{
    Q_OBJECT

private slots:
    // Before any autopilot has been heard, a fresh link targets system 1, component 1.
    void targetSystemIsOneAtStart()
    {
        AdapterRig rig;
        QCOMPARE(rig.link.aircraftSystem(), 1);
        QCOMPARE(rig.link.aircraftComponent(), 1);
    }

    // Message in, record fields out: every telemetry handler.
    void handlers_data()
    {
        // The whole byte stream is fed as one chunk, then the listed properties are compared after
        // the flush.
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<QVariantMap>("fields");
        // What a new record holds for these GPS fields; the row that sends GPS_RAW_INT without a
        // prior position expects exactly this.
        const QVariantMap initialGps{{"satelliteCount", 0}, {"gpsFixType", "NO_GPS"}, {"absoluteAltitude", 0.0}};

        // VFR_HUD comes first: yaw takes its heading of 123, not the ATTITUDE yaw of 2 rad, while
        // pitch and roll are converted from radians.
        QTest::newRow("ATTITUDE: pitch and roll in degrees, the heading as yaw")
            << mavlink(VfrHud{.heading = 123}) + mavlink(Attitude{.roll = -0.25f, .pitch = 0.5f, .yaw = 2.0f})
            << QVariantMap{{"pitch", degrees(0.5f)}, {"roll", degrees(-0.25f)}, {"yaw", 123.0}};
        QTest::newRow("GLOBAL_POSITION_INT: position and relative altitude")
            << mavlink(position(473977418, 85455939, 500000, 120500))
            << QVariantMap{{"position", QVariant::fromValue(QGeoCoordinate(47.3977418, 8.5455939))},
                           {"relativeAltitude", 120.5}, {"absoluteAltitude", 0.0}};
        // A latitude of exactly 0 drops the position and the relative altitude, yet the altitude
        // is still held: the GPS_RAW_INT after it publishes 432 m as absoluteAltitude.
        QTest::newRow("GLOBAL_POSITION_INT at latitude 0: only the altitude is kept")
            << mavlink(position(0, 85455939, 432000, 120500)) + mavlink(gps(3, 9, 100, 100, 0))
            << QVariantMap{{"position", QVariant::fromValue(QGeoCoordinate(0, 0))}, {"relativeAltitude", 0.0},
                           {"absoluteAltitude", 432.0}, {"satelliteCount", 9}};
        // Latitude 95° and longitude -185° lie outside their ranges, so neither frame sets a
        // position or a relative altitude.
        QTest::newRow("GLOBAL_POSITION_INT off the globe is no position")
            << mavlink(position(950000000, 85455939, 432000, 120500)) + mavlink(position(473977418, -1850000000, 0, 0))
            << QVariantMap{{"position", QVariant::fromValue(QGeoCoordinate(0, 0))}, {"relativeAltitude", 0.0}};
        // 12.6 V over four cells gives 3.15 V. 0x25 sets bits 0, 2 and 5, which the expected map
        // reads as gyro, magnetometer and GPS healthy, with bits 1 and 3 clear for the
        // accelerometer and pressure.
        QTest::newRow("SYS_STATUS: battery, load rounded half away, sensor health")
            << mavlink(sysStatus(12600, 1550, 76, 445, 0x25))
            << QVariantMap{{"batteryVoltage", 12.6}, {"cellVoltage", 3.15}, {"current", 15.5},
                           {"batteryLevel", 76}, {"cpuLoad", 45}, {"systemVoltage", 12.6},
                           {"sensorHealth", QVariantMap{{"3D_GYRO", true}, {"3D_ACCEL", false}, {"3D_MAG", true},
                                                        {"ABSOLUTE_PRESSURE", false}, {"GPS", true}}}};
        // Custom mode 10 maps to "Auto"; without EXTENDED_SYS_STATE the landed state stays
        // UNKNOWN.
        QTest::newRow("HEARTBEAT: mode, armed flag, landed state not yet known")
            << mavlink(heartbeat(10, true))
            << QVariantMap{{"flightMode", "Auto"}, {"armed", true}, {"landedState", "UNKNOWN"}};
        // A system_status of 0 leaves the mode and the armed flag at their initial values.
        QTest::newRow("HEARTBEAT of an uninitialised system is ignored")
            << mavlink(heartbeat(10, true, 0)) << QVariantMap{{"flightMode", "UNKNOWN"}, {"armed", false}};
        // Mode 5 sets FBWA and armed. Mode 9 has no name, so the whole second heartbeat is
        // dropped, its armed flag included.
        QTest::newRow("HEARTBEAT of a mode without a name changes nothing")
            << mavlink(heartbeat(5, true)) + mavlink(heartbeat(9, false))
            << QVariantMap{{"flightMode", "FBWA"}, {"armed", true}};
        // The landed state from EXTENDED_SYS_STATE (2, IN_AIR) outlives the next heartbeat, whose
        // mode 11 is RTL.
        QTest::newRow("HEARTBEAT carries the landed state")
            << mavlink(ExtendedSysState{.landed_state = 2}) + mavlink(heartbeat(11, false))
            << QVariantMap{{"flightMode", "RTL"}, {"armed", false}, {"landedState", "IN_AIR"}};
        // GPS_RAW_INT is applied only once a position has been received.
        QTest::newRow("GPS_RAW_INT before any position changes nothing")
            << mavlink(gps(3, 12, 120, 250, 9000)) << initialGps;
        // hdop 1.2 and vdop 2.5 from hundredths, course 90° from 9000 centidegrees, and
        // absoluteAltitude 500 m from the position's 500000 mm.
        QTest::newRow("GPS_RAW_INT: satellites, fix, dilution, course, altitude")
            << mavlink(position(1, 1, 500000, 0)) + mavlink(gps(3, 12, 120, 250, 9000))
            << QVariantMap{{"satelliteCount", 12}, {"gpsFixType", "3D_FIX"}, {"hdop", 1.2}, {"vdop", 2.5},
                           {"courseOverGround", 90.0}, {"absoluteAltitude", 500.0}};
        // A cog of 0 counts as no course, so the 90° of the frame before stays; fix type 6 maps to
        // RTK_FIXED.
        QTest::newRow("GPS_RAW_INT with course 0 keeps the last course")
            << mavlink(position(1, 1, 0, 0)) + mavlink(gps(6, 20, 80, 90, 9000)) + mavlink(gps(6, 20, 80, 90, 0))
            << QVariantMap{{"courseOverGround", 90.0}, {"gpsFixType", "RTK_FIXED"}};
        // Fix type 9 has no name in the adapter's table.
        QTest::newRow("GPS_RAW_INT with an unknown fix type")
            << mavlink(position(1, 1, 0, 0)) + mavlink(gps(9, 0, 0, 0, 0)) << QVariantMap{{"gpsFixType", "UNKNOWN"}};
        // 254 is full scale: rssi and rcSignal are value × 100 / 254.
        QTest::newRow("RC_CHANNELS: 16 channels as received, rssi 254 is 100 %")
            << mavlink(rcChannels(254))
            << QVariantMap{{"rcChannels", channels({1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000, 1010,
                                                     1020, 1030, 1040, 1050, 1060})},
                           {"rssi", 100}, {"rcSignal", 100}};
        // 127 × 100 / 254 = 50.
        QTest::newRow("RC_CHANNELS rssi 127 is 50 %") << mavlink(rcChannels(127)) << QVariantMap{{"rssi", 50}};
        // 1 × 100 / 254 = 0.39, stored as 0, which replaces the 50 of the frame before.
        QTest::newRow("RC_CHANNELS rssi 1 is 0 %") << mavlink(rcChannels(127)) + mavlink(rcChannels(1))
                                                    << QVariantMap{{"rssi", 0}};
        // 0 and 255 both leave the earlier 50 in place.
        QTest::newRow("RC_CHANNELS rssi 0 and 255 are no reading")
            << mavlink(rcChannels(127)) + mavlink(rcChannels(0)) + mavlink(rcChannels(255))
            << QVariantMap{{"rssi", 50}};
        // Channels outside 800..2100 become 0, so 799, 2101 and 65535 are dropped while both
        // bounds are kept; slots 9 to 16 are filled with 0.
        QTest::newRow("RC_CHANNELS_RAW: 8 channels in range, padded to 16")
            << mavlink(RcChannelsRaw{.chan1_raw = 799, .chan2_raw = 800, .chan3_raw = 2100, .chan4_raw = 2101,
                                     .chan5_raw = 1500, .chan6_raw = 0, .chan7_raw = 65535, .chan8_raw = 1234,
                                     .rssi = 254})
            << QVariantMap{{"rcChannels", channels({0, 800, 2100, 0, 1500, 0, 0, 1234, 0, 0, 0, 0, 0, 0, 0, 0})},
                           {"rssi", 100}};
        // (200 − 50) × 100 / 255 = 58.8, truncated to 58; the same value goes to rssi, linkQuality
        // and signalStrength.
        QTest::newRow("RADIO_STATUS: (remrssi - noise) x 100 / 255, truncated")
            << mavlink(radio(200, 50)) << QVariantMap{{"rssi", 58}, {"linkQuality", 58}, {"signalStrength", 58}};
        // remrssi below the noise clamps link quality to 0. rssi keeps the RC value because
        // RC_CHANNELS claimed that source first.
        QTest::newRow("RADIO_STATUS below the noise is 0")
            << mavlink(rcChannels(127)) + mavlink(radio(10, 50)) << QVariantMap{{"rssi", 50}, {"linkQuality", 0}};
        // RADIO_STATUS claims the rssi source first, so the later RC frames at 254 and 127 leave
        // its 58.
        QTest::newRow("the first RSSI source keeps rssi; RADIO_STATUS still sets the link quality")
            << mavlink(radio(200, 50)) + mavlink(rcChannels(254)) + mavlink(RcChannelsRaw{.rssi = 127})
            << QVariantMap{{"rssi", 58}, {"linkQuality", 58}};
        // With remrssi 0 the first RADIO_STATUS claims nothing, so RC_CHANNELS takes rssi. The
        // later 255 frame still sets linkQuality to 255 × 100 / 255 = 100, but not rssi.
        QTest::newRow("RADIO_STATUS without remote rssi claims nothing")
            << mavlink(radio(0, 0)) + mavlink(rcChannels(127)) + mavlink(radio(255, 0))
            << QVariantMap{{"rssi", 50}, {"linkQuality", 100}};
        // Without a SYS_STATUS current no estimate can be made, so it stays NaN.
        QTest::newRow("BATTERY_STATUS before SYS_STATUS: no flight time")
            << mavlink(battery(1000, 50, 2512))
            << QVariantMap{{"usedMah", 1000}, {"batteryCapacity", 1000}, {"batteryTemperature", 25.12},
                           {"remainingFlightTime", std::nan("")}, {"batteryCycles", 0}};
        // The 50 % held from SYS_STATUS is used, not the frame's 40. 1000 mAh used is half the
        // pack, so 1000 mAh are left; at 10 A (1000 cA) that is 0.1 h, or 360 s.
        QTest::newRow("BATTERY_STATUS: 1000 mAh used, half left, 10 A: 6 minutes")
            << mavlink(sysStatus(12000, 1000, 50)) + mavlink(battery(1000, 40))
            << QVariantMap{{"remainingFlightTime", 360}};
        // 75 % left after 1000 mAh means a 4000 mAh pack with 3000 mAh left: 0.3 h at 10 A, 1080
        // s.
        QTest::newRow("BATTERY_STATUS estimates from the percentage held before it")
            << mavlink(sysStatus(12000, 1000, 75)) + mavlink(battery(1000, 20))
            << QVariantMap{{"remainingFlightTime", 1080}};
        // The second frame uses its own 20 %: 1000 mAh is 80 %, so 250 mAh remain, 0.025 h at 10
        // A, 90 s.
        QTest::newRow("BATTERY_STATUS then uses its own percentage")
            << mavlink(sysStatus(12000, 1000, 75)) + mavlink(battery(1000, 20)) + mavlink(battery(1000, 20))
            << QVariantMap{{"remainingFlightTime", 90}};
        // -1 is an unknown percentage: the 360 s of the first estimate stays while usedMah follows
        // the frames to 2000.
        QTest::newRow("BATTERY_STATUS without a known percentage keeps the estimate")
            << mavlink(sysStatus(12000, 1000, 50)) + mavlink(battery(1000, -1)) + mavlink(sysStatus(12000, 1000, -1))
                   + mavlink(battery(2000, -1))
            << QVariantMap{{"remainingFlightTime", 360}, {"usedMah", 2000}};
        // At 0 A no time can be derived, so the NaN stays.
        QTest::newRow("BATTERY_STATUS while no current flows keeps the estimate")
            << mavlink(sysStatus(12000, 0, 50)) + mavlink(battery(1000, 50))
            << QVariantMap{{"remainingFlightTime", std::nan("")}};
        // Speeds in m/s are multiplied by 3.6, so 20 gives 72 km/h and 25 gives 90. speed copies
        // the ground speed, and the frame's alt of 99 is not taken as altitude.
        QTest::newRow("VFR_HUD: heading, speeds in km/h, climb, throttle")
            << mavlink(VfrHud{.airspeed = 20, .groundspeed = 25, .heading = 270, .throttle = 55, .alt = 99, .climb = 1.5f})
            << QVariantMap{{"heading", 270.0}, {"airSpeed", 72.0}, {"groundSpeed", 90.0}, {"speed", 90.0},
                           {"verticalSpeed", 1.5}, {"throttle", 55}, {"altitude", 0.0}};
        // Landed state 1 maps to ON_GROUND.
        QTest::newRow("EXTENDED_SYS_STATE: landed state") << mavlink(ExtendedSysState{.landed_state = 1})
                                                         << QVariantMap{{"landedState", "ON_GROUND"}};
        // 7 has no name in the adapter's table.
        QTest::newRow("EXTENDED_SYS_STATE: an unknown landed state") << mavlink(ExtendedSysState{.landed_state = 7})
                                                                    << QVariantMap{{"landedState", "UNKNOWN"}};
        // The speed is the length of (3, 4), which is 5; the direction is atan2(y, x) in degrees.
        QTest::newRow("WIND_COV: speed and direction") << mavlink(WindCov{.wind_x = 3, .wind_y = 4})
                                                      << QVariantMap{{"windSpeed", 5.0},
                                                                     {"windDirection", degrees(std::atan2(4.0, 3.0))}};
        // atan2(0, -2) is π, so the direction is 180°.
        QTest::newRow("WIND_COV towards the south") << mavlink(WindCov{.wind_x = -2, .wind_y = 0})
                                                    << QVariantMap{{"windSpeed", 2.0}, {"windDirection", 180.0}};
        QTest::newRow("VIBRATION") << mavlink(Vibration{.vibration_x = 1.5f, .vibration_y = 2.5f, .vibration_z = 30})
                                   << QVariantMap{{"vibrationX", 1.5}, {"vibrationY", 2.5}, {"vibrationZ", 30.0}};
        // The progress fields are copied into one nested map under magCalProgress.
        QTest::newRow("MAG_CAL_PROGRESS")
            << mavlink(MagCalProgress{.compass_id = 1, .cal_status = 2, .attempt = 3, .completion_pct = 45})
            << QVariantMap{{"magCalProgress", QVariantMap{{"compassId", 1}, {"calStatus", 2}, {"attempt", 3},
                                                           {"completionPct", 45}}}};
        // Floats become doubles and integers stay integers inside the nested magCalReport map.
        QTest::newRow("MAG_CAL_REPORT")
            << mavlink(MagCalReport{.compass_id = 0, .cal_status = 4, .autosaved = 1, .fitness = 12.5f, .ofs_x = -10,
                                    .ofs_y = 20.5f, .ofs_z = 30, .orientation_confidence = 0.75f,
                                    .new_orientation = 2})
            << QVariantMap{{"magCalReport", QVariantMap{{"fitness", 12.5}, {"ofsX", -10.0}, {"ofsY", 20.5},
                                                         {"ofsZ", 30.0}, {"compassId", 0}, {"calStatus", 4},
                                                         {"autosaved", 1}, {"orientationConfidence", 0.75},
                                                         {"newOrientation", 2}}}};
        // param1 3.9 is truncated, not rounded, to 3.
        QTest::newRow("COMMAND_LONG 42429: the calibration position, truncated")
            << mavlink(CommandLong{.command = 42429, .param1 = 3.9f}) << QVariantMap{{"accelCalPosition", 3}};
        QTest::newRow("COMMAND_LONG of another command is ignored")
            << mavlink(CommandLong{.command = 400, .param1 = 3}) << QVariantMap{{"accelCalPosition", 0}};
        // 16777216 is exact as a float and fits an int, so it is stored unchanged.
        QTest::newRow("COMMAND_LONG 42429: the result marker of a failed run")
            << mavlink(CommandLong{.command = 42429, .param1 = 16777216.0f}) << QVariantMap{{"accelCalPosition", 16777216}};
        // 3e9 exceeds the int range, so accelCalPosition keeps its initial 0.
        QTest::newRow("COMMAND_LONG 42429 beyond an int is ignored")
            << mavlink(CommandLong{.command = 42429, .param1 = 3e9f}) << QVariantMap{{"accelCalPosition", 0}};
        QTest::newRow("COMMAND_LONG 42429 with no number is ignored")
            << mavlink(CommandLong{.command = 42429, .param1 = std::numeric_limits<float>::quiet_NaN()})
            << QVariantMap{{"accelCalPosition", 0}};
        // These four messages are accepted but leave the listed fields at their initial values.
        QTest::newRow("messages taken and ignored")
            << mavlink(GpsStatus{}) + mavlink(ScaledPressure{.press_abs = 1013}) + mavlink(HighresImu{.xacc = 9})
                   + mavlink(DeviceOpRead{.request_id = 5})
            << QVariantMap{{"pitch", 0.0}, {"absoluteAltitude", 0.0}, {"vibrationX", 0.0}};
    }

    // Shared runner: one rig per row, the whole stream fed in one chunk, and a failure message
    // that lists every mismatching field.
    void handlers()
    {
        QFETCH(QByteArray, frames);
        QFETCH(QVariantMap, fields);
        AdapterRig rig;
        rig.feed(frames);
        const QString differences = fixtures::mismatches(&rig.record, fields);
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }

    // A value outside what its field can physically be is no reading where it enters the
    // record: the unknown markers of MAVLink's integers, scaled, and broken senders' figures.
    void impossibleValuesAreNoReading_data()
    {
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<QVariantMap>("fields");
        // The expected value for a field that holds no reading.
        const double none = std::nan("");
        constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();
        // An INT16_MIN heading is no heading, and yaw, which follows the heading, stays at 0
        // instead of becoming NaN.
        QTest::newRow("heading INT16_MIN") << mavlink(VfrHud{.heading = std::numeric_limits<int16_t>::min()})
                                           << QVariantMap{{"heading", none}, {"yaw", 0.0}};
        QTest::newRow("heading above 360") << mavlink(VfrHud{.heading = 361}) << QVariantMap{{"heading", none}};
        QTest::newRow("heading negative") << mavlink(VfrHud{.heading = -1}) << QVariantMap{{"heading", none}};
        // The accepted range is 0 to 360 inclusive.
        QTest::newRow("heading 360 is a heading") << mavlink(VfrHud{.heading = 360})
                                                  << QVariantMap{{"heading", 360.0}};
        // 2000 m/s exceeds 1 km/s, -2.8e6 is negative and a climb of -5000 m/s is out of range, so
        // each becomes NaN; speed follows the ground speed.
        QTest::newRow("speeds negative and beyond 1 km/s")
            << mavlink(VfrHud{.airspeed = 2000, .groundspeed = -2.8e6f, .climb = -5000})
            << QVariantMap{{"groundSpeed", none}, {"airSpeed", none}, {"speed", none}, {"verticalSpeed", none}};
        // INT16_MIN centiamps is -327.68 A, read as unknown, while the voltage from the same frame
        // is kept.
        QTest::newRow("current INT16_MIN (-327.68 A)") << mavlink(sysStatus(12000, std::numeric_limits<int16_t>::min(), 50))
                                                       << QVariantMap{{"current", none}, {"batteryVoltage", 12.0}};
        // -10000 cA is -100 A and is a valid reading.
        QTest::newRow("current -100 A is a reading") << mavlink(sysStatus(12000, -10000, 50))
                                                     << QVariantMap{{"current", -100.0}};
        // -1 cA is read as unknown, not as -0.01 A.
        QTest::newRow("current -1 (not known)") << mavlink(sysStatus(12000, -1, 50))
                                                << QVariantMap{{"current", none}};
        QTest::newRow("voltage UINT16_MAX, remaining -1")
            << mavlink(sysStatus(std::numeric_limits<uint16_t>::max(), 100, -1))
            << QVariantMap{{"batteryVoltage", none}, {"batteryLevel", none}};
        QTest::newRow("remaining above 100") << mavlink(sysStatus(12000, 100, 120))
                                             << QVariantMap{{"batteryLevel", none}};
        // INT32_MAX mm is 2147483.6 m, beyond 100 km; the GPS frame that follows still sets the
        // satellite count.
        QTest::newRow("altitudes INT32_MAX (2147483.6 m)")
            << mavlink(position(473977418, 85455939, int32Max, int32Max)) + mavlink(gps(3, 9, 100, 100, 0))
            << QVariantMap{{"absoluteAltitude", none}, {"relativeAltitude", none}, {"satelliteCount", 9}};
        // -100001000 mm lies 1 m beyond -100 km.
        QTest::newRow("altitudes beyond -100 km")
            << mavlink(position(473977418, 85455939, -100001000, -100001000)) + mavlink(gps(3, 9, 100, 100, 0))
            << QVariantMap{{"absoluteAltitude", none}, {"relativeAltitude", none}};
        // Exactly 100 km in either direction is still inside the range.
        QTest::newRow("altitudes at 100 km are readings")
            << mavlink(position(473977418, 85455939, 100000000, -100000000)) + mavlink(gps(3, 9, 100, 100, 0))
            << QVariantMap{{"absoluteAltitude", 100000.0}, {"relativeAltitude", -100000.0}};
    }
    void impossibleValuesAreNoReading()
    {
        QFETCH(QByteArray, frames);
        QFETCH(QVariantMap, fields);
        AdapterRig rig;
        rig.feed(frames);
        const QString differences = fixtures::mismatches(&rig.record, fields);
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }

    // The autopilot's COMMAND_ACK ends the command it answers, with the warning just
    // before it as the reason; every STATUSTEXT is handed on, a repeated one too.
    void commandAckEndsTheCommand()
    {
        AdapterRig rig;
        StillTransport transport;
        // Without a transport the exchange has nowhere to write its COMMAND_LONG; the transport
        // keeps each written frame for the check below.
        rig.link.setTransport(&transport);
        QSignalSpy texts(&rig.adapter, &MavlinkAdapter::statusText);
        std::optional<CommandResult> result;
        // The callback stores the result once the exchange ends the command.
        rig.adapter.commandExchange().send(MAV_CMD_COMPONENT_ARM_DISARM, {1, 0, 0, 0, 0, 0, 0},
                                           [&result](const CommandResult &end) { result = end; });
        QCOMPARE(transport.written.size(), 1);
        rig.feed(mavlink(statustext("PreArm: Compass not calibrated", 2)));
        // A repeated text is emitted again rather than dropped.
        rig.feed(mavlink(statustext("PreArm: Compass not calibrated", 2)));
        QCOMPARE(texts.size(), 2);
        // Status texts alone do not end the command.
        QVERIFY(!result);
        // Result 4 for command 400, the one sent, addressed to system 255; the exchange is
        // expected to end with a failed outcome and the last warning as its reason.
        rig.feed(mavlink(CommandAck{.command = 400, .result = 4, .target_system = 255, .target_component = 0}));
        QVERIFY(result);
        QCOMPARE(result->command, uint16_t(400));
        QCOMPARE(result->outcome, CommandOutcome::failed);
        QCOMPARE(result->reason, QStringLiteral("PreArm: Compass not calibrated"));
    }

    void statusText_data()
    {
        QTest::addColumn<QByteArray>("text");
        // text is the field content before padding.
        QTest::addColumn<QString>("recorded"); // null: not recorded
        QTest::newRow("a plain text") << QByteArray("PreArm: Compass not calibrated") << "PreArm: Compass not calibrated";
        // The field is NUL-padded to 50 bytes, so the trailing spaces are not at the end when
        // trimming happens, and they survive once the padding is dropped.
        QTest::newRow("trimmed before the padding goes: trailing spaces stay")
            << QByteArray("  ab  ") << "ab  ";
        QTest::newRow("leading white space is trimmed") << QByteArray("\t EKF ok") << "EKF ok";
        QTest::newRow("a NUL inside is dropped") << QByteArray("ab\0cd", 5) << "abcd";
        // A full field has no terminator, and all 50 bytes are kept.
        QTest::newRow("fifty characters, no NUL") << QByteArray(50, 'x') << QString(50, 'x');
        // An empty text leaves the field all NUL.
        QTest::newRow("only NUL bytes") << QByteArray() << QString();
        QTest::newRow("only white space") << QByteArray("   ") << QString();
        // Bytes at or above 0x80 reject the whole text.
        QTest::newRow("a byte of 0x80 or above") << QByteArray("温度高") << QString();
    }

    void statusText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, recorded);
        AdapterRig rig;
        // ignoreMessage fails the test unless the line appears: rejected texts with content log an
        // error, recorded ones log an info line with severity 4, and empty or blank ones log
        // nothing.
        if (recorded.isNull() && !text.trimmed().isEmpty())
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Error handling status text: "));
        else if (!recorded.isNull())
            QTest::ignoreMessage(QtInfoMsg, qPrintable("StatusText: severity=4, text=" + recorded));
        rig.feed(mavlink(statustext(text, 4)));
        QCOMPARE(rig.record.statusText(), recorded.isNull() ? QString() : recorded);
        // A rejected text adds no entry to statusMessages either.
        QCOMPARE(rig.record.statusMessages().size(), recorded.isNull() ? 0 : 1);
        if (!recorded.isNull())
            QCOMPARE(rig.record.statusSeverity(), 4);
    }

    void onlyTheAutopilotIsHeard()
    {
        AdapterRig rig;
        // The two extra arguments set the sender; a heartbeat from component 1 of system 7 makes 7
        // the target.
        rig.feed(mavlink(heartbeat(10, true), 7, 1));
        QCOMPARE(rig.link.aircraftSystem(), 7);
        // A telemetry radio, a ground station and component 0 are not the aircraft.
        rig.feed(mavlink(radio(200, 50), 9, 68) + mavlink(heartbeat(5, false), 9, 190) + mavlink(heartbeat(5, false), 9, 0));
        // None of these senders changes the target or the record: the mode stays Auto from system
        // 7's heartbeat.
        QCOMPARE(rig.link.aircraftSystem(), 7);
        QCOMPARE(rig.link.aircraftComponent(), 1);
        QCOMPARE(rig.record.flightMode(), QStringLiteral("Auto"));
        QVERIFY(std::isnan(rig.record.linkQuality())); // no radio of the aircraft has spoken
        // Any message of the autopilot names the target, one without a handler too.
        rig.feed(mavlink(ParamRequestList{}, 3, 1));
        // ParamRequestList changes no record field, yet retargets the link to system 3.
        QCOMPARE(rig.link.aircraftSystem(), 3);
        // Each adapter learns into its own link only.
        AdapterRig other;
        other.feed(mavlink(VfrHud{}, 12, 1));
        // The second rig learns 12 into its own link while the first link stays at 3.
        QCOMPARE(other.link.aircraftSystem(), 12);
        QCOMPARE(rig.link.aircraftSystem(), 3);
    }

    void framesWaitForTheFlushAndKeepTheirOrder()
    {
        AdapterRig rig;
        QSignalSpy modes(&rig.record, &TelemetryData::flightModeChanged);
        const QByteArray chunk = mavlink(heartbeat(5, false)) + mavlink(heartbeat(10, true));
        // The split leaves a partial frame buffered across two calls, which handleRawData must
        // join.
        rig.adapter.handleRawData(chunk.first(20)); // the second frame starts in the next chunk
        rig.adapter.handleRawData(chunk.sliced(20));
        // Nothing is applied before the flush, so neither the mode nor the SYS_STATUS mark has
        // moved.
        QCOMPARE(rig.record.flightMode(), QStringLiteral("UNKNOWN"));
        QVERIFY(!rig.adapter.hasSysStatus());
        QTest::ignoreMessage(QtInfoMsg, "Flight mode changed from none to FBWA (customMode: 5)");
        QTest::ignoreMessage(QtInfoMsg, "Flight mode changed from FBWA to Auto (customMode: 10)");
        // One flush applies both frames in arrival order: two mode signals, ending on Auto and
        // armed.
        rig.adapter.flush();
        QCOMPARE(modes.count(), 2);
        QCOMPARE(rig.record.flightMode(), QStringLiteral("Auto"));
        QVERIFY(rig.record.armed());
        // A second flush with an empty buffer emits nothing.
        rig.adapter.flush(); // nothing left
        QCOMPARE(modes.count(), 2);
    }

    // Readers that follow the position (the flight recorder) see the same message's height.
    void aPositionArrivesWithItsHeight()
    {
        AdapterRig rig;
        double heightSeen = -1;
        // The handler runs on positionChanged and sees 120.5 only if the adapter stores the height
        // before it sets the position.
        connect(&rig.record, &TelemetryData::positionChanged, this,
                [&] { heightSeen = rig.record.relativeAltitude(); });
        rig.adapter.handleRawData(mavlink(position(473977418, 85455939, 500000, 120500)));
        rig.adapter.flush();
        QCOMPARE(heightSeen, 120.5);
    }

    void sysStatusMarksTheAdapter()
    {
        AdapterRig rig;
        rig.adapter.handleRawData(mavlink(sysStatus(12000, 100, 90)));
        // The mark follows handled frames, not received bytes.
        QVERIFY(!rig.adapter.hasSysStatus()); // not before its frames are handled
        rig.adapter.flush();
        QVERIFY(rig.adapter.hasSysStatus());
    }

    void steadySensorHealthDoesNotNotify()
    {
        AdapterRig rig;
        // The spies count notifications, not frames.
        QSignalSpy health(&rig.record, &TelemetryData::sensorHealthChanged);
        QSignalSpy channelsChanged(&rig.record, &TelemetryData::rcChannelsChanged);
        for (int i = 0; i < 3; ++i)
            rig.feed(mavlink(sysStatus(12000, 100, 90, 0, 0x0F)) + mavlink(rcChannels(100)));
        QCOMPARE(health.count(), 1);
        QCOMPARE(channelsChanged.count(), 1);
        // 0x2F adds bit 5, GPS, so health changes once more.
        rig.feed(mavlink(sysStatus(12000, 100, 90, 0, 0x2F)));
        QCOMPARE(health.count(), 2);
        QCOMPARE(rig.record.sensorHealth().value("GPS").toBool(), true);
        rig.record.clear();
        // After clear the same bitmask refills all five keys rather than being skipped as
        // unchanged.
        rig.feed(mavlink(sysStatus(12000, 100, 90, 0, 0x2F)));
        QCOMPARE(rig.record.sensorHealth().size(), 5);
    }

    void disposeReleasesTheRssiSource()
    {
        AdapterRig rig;
        // RADIO_STATUS claims the rssi source with 58.
        rig.feed(mavlink(radio(200, 50)));
        // dispose releases that claim, so the RC frame at 254 then sets rssi to 100.
        rig.adapter.dispose();
        rig.feed(mavlink(rcChannels(254)));
        QCOMPARE(rig.record.rssi(), 100.0);
    }

    void nothingIsDecodedBeforeInit()
    {
        TelemetryData record;
        VehicleLink link;
        MavlinkAdapter adapter(&record, link);
        // Bytes given before init are discarded, so this Auto heartbeat never reaches the record.
        adapter.handleRawData(mavlink(heartbeat(10, true)));
        QVERIFY(adapter.init());
        adapter.handleRawData(mavlink(heartbeat(5, true)));
        adapter.flush();
        // FBWA comes from the second heartbeat only.
        QCOMPARE(record.flightMode(), QStringLiteral("FBWA"));
        // init succeeds once; a second call returns false.
        QVERIFY(!adapter.init()); // once only
    }

    void mavlinkOneFramesAreDecoded()
    {
        AdapterRig rig;
        // buildFrame encodes the frame as protocol version 1, which the adapter must decode like
        // the MAVLink 2 frames of the other tests.
        const auto bytes = test::buildFrame(VfrHud{.heading = 42}, {0, 1, 1}, {.version = 1});
        rig.feed(QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
        QCOMPARE(rig.record.heading(), 42.0);
    }
};

NIMBREL_TEST_CLASS(TestMavlinkAdapter)
#include "tst_mavlink_adapter.moc"
