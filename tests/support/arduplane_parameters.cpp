/*
 * Builds the fixed parameter list that a fake fixed-wing vehicle serves in tests. The list starts
 * with a table of single named parameters. It continues with indexed families made in loops:
 * mode-switch slots, serial ports, per-channel stream rates, RC inputs and servo outputs. Every
 * entry is a name, a float value and a MAV_PARAM_TYPE code, appended in one fixed order. A
 * parameter's list position is therefore the same on every call, and FakeVehicle sends that
 * position as the parameter's index.
 */
#include "arduplane_parameters.h"

namespace {

// MAV_PARAM_TYPE
constexpr uint8_t kInt8 = 2;
constexpr uint8_t kInt16 = 4;
constexpr uint8_t kInt32 = 6;
// Only these four codes occur in the list. storedValue in fake_vehicle.cpp keeps a written kReal32
// value as it is, but rounds and clamps a value written to any of the three integer codes.
constexpr uint8_t kReal32 = 9;

// One row of the single-parameter table. `name` points at a string literal so the whole table can
// stay constexpr; the QString is made only when the list is assembled.
struct Entry
{
    const char *name;
    // Held as float even for the integer types. Every integer in the tables fits a float exactly:
    // the largest, 412903, is far below 2^24.
    float value;
    // One of the k* MAV_PARAM_TYPE codes above.
    uint8_t type;
};

// The single parameters, group by group.
constexpr Entry kSingles[] = {
    {"FORMAT_VERSION", 13, kInt16},     {"MAV_SYSID", 1, kInt16},          {"MAV_GCS_SYSID", 255, kInt16},
    {"MAV_OPTIONS", 0, kInt16},         {"INITIAL_MODE", 0, kInt8},        {"SCHED_LOOP_RATE", 50, kInt16},
    {"LOG_BITMASK", 65534, kInt32},     {"LOG_DISARMED", 0, kInt8},        {"LOG_BACKEND_TYPE", 1, kInt8},
    {"STAT_BOOTCNT", 42, kInt16},       {"STAT_FLTTIME", 31877, kInt32},   {"STAT_RUNTIME", 412903, kInt32},
    {"BRD_TYPE", 3, kInt8},             {"BRD_SAFETY_DEFLT", 0, kInt8},    {"BRD_SAFETYOPTION", 3, kInt16},
    {"ARMING_CHECK", 1, kInt32},        {"ARMING_REQUIRE", 1, kInt8},      {"ARMING_RUDDER", 1, kInt8},
    {"FLTMODE_CH", 8, kInt8},           {"ACRO_LOCKING", 0, kInt8},        {"ACRO_YAW_RATE", 0, kReal32},
    {"ROLL_LIMIT_DEG", 45, kReal32},    {"PTCH_LIM_MAX_DEG", 20, kReal32}, {"PTCH_LIM_MIN_DEG", -25, kReal32},
    {"LEVEL_ROLL_LIMIT", 5, kInt8},     {"STAB_PITCH_DOWN", 2, kReal32},   {"STALL_PREVENTION", 1, kInt8},
    {"AIRSPEED_CRUISE", 18, kReal32},   {"AIRSPEED_MIN", 12, kInt16},      {"AIRSPEED_MAX", 25, kInt16},
    {"AIRSPEED_STALL", 0, kReal32},     {"SCALING_SPEED", 15, kReal32},    {"MIN_GROUNDSPEED", 0, kInt32},
    {"ARSPD_TYPE", 1, kInt8},           {"ARSPD_USE", 1, kInt8},           {"ARSPD_OFFSET", 1.85f, kReal32},
    {"ARSPD_RATIO", 2.0f, kReal32},     {"ARSPD_AUTOCAL", 0, kInt8},       {"ARSPD_PIN", 65, kInt8},
    {"THR_MAX", 100, kInt8},            {"THR_MIN", 0, kInt8},             {"THR_SLEWRATE", 100, kInt8},
    {"TRIM_THROTTLE", 45, kInt8},       {"THR_PASS_STAB", 0, kInt8},       {"THROTTLE_NUDGE", 1, kInt8},
    {"THR_FAILSAFE", 1, kInt8},         {"THR_FS_VALUE", 950, kInt16},     {"USE_REV_THRUST", 2, kInt16},
    {"TKOFF_ALT", 50, kInt16},          {"TKOFF_DIST", 0, kInt16},         {"TKOFF_LVL_ALT", 10, kInt16},
    {"TKOFF_LVL_PITCH", 15, kInt8},     {"TKOFF_THR_MAX", 0, kInt8},       {"TKOFF_THR_MINACC", 0, kReal32},
    {"TKOFF_THR_MINSPD", 0, kReal32},   {"TKOFF_THR_DELAY", 2, kInt8},     {"TKOFF_THR_SLEW", 0, kInt8},
    {"TKOFF_THR_IDLE", 0, kReal32},     {"TKOFF_ACCEL_CNT", 1, kInt8},     {"TKOFF_TIMEOUT", 0, kInt8},
    {"TKOFF_ROTATE_SPD", 0, kReal32},   {"TKOFF_GND_PITCH", 0, kReal32},   {"TKOFF_PLIM_SEC", 2, kReal32},
    {"TKOFF_FLAP_PCNT", 0, kInt8},      {"TKOFF_OPTIONS", 0, kInt32},      {"LAND_FLARE_ALT", 3, kReal32},
    {"LAND_FLARE_SEC", 2, kReal32},     {"LAND_PITCH_DEG", 0, kReal32},    {"RTL_ALTITUDE", 100, kReal32},
    {"RTL_RADIUS", 0, kInt16},          {"RTL_AUTOLAND", 0, kInt8},        {"RTL_CLIMB_MIN", 0, kInt16},
    {"AUTOLAND_WP_ALT", 55, kReal32},   {"AUTOLAND_WP_DIST", 400, kReal32}, {"AUTOLAND_DIR_OFF", 3, kReal32},
    {"AUTOLAND_CLIMB", 0, kReal32},     {"AUTOLAND_OPTIONS", 0, kInt32},   {"WP_RADIUS", 90, kInt16},
    {"WP_MAX_RADIUS", 0, kInt16},       {"WP_LOITER_RAD", 60, kInt16},     {"ALT_OFFSET", 0, kInt16},
    {"CRUISE_ALT_FLOOR", 0, kInt16},    {"FBWB_CLIMB_RATE", 2, kInt8},     {"NAVL1_PERIOD", 17, kReal32},
    {"NAVL1_DAMPING", 0.75f, kReal32},  {"NAVL1_LIM_BANK", 0, kReal32},    {"TECS_CLMB_MAX", 5, kReal32},
    {"TECS_SINK_MIN", 2, kReal32},      {"TECS_SINK_MAX", 5, kReal32},     {"TECS_TIME_CONST", 5, kReal32},
    {"RLL_RATE_P", 0.08f, kReal32},     {"RLL_RATE_I", 0.15f, kReal32},    {"RLL_RATE_D", 0.004f, kReal32},
    {"PTCH_RATE_P", 0.09f, kReal32},    {"PTCH_RATE_I", 0.15f, kReal32},   {"PTCH_RATE_D", 0.004f, kReal32},
    {"KFF_RDDRMIX", 0.5f, kReal32},     {"MIXING_GAIN", 0.5f, kReal32},    {"RUDD_DT_GAIN", 10, kInt8},
    {"AUTOTUNE_LEVEL", 6, kInt8},       {"AUTOTUNE_AXES", 7, kInt32},      {"GUIDED_P", 0, kReal32},
    {"FS_SHORT_ACTN", 0, kInt8},        {"FS_SHORT_TIMEOUT", 1.5f, kReal32}, {"FS_LONG_ACTN", 0, kInt8},
    {"FS_LONG_TIMEOUT", 5, kReal32},    {"FS_GCS_ENABL", 0, kInt8},        {"FS_EKF_THRESH", 0.8f, kReal32},
    {"CRASH_DETECT", 0, kInt8},         {"FENCE_ENABLE", 0, kInt8},        {"FENCE_TYPE", 7, kInt8},
    {"FENCE_ACTION", 1, kInt8},         {"FENCE_ALT_MAX", 100, kReal32},   {"FENCE_RADIUS", 300, kReal32},
    {"BATT_MONITOR", 4, kInt8},         {"BATT_CAPACITY", 5000, kInt32},   {"BATT_ARM_VOLT", 0, kReal32},
    {"BATT_ARM_MAH", 0, kInt32},        {"BATT_LOW_VOLT", 14.0f, kReal32}, {"BATT_CRT_VOLT", 13.2f, kReal32},
    {"BATT_CRT_MAH", 0, kReal32},       {"BATT_FS_LOW_ACT", 1, kInt8},     {"BATT_FS_CRT_ACT", 0, kInt8},
    {"BATT_VOLT_PIN", 14, kInt8},       {"BATT_CURR_PIN", 15, kInt8},      {"BATT_VOLT_MULT", 10.1f, kReal32},
    {"BATT_AMP_PERVLT", 17, kReal32},   {"BATT_AMP_OFFSET", 0, kReal32},   {"GPS1_TYPE", 1, kInt8},
    {"GPS1_RATE_MS", 200, kInt16},      {"GPS1_GNSS_MODE", 0, kInt8},      {"GPS_AUTO_SWITCH", 1, kInt8},
    {"COMPASS_ENABLE", 1, kInt8},       {"COMPASS_USE", 1, kInt8},         {"COMPASS_AUTODEC", 1, kInt8},
    {"COMPASS_AUTO_ROT", 2, kInt8},     {"COMPASS_ORIENT", 0, kInt8},      {"COMPASS_EXTERNAL", 1, kInt8},
    {"COMPASS_OFS_X", 12, kReal32},     {"COMPASS_OFS_Y", -31, kReal32},   {"COMPASS_OFS_Z", 48, kReal32},
    {"AHRS_EKF_TYPE", 3, kInt8},        {"AHRS_ORIENTATION", 0, kInt8},    {"EK3_ENABLE", 1, kInt8},
    {"EK2_ENABLE", 0, kInt8},           {"EK3_SRC1_POSXY", 3, kInt8},      {"INS_GYRO_FILTER", 20, kInt16},
    {"INS_ACCEL_FILTER", 20, kInt16},   {"INS_ACCOFFS_X", 0.012f, kReal32}, {"INS_ACCOFFS_Y", -0.034f, kReal32},
    {"INS_ACCOFFS_Z", 0.091f, kReal32}, {"INS_ACCSCAL_X", 1.0f, kReal32},  {"INS_GYROFFS_X", 0.0011f, kReal32},
    {"BARO_PRIMARY", 0, kInt8},         {"BARO1_GND_PRESS", 101325, kReal32}, {"RSSI_TYPE", 3, kInt8},
    {"RSSI_CHANNEL", 0, kInt8},         {"RC_OPTIONS", 32, kInt32},        {"RCMAP_ROLL", 1, kInt8},
    {"RCMAP_PITCH", 2, kInt8},          {"RCMAP_THROTTLE", 3, kInt8},      {"RCMAP_YAW", 4, kInt8},
    {"SERVO_RATE", 50, kInt16},         {"SERVO_AUTO_TRIM", 0, kInt8},     {"FLAP_1_PERCNT", 0, kInt8},
    {"RNGFND1_TYPE", 0, kInt8},         {"CAM1_TYPE", 0, kInt8},           {"MNT1_TYPE", 0, kInt8},
    {"TERRAIN_ENABLE", 1, kInt8},       {"TERRAIN_FOLLOW", 0, kInt32},     {"TERRAIN_SPACING", 100, kInt16},
    {"Q_ENABLE", 0, kInt8},             {"SCR_ENABLE", 0, kInt8},          {"NTF_LED_BRIGHT", 3, kInt8},
};

// ArduPlane's flight modes on the six positions of the mode switch.
constexpr int kFlightModes[] = {10, 11, 12, 5, 0, 0}; // AUTO, RTL, LOITER, FBWA, MANUAL, MANUAL

// The serial ports: protocol (MAVLink2, GPS, none) and baud (in thousands).
constexpr std::pair<int, int> kSerialPorts[] = {{2, 115}, {2, 57}, {2, 57}, {5, 230}, {5, 230}, {-1, 57}, {-1, 57},
                                                {-1, 57}};

// The servo outputs of a conventional aircraft: ailerons, elevator, throttle, rudder.
constexpr int kServoFunctions[] = {4, 19, 70, 21};

} // namespace

