/*
 * Turns CRSF bytes into record updates. handleRawData hands each chunk to the frame scanner, which
 * calls _processFrame synchronously for every frame whose CRC holds. _processFrame sends each of
 * the six known types, at its exact size only, to a handler that decodes big-endian fields at
 * offsets counted from the type byte. Across frames the adapter keeps only the GPS ground altitude
 * and the last battery voltage. requestParameter and goLocation send nothing and call their
 * callback before returning.
 */
#include "crsf_adapter.h"

#include "console.h"
#include "flight_mode.h"
#include "telemetry_data.h"
#include "telemetry_range.h"

#include <algorithm>
#include <array>

namespace {

// The frame types decoded.
enum FrameType : uint8_t {
    Gps = 0x02,
    Vario = 0x07,
    Battery = 0x08,
    LinkStatistics = 0x14,
    Attitude = 0x1E,
    FlightModeText = 0x21,
};

// Big-endian fields, at an offset from the type byte.
uint16_t unsigned16(std::span<const uint8_t> frame, std::size_t at)
{
    // Example: bytes 0x01 0x2C give 300.
    return uint16_t(frame[at] << 8 | frame[at + 1]);
}

int16_t signed16(std::span<const uint8_t> frame, std::size_t at)
{
    // The same bits read as two's complement: 0xFF 0x38 give -200.
    return int16_t(unsigned16(frame, at));
}

int32_t signed32(std::span<const uint8_t> frame, std::size_t at)
{
    // Two 16-bit halves, high half first, joined in uint32_t so the shift stays in unsigned
    // arithmetic before the cast to signed.
    return int32_t(uint32_t(unsigned16(frame, at)) << 16 | unsigned16(frame, at + 2));
}

} // namespace

CrsfAdapter::CrsfAdapter(TelemetryData *telemetryData, QObject *parent) : ProtocolAdapter(telemetryData, parent) {}

nimbrel::Result<void> CrsfAdapter::init()
{
    return nimbrel::success();
}

void CrsfAdapter::handleRawData(QByteArrayView chunk)
{
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t *>(chunk.data()), std::size_t(chunk.size()));
    // A frame split across chunks stays in the scanner until its last byte arrives, so one call
    // may decode no frame, one frame or several.
    m_scanner.feed(bytes, [this](std::span<const uint8_t> frame) { _processFrame(frame); });
}

void CrsfAdapter::_processFrame(std::span<const uint8_t> frame)
{
    // A known type at another size than its own is dropped like an unknown type.
    switch (frame[0]) {
    case Gps:
        // Sizes count the type byte: GPS is the type plus 15 payload bytes (latitude 4, longitude
        // 4, speed 2, heading 2, altitude 2, satellites 1).
        if (frame.size() == 16)
            _handleGps(frame);
        break;
    case Vario:
        if (frame.size() == 3)
            _handleVario(frame);
        break;
    case Battery:
        if (frame.size() == 9)
            _handleBattery(frame);
        break;
    case LinkStatistics:
        if (frame.size() == 11)
            _handleLinkStatistics(frame);
        break;
    case Attitude:
        if (frame.size() == 7)
            _handleAttitude(frame);
        break;
    case FlightModeText:
        // Mode text has no fixed size; four is the smallest frame the scanner passes, and
        // _handleFlightMode looks for the text's own terminator.
        if (frame.size() >= 4)
            _handleFlightMode(frame);
        break;
    default:
        break;
    }
}

void CrsfAdapter::_handleGps(std::span<const uint8_t> frame)
{
    // Degrees x 10^7: a raw 473977000 is 47.3977.
    const double latitude = signed32(frame, 1) / 1e7;
    const double longitude = signed32(frame, 5) / 1e7;
    if (latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180)
        return;
    const double groundSpeed = unsigned16(frame, 9) / 10.0; // km/h
    const double heading = unsigned16(frame, 11) / 100.0;
    // Stored with an offset of 1000: a raw 1150 gives 150 m.
    const double altitude = unsigned16(frame, 13) - 1000.0; // m above sea level
    const int satellites = frame[15];
    // A coordinate of exactly 0 on either axis counts as no fix; the range check above has already
    // dropped values off the globe.
    if (latitude == 0 || longitude == 0)
        return;

    // Set once per adapter: later frames never move the ground, however many satellites they
    // report.
    if (!m_groundAltitude && satellites > 3)
        m_groundAltitude = altitude;
    TelemetryData *record = telemetryData();
    // The track gate sees the satellite count of the previous GPS frame.
    record->updatePosition(QGeoCoordinate(latitude, longitude));
    // Until the ground is set the relative altitude is 0; after that, 180 m with a ground of 150 m
    // gives 30 m.
    record->updateAltitude(altitude, m_groundAltitude ? altitude - *m_groundAltitude : 0.0);
    // Only ground speed is carried here; the second figure is passed as 0.
    record->updateSpeed(groundSpeed, 0);
    record->updateHeading(TelemetryRange::checked(TelemetryRange::Field::heading, heading));
    record->updateSatelliteCount(satellites);
}

