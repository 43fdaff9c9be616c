// Feeds a long stream of mixed ArduPilot telemetry to the MAVLink parser in chunks,
// decodes every frame into its typed record and prints MB/s and frames/s per chunk size,
// with the number of heap allocations made while decoding (there should be none).

#include "mavlink_messages.h"
#include "mavlink_parser.h"
#include "mavlink_test_frames.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

using namespace nimbrel::mavlink;

namespace {

// Counts every call of the replacement global operator new below, from any code in the process;
// main reads it before and after each chunk-size run and reports the difference.
std::atomic<uint64_t> allocations{0};

// One second of a typical stream (rates as ArduPlane sends them), as MAVLink 2 frames with
// trailing zeros cut, the way the autopilot writes them.
std::vector<uint8_t> telemetrySecond(uint8_t &seq)
{
    std::vector<uint8_t> out;
    // Each record becomes one trimmed MAVLink 2 frame appended to out; seq is taken by reference
    // and post-incremented, so numbering carries on across calls and wraps from 255 to 0 as a
    // uint8_t.
    const auto add = [&](const auto &record) {
        const auto frame = test::buildFrame(record, {seq++, 1, 1}, {.trimmed = true});
        out.insert(out.end(), frame.begin(), frame.end());
    };
    // One call yields 96 frames: Attitude on all 50 ticks, four records on every fifth tick (10
    // ticks) and three on ticks 0 and 25.
    for (int tick = 0; tick < 50; ++tick) {
        // Tying roll to seq changes the payload from frame to frame, though it repeats every 256
        // frames as seq wraps.
        const float t = float(seq) * 0.01f;
        add(Attitude{.time_boot_ms = 1000u * seq, .roll = 0.1f + t, .pitch = -0.05f, .yaw = 1.2f, .rollspeed = 0.01f});
        if (tick % 5 == 0) {
            add(GlobalPositionInt{.time_boot_ms = 1000u * seq, .lat = 301234567 + seq, .lon = 1201234567, .alt = 152340,
                                  .relative_alt = 52340, .vx = 1200, .vy = -35, .vz = 7, .hdg = 27000});
            add(VfrHud{.airspeed = 18.5f, .groundspeed = 17.9f, .heading = 270, .throttle = 55, .alt = 152.3f, .climb = 0.4f});
            add(GpsRawInt{.time_usec = 123456789u + seq, .fix_type = 3, .lat = 301234567, .lon = 1201234567, .alt = 152000,
                          .eph = 90, .epv = 140, .vel = 1790, .cog = 27000, .satellites_visible = 14});
            add(RcChannels{.time_boot_ms = 1000u * seq, .chancount = 16, .chan1_raw = 1500, .chan2_raw = 1500,
                           .chan3_raw = 1650, .chan4_raw = 1500, .chan5_raw = 1800, .chan6_raw = 1000, .chan7_raw = 1000,
                           .chan8_raw = 1000, .rssi = 200});
        }
        if (tick % 25 == 0) {
            add(Heartbeat{.type = 1, .autopilot = 3, .base_mode = 0x91, .custom_mode = 10, .system_status = 4,
                          .mavlink_version = 3});
            add(SysStatus{.onboard_control_sensors_present = 0x0020FC2F, .onboard_control_sensors_enabled = 0x0020FC2F,
                          .onboard_control_sensors_health = 0x0020FC0F, .load = 253, .voltage_battery = 12150,
                          .current_battery = 1530, .battery_remaining = 75});
            add(Vibration{.time_usec = 123456789u + seq, .vibration_x = 0.8f, .vibration_y = 1.1f, .vibration_z = 2.3f});
        }
    }
    return out;
}

// Decodes the typed record of every frame and folds a few fields in, so nothing is skipped.
struct Sink
{
    uint64_t frames = 0;
    // Summing one decoded field per frame, and printing the sum, keeps each decode's result in
    // use.
    double fold = 0;

    void operator()(const Frame &frame)
    {
        ++frames;
        // Frames with any other msgid still count in frames but are not decoded.
        switch (frame.msgid) {
        case Attitude::msgid: fold += Attitude::decode(frame.payload).roll; break;
        case GlobalPositionInt::msgid: fold += GlobalPositionInt::decode(frame.payload).lat; break;
        case VfrHud::msgid: fold += VfrHud::decode(frame.payload).groundspeed; break;
        case GpsRawInt::msgid: fold += GpsRawInt::decode(frame.payload).satellites_visible; break;
        case RcChannels::msgid: fold += RcChannels::decode(frame.payload).chan3_raw; break;
        case Heartbeat::msgid: fold += Heartbeat::decode(frame.payload).custom_mode; break;
        case SysStatus::msgid: fold += SysStatus::decode(frame.payload).voltage_battery; break;
        case Vibration::msgid: fold += Vibration::decode(frame.payload).vibration_z; break;
        }
    }
};

} // namespace

// Replacing global new makes allocations from std::vector, the test frame builder and the parser
// countable; a zero size becomes one byte so that a null from malloc(0) is not taken as failure.
void *operator new(std::size_t size)
{
    ++allocations;
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

// Memory from the replacement new came from std::malloc, so both delete forms hand it to
// std::free.
void operator delete(void *memory) noexcept
{
    std::free(memory);
}

// The sized form ignores the size and frees like the unsized one.
void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

int main()
{
    std::vector<uint8_t> stream;
    uint8_t seq = 0;
    // Whole seconds are appended until the stream reaches 8 MiB (8u << 20 = 8,388,608 bytes), so
    // the last second can overshoot.
    while (stream.size() < (8u << 20))
        for (const uint8_t byte : telemetrySecond(seq))
            stream.push_back(byte);
    std::printf("stream: %.1f MB of mixed telemetry\n", double(stream.size()) / 1e6);

    for (const std::size_t chunk : {64u, 512u, 4096u, 65536u}) {
        // A fresh parser and sink per chunk size start its stats, frame count and fold from zero.
        Parser parser;
        Sink sink;
        const uint64_t allocationsBefore = allocations;
        const auto start = std::chrono::steady_clock::now();
        constexpr int kPasses = 10;
        for (int pass = 0; pass < kPasses; ++pass)
            for (std::size_t at = 0; at < stream.size(); at += chunk)
                parser.feed(std::span(stream).subspan(at, std::min(chunk, stream.size() - at)), sink);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const uint64_t allocated = allocations - allocationsBefore;
        // Throughput counts all ten passes, as sink.frames does.
        const double bytes = double(stream.size()) * kPasses;
        // Dropped is the sum of the parser's badChecksum and skippedBytes counters.
        std::printf("chunk %6zu B: %7.1f MB/s, %6.2f M frames/s, %llu dropped, %llu allocations (fold %.0f)\n", chunk,
                    bytes / seconds / 1e6, double(sink.frames) / seconds / 1e6,
                    static_cast<unsigned long long>(parser.stats().badChecksum + parser.stats().skippedBytes),
                    static_cast<unsigned long long>(allocated), sink.fold);
    }
    return 0;
}
