#pragma once

#include "mavlink_frame.h"

#include <array>
#include <cstdint>
#include <span>

namespace nimbrel::mavlink {

// Why bytes of the stream did not become frames; counts since construction or reset().
struct ParserStats
{
    uint64_t frames = 0;          // frames handed out
    uint64_t badChecksum = 0;     // checksum did not hold
    uint64_t unknownId = 0;       // message id outside the set
    uint64_t badLength = 0;       // payload longer than the message, or a MAVLink 1 payload shorter
    uint64_t unknownFlags = 0;    // MAVLink 2 incompatibility flags other than "signed"
    uint64_t signedFrames = 0;    // signed frames, dropped whole
    uint64_t skippedBytes = 0;    // bytes before a start marker
};

// A MAVLink 1 and 2 stream parser for the ardupilotmega message set. Fed chunks of any
// size, it reassembles frames across them and hands out each frame whose checksum holds,
// in order. A candidate that fails any check gives up only its start byte: the search for
// the next start marker begins right after it, so a good frame that starts inside a bad
// one is still found. No allocation; one parser per byte stream.
class Parser
{
public:
    // Calls `onFrame(const Frame &)` for every frame completed by `bytes`, before returning.
    // The frame's payload is valid only during the call.
    template <typename OnFrame>
    void feed(std::span<const uint8_t> bytes, OnFrame &&onFrame)
    {
        while (!bytes.empty()) {
            bytes = bytes.subspan(append(bytes));
            while (const Frame *frame = next())
                onFrame(*frame);
        }
    }

    const ParserStats &stats() const { return m_stats; }
    // Forgets a partly received frame and the counts.
    void reset();

private:
    enum class Verdict { Frame, Signed, NeedMore, BadChecksum, UnknownId, BadLength, UnknownFlags };

    std::size_t append(std::span<const uint8_t> bytes);
    const Frame *next();
    Verdict examine(const uint8_t *start, std::size_t available, std::size_t &frameLength);
    void reject(Verdict verdict);

    // Room for many frames, so that a partial one is moved to the front rarely.
    std::array<uint8_t, 4096> m_buffer{};
    std::size_t m_begin = 0; // first byte not yet looked at
    std::size_t m_end = 0;   // one past the last byte received
    std::array<uint8_t, kMaxPayload> m_payload{};
    Frame m_frame;
    ParserStats m_stats;
};

} // namespace nimbrel::mavlink
