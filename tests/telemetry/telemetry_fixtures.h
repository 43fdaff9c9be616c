#pragma once

#include "crsf_frame_scanner.h"
#include "mavlink_messages.h"
#include "mavlink_test_frames.h"

#include <QByteArray>
#include <QGeoCoordinate>
#include <QDebug>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <cmath>

// Frames as an aircraft sends them, and a check of record fields by name.
namespace fixtures {

// A MAVLink 2 frame with trailing zeros cut, as ArduPilot sends; component 1 by default.
template <typename Record>
QByteArray mavlink(const Record &record, uint8_t sysid = 1, uint8_t compid = 1)
{
    const auto bytes = nimbrel::mavlink::test::buildFrame(record, {0, sysid, compid}, {.trimmed = true});
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// A CRSF frame: address, length, type, payload, CRC-8 over type and payload.
inline QByteArray crsf(uint8_t type, const QByteArray &payload, uint8_t address = 0xC8)
{
    QByteArray frame;
    frame.append(char(address)).append(char(payload.size() + 2)).append(char(type)).append(payload);
    const auto body = QByteArrayView(frame).sliced(2);
    frame.append(char(nimbrel::crsf::crc8({reinterpret_cast<const uint8_t *>(body.data()), std::size_t(body.size())})));
    return frame;
}

// Bytes by value.
inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result.append(char(value));
    return result;
}

// Big-endian fields of CRSF payloads.
inline QByteArray be16(int value)
{
    return bytes({value >> 8, value});
}
inline QByteArray be24(int value)
{
    return bytes({value >> 16, value >> 8, value});
}
inline QByteArray be32(qint64 value)
{
    return be16(int(value >> 16)) + be16(int(value));
}

inline QByteArray crsfGps(double latitude, double longitude, double kmh, double heading, int altitude, int satellites)
{
    return crsf(0x02, be32(std::llround(latitude * 1e7)) + be32(std::llround(longitude * 1e7))
                          + be16(int(std::lround(kmh * 10))) + be16(int(std::lround(heading * 100)))
                          + be16(altitude + 1000) + QByteArray(1, char(satellites)));
}

inline QByteArray crsfBattery(double volts, double amps, int usedMah, int remaining)
{
    return crsf(0x08, be16(int(std::lround(volts * 10))) + be16(int(std::lround(amps * 10))) + be24(usedMah)
                          + QByteArray(1, char(remaining)));
}

// The named properties of `object` that differ from their expected values, one line
// each; empty when all match. Reals to 1e-6 (NaN, "not known", only equals NaN), positions
// by latitude and longitude, everything else exactly.
inline QString mismatches(const QObject *object, const QVariantMap &expected)
{
    QStringList lines;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QVariant actual = object->property(it.key().toUtf8());
        bool equal;
        if (it->typeId() == QMetaType::Double) {
            const double a = actual.toDouble(), e = it->toDouble();
            equal = std::isnan(e) ? std::isnan(a) : std::abs(a - e) < 1e-6;
        } else if (it->metaType() == QMetaType::fromType<QGeoCoordinate>()) {
            const auto a = actual.value<QGeoCoordinate>(), e = it->value<QGeoCoordinate>();
            equal = std::abs(a.latitude() - e.latitude()) < 1e-9 && std::abs(a.longitude() - e.longitude()) < 1e-9;
        } else {
            equal = actual == *it;
        }
        if (!equal)
            lines << QStringLiteral("%1 is %2, expected %3").arg(it.key(), QDebug::toString(actual), QDebug::toString(*it));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace fixtures