// Each call builds a fresh list, so a test may change its copy freely without affecting the next
// call.
QList<FakeVehicle::Parameter> arduPlaneParameters()
{
    QList<FakeVehicle::Parameter> parameters;
    // `add` captures the list by reference and brace-initialises a FakeVehicle::Parameter as name,
    // value, type, so each family loop stays one call per parameter.
    const auto add = [&](const QString &name, float value, uint8_t type) { parameters.append({name, value, type}); };
    // The singles come first, in table order, ahead of every generated family.
    for (const Entry &entry : kSingles)
        add(QString::fromLatin1(entry.name), entry.value, entry.type);
    // FLTMODE1..FLTMODE6 are numbered from 1 in the name while kFlightModes is read from 0, so i =
    // 3 gives FLTMODE4 = 5. The bound 6 must match the table's six entries.
    for (int i = 0; i < 6; ++i)
        add(QStringLiteral("FLTMODE%1").arg(i + 1), float(kFlightModes[i]), kInt8);
    // Serial ports are numbered from 0, unlike the other families, and the bound 8 must match
    // kSerialPorts' eight pairs. Each port yields protocol, baud and options in that order: i = 3
    // gives SERIAL3_PROTOCOL 5, SERIAL3_BAUD 230, SERIAL3_OPTIONS 0.
    for (int i = 0; i < 8; ++i) {
        add(QStringLiteral("SERIAL%1_PROTOCOL").arg(i), float(kSerialPorts[i].first), kInt8);
        add(QStringLiteral("SERIAL%1_BAUD").arg(i), float(kSerialPorts[i].second), kInt32);
        add(QStringLiteral("SERIAL%1_OPTIONS").arg(i), 0, kInt16);
    }
    // Three channels times ten groups give thirty rates named like MAV2_EXTRA1. Channel 1 gets 4
    // and the others get 2. The group loop is inside the channel loop, so all ten MAV1 rates come
    // before any MAV2 rate.
    for (int i = 1; i <= 3; ++i)
        for (const char *group : {"RAW_SENS", "EXT_STAT", "RC_CHAN", "RAW_CTRL", "POSITION", "EXTRA1", "EXTRA2",
                                  "EXTRA3", "PARAMS", "ADSB"})
            add(QStringLiteral("MAV%1_%2").arg(i).arg(QLatin1String(group)), i == 1 ? 4 : 2, kInt16);
    // Sixteen RC inputs with six parameters each, all ranging from 1100 to 1900. Only channel 3,
    // the `throttle` flag, differs: its TRIM sits at its minimum of 1100 and its dead zone is 30,
    // where every other channel gets 1500 and 0.
    for (int i = 1; i <= 16; ++i) {
        const bool throttle = i == 3;
        add(QStringLiteral("RC%1_MIN").arg(i), 1100, kInt16);
        add(QStringLiteral("RC%1_TRIM").arg(i), throttle ? 1100 : 1500, kInt16);
        add(QStringLiteral("RC%1_MAX").arg(i), 1900, kInt16);
        add(QStringLiteral("RC%1_REVERSED").arg(i), 0, kInt8);
        add(QStringLiteral("RC%1_DZ").arg(i), throttle ? 30 : 0, kInt16);
        add(QStringLiteral("RC%1_OPTION").arg(i), 0, kInt16);
    }
    // Sixteen outputs with five parameters each. Output 3 is trimmed at 1100, like RC3. Only
    // outputs 1 to 4 take a function from kServoFunctions, read at i - 1, so SERVO2_FUNCTION is
    // 19. Outputs 5 to 16 get 0.
    for (int i = 1; i <= 16; ++i) {
        add(QStringLiteral("SERVO%1_MIN").arg(i), 1100, kInt16);
        add(QStringLiteral("SERVO%1_MAX").arg(i), 1900, kInt16);
        add(QStringLiteral("SERVO%1_TRIM").arg(i), i == 3 ? 1100 : 1500, kInt16);
        add(QStringLiteral("SERVO%1_REVERSED").arg(i), 0, kInt8);
        add(QStringLiteral("SERVO%1_FUNCTION").arg(i), i <= 4 ? float(kServoFunctions[i - 1]) : 0, kInt16);
    }
    // After the singles the list holds 6 + 24 + 30 + 96 + 80 = 236 generated entries.
    return parameters;
}
