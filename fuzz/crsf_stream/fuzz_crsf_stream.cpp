// Feeds the input to the CRSF frame scanner whole and in pseudo-random chunks (the first
// byte seeds the chunk sizes), and to the CRSF adapter, and checks what must hold for any
// input:
// - the chunking changes nothing: the same frames, in the same order;
// - every frame has a length in range, and written again with its CRC scans back alone;
// - what the scanner holds back is less than one frame;
// - the adapter puts only sane values into the record: a position on the globe,
//   percentages from the protocol's ranges (or not known), mode names from the table.

#include "crsf_adapter.h"
#include "crsf_frame_scanner.h"
#include "flight_mode.h"
#include "telemetry_data.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace nimbrel::crsf;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

using Frames = std::vector<std::vector<uint8_t>>;

Frames scan(std::span<const uint8_t> data, uint32_t seed, bool chunked)
{
    FrameScanner scanner;
    Frames frames;
    const auto keep = [&](std::span<const uint8_t> frame) {
        require(frame.size() >= kMinLength - 1u && frame.size() <= kMaxLength - 1u);
        frames.emplace_back(frame.begin(), frame.end());
    };
    while (!data.empty()) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t size = chunked ? std::min<std::size_t>(data.size(), (seed >> 16) % 70 + 1) : data.size();
        scanner.feed(data.first(size), keep);
        require(scanner.buffered() < kMaxLength + 2u);
        data = data.subspan(size);
    }
    return frames;
}

bool isModeName(const QString &name)
{
    static const QStringList names{"ACRO", "MANUAL", "RTL", "LOITER", "UNKNOW", "FBWA", "CRUISE", "AUTO",
                                   "FBWB", "STABILIZE", "ERROR", "DISARMED", "FS", "UNKNOWN"};
    return names.contains(name);
}

void checkRecord(const TelemetryData &record)
{
    const QGeoCoordinate position = record.position();
    require(position.latitude() >= -90 && position.latitude() <= 90);
    require(position.longitude() >= -180 && position.longitude() <= 180);
    // The link figures are not known (NaN) until a link-statistics frame gives them.
    const auto unknownOrWithin = [](double value, double most) {
        return std::isnan(value) || (value >= 0 && value <= most);
    };
    require(unknownOrWithin(record.rssi(), 99));
    require(record.rcSignal() == record.rssi() || (std::isnan(record.rcSignal()) && std::isnan(record.rssi())));
    require(unknownOrWithin(record.linkQuality(), 255));
    // A value outside its physical range enters as not known.
    require(unknownOrWithin(record.batteryLevel(), 100));
    require(record.satelliteCount() >= 0 && record.satelliteCount() <= 255);
    require(unknownOrWithin(record.heading(), 360));
    require(record.airSpeed() == 0);
    require(isModeName(record.flightMode()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const uint8_t> stream(data + 1, size - 1);

    const Frames whole = scan(stream, data[0], false);
    require(scan(stream, data[0], true) == whole);
    for (const auto &frame : whole) {
        // Written again with its CRC, a frame scans back to itself alone.
        std::vector<uint8_t> again{0xC8, uint8_t(frame.size() + 1)};
        again.insert(again.end(), frame.begin(), frame.end());
        again.push_back(crc8(frame));
        require(scan(again, 0, false) == Frames{frame});
    }

    TelemetryData record;
    CrsfAdapter adapter(&record);
    require(adapter.init().ok());
    adapter.handleRawData(QByteArrayView(stream.data(), qsizetype(stream.size())));
    checkRecord(record);
    return 0;
}
