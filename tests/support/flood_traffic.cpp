/*
 * Builds the phases a FloodPeer sends in the flood tests. Each phase pairs a function from a
 * running message index to a chunk of bytes with a rate and a duration, so the same index always
 * gives the same chunk. Hostile telemetry cycles through eight records filled with extreme or
 * non-finite values, status texts cycle through the severities, the marker pairs a SYS_STATUS with
 * a given STATUSTEXT, and random bytes are seeded from the index.
 */
#include "flood_traffic.h"

#include "mavlink_messages.h"

#include <QRandomGenerator>
#include <array>
#include <limits>

using namespace nimbrel::mavlink;

namespace flood {

namespace {

// index % 8 picks the record, so consecutive indices walk the eight kinds in turn and index 8
// repeats index 0; e.g. index 11 gives case 3, an Attitude with NaN roll and infinite pitch and
// yaw.
QByteArray hostileFrame(qint64 index)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();
    constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();
    constexpr int16_t int16Min = std::numeric_limits<int16_t>::min();
    switch (index % 8) {
    case 0:
        return frameOf(
            SysStatus{.load = 65535, .voltage_battery = 65535, .current_battery = -1, .battery_remaining = -1}, index);
    case 1:
        return frameOf(SysStatus{.voltage_battery = 0, .current_battery = int16Min, .battery_remaining = 127}, index);
    case 2:
        return frameOf(BatteryStatus{.temperature = int16Min, .current_battery = int16Min, .current_consumed = int32Min,
                                   .energy_consumed = int32Max, .battery_remaining = -100},
                     index);
    case 3: return frameOf(Attitude{.roll = nan, .pitch = inf, .yaw = -inf}, index);
    case 4:
        return frameOf(VfrHud{.airspeed = nan, .groundspeed = inf, .heading = int16Min, .throttle = 65535, .alt = -inf,
                            .climb = nan},
                     index);
    case 5:
        return frameOf(GlobalPositionInt{.lat = int32Max, .lon = int32Min, .alt = int32Min, .relative_alt = int32Max},
                     index);
    case 6:
        return frameOf(GpsRawInt{.fix_type = 255, .lat = int32Min, .lon = int32Max, .eph = 65535, .epv = 65535,
                               .cog = 65535, .satellites_visible = 255},
                     index);
    default:
        return frameOf(Vibration{.vibration_x = inf, .vibration_y = nan, .vibration_z = -inf}, index);
    }
}

// Copies at most the record's fixed text capacity from `words`, so a longer text is cut off at
// that size, while a shorter one leaves the rest of the array as the brace initialisation left it.
QByteArray textFrame(uint8_t severity, const QByteArray &words, qint64 index)
{
    Statustext text{.severity = severity};
    std::copy_n(words.constData(), std::min<qsizetype>(words.size(), qsizetype(text.text.size())), text.text.begin());
    return frameOf(text, index);
}

} // namespace

// Severity is index % 8, so each run of eight texts covers severities 0 to 7; e.g. index 10 gives
// severity 2 and "Flood text 10".
FloodPeer::Phase statusTexts(int perSecond, int durationMs)
{
    return {.message =
                [](qint64 index) {
                    return textFrame(uint8_t(index % 8), QByteArrayLiteral("Flood text ") + QByteArray::number(index),
                                     index);
                },
            .perSecond = perSecond,
            .durationMs = durationMs};
}

FloodPeer::Phase marker(const QByteArray &text)
{
    // The SYS_STATUS ends the station's protocol detection at once: until then what
    // arrives feeds records of its own, not the one the station shows.
    return {.message =
                [text](qint64 index) {
                    // Each message is one chunk: the SYS_STATUS frame directly followed by a
                    // severity-6 STATUSTEXT carrying `text`, both built from the same index.
                    return frameOf(SysStatus{.voltage_battery = 12600, .current_battery = 500, .battery_remaining = 80},
                                   index)
                           + textFrame(6, text, index);
                },
            .perSecond = 50,
            .durationMs = 400};
}

// Passes hostileFrame itself as the message function; a perSecond of 0 is the full speed the
// header describes.
FloodPeer::Phase hostileTelemetry(int durationMs, int perSecond)
{
    return {.message = hostileFrame, .perSecond = perSecond, .durationMs = durationMs};
}

FloodPeer::Phase randomBytes(int durationMs)
{
    return {.message =
                [](qint64 index) {
                    // Seeding from the index alone makes each chunk repeat exactly from run to
                    // run; the chunk is 64 words, 64 × 4 = 256 bytes.
                    QRandomGenerator random(quint32(index) + 1);
                    std::array<quint32, 64> words{};
                    random.fillRange(words.data(), qsizetype(words.size()));
                    return QByteArray(reinterpret_cast<const char *>(words.data()), qsizetype(sizeof words));
                },
            .perSecond = 0,
            .durationMs = durationMs};
}

} // namespace flood