void CrsfAdapter::_handleVario(std::span<const uint8_t> frame)
{
    // Hundredths: a raw -250 gives -2.5.
    telemetryData()->updateVerticalSpeed(signed16(frame, 1) / 100.0);
}

void CrsfAdapter::_handleBattery(std::span<const uint8_t> frame)
{
    // Tenths for both voltage and current: a raw 168 gives 16.8.
    const double voltage = unsigned16(frame, 1) / 10.0;
    const double current = unsigned16(frame, 3) / 10.0;
    const int remaining = frame[8]; // percent; bytes 5 to 7, the capacity used, are not shown
    // Stored before any range check, so hasBatteryFrame turns true on the first battery frame of
    // the right size.
    m_batteryVoltage = voltage;
    using TelemetryRange::checked, TelemetryRange::Field;
    telemetryData()->updateBattery(checked(Field::batteryLevel, remaining), voltage, checked(Field::current, current));
}

void CrsfAdapter::_handleLinkStatistics(std::span<const uint8_t> frame)
{
    // Uplink RSSI of the active antenna (the byte at 5 is 1 for antenna 2), in -dBm.
    const int dbm = -int(frame[5] == 1 ? frame[2] : frame[1]);
    // The byte at offset 3 goes to the record as the second figure, next to the RSSI percent.
    telemetryData()->updateSignal(rssiPercent(dbm), frame[3]);
}

int CrsfAdapter::rssiPercent(int dbm)
{
    // Example at -75 dBm: 45 below -30, so 45 x 45 x 100 = 202500, and (810000 - 202500) / 8100 =
    // 75.
    if (dbm >= -30)
        return 99;
    if (dbm < -120)
        return 0;
    const int above = dbm + 30;
    // The curve gives 100 at -30 and 0 at -120; integer division rounds down, so -31 dBm gives 99.
    return (810000 - above * above * 100) / 8100;
}

void CrsfAdapter::_handleAttitude(std::span<const uint8_t> frame)
{
    // Radians x 10000.
    constexpr double kDegrees = 180 / 31415.926535897932;
    // kDegrees is 180 / (π x 10000): a raw 15708 gives about 90 degrees.
    telemetryData()->updateAttitude(signed16(frame, 1) * kDegrees, signed16(frame, 3) * kDegrees,
                                    signed16(frame, 5) * kDegrees);
}

void CrsfAdapter::_handleFlightMode(std::span<const uint8_t> frame)
{
    const std::span<const uint8_t> payload = frame.subspan(1);
    // The text must end with a NUL inside the frame and hold at least one character; otherwise
    // neither the mode nor the armed state changes.
    const auto end = std::ranges::find(payload, uint8_t(0));
    if (end == payload.end() || end == payload.begin())
        return;
    const QLatin1StringView text(reinterpret_cast<const char *>(payload.data()), end - payload.begin());
    TelemetryData *record = telemetryData();
    record->updateFlightMode(FlightMode::getCrsfModeName(text));
    // Every mode frame also sets the armed state: any text outside the list reports disarmed.
    record->updateArmed(isArmedText(text));
}

bool CrsfAdapter::isArmedText(QLatin1StringView text)
{
    static constexpr std::array<QLatin1StringView, 14> armed{
        QLatin1StringView("AIR"),  QLatin1StringView("ACRO"), QLatin1StringView("MANU"), QLatin1StringView("RTH"),
        QLatin1StringView("HOLD"), QLatin1StringView("HRST"), QLatin1StringView("3CRS"), QLatin1StringView("CRUZ"),
        QLatin1StringView("CRS"),  QLatin1StringView("CRSH"), QLatin1StringView("WP"),   QLatin1StringView("ANGL"),
        QLatin1StringView("STAB"), QLatin1StringView("HOR"),
    };
    // Exact, case-sensitive match on the whole text.
    return std::ranges::find(armed, text) != armed.end();
}

void CrsfAdapter::requestParameter(const QString &name, Done done)
{
    Q_UNUSED(name);
    nimbrel::print(QStringLiteral("CRSF 协议不支持"));
    finish(done, nimbrel::success());
}

void CrsfAdapter::goLocation(const QGeoCoordinate &target, Done done)
{
    Q_UNUSED(target);
    finish(done, notImplemented(QStringLiteral("goLocation")));
}
