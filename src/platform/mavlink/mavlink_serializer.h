#pragma once

#include "mavlink_frame.h"

#include <array>
#include <cstdint>
#include <span>

namespace nimbrel::mavlink {

// The ids a sender puts in a frame's header.
struct FrameIds
{
    uint8_t seq = 0;
    uint8_t sysid = 0;
    uint8_t compid = 0;
};

// The bytes of one serialized frame; empty when the frame could not be built.
class FrameBytes
{
public:
    const uint8_t *data() const { return m_bytes.data(); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::span<const uint8_t> span() const { return {m_bytes.data(), m_size}; }

private:
    friend FrameBytes serializeV2(const FrameIds &, uint32_t, std::span<const uint8_t>);
    std::array<uint8_t, kMaxFrame> m_bytes{};
    std::size_t m_size = 0;
};

// A MAVLink 2 frame: 0xFD, length, incompatibility and compatibility flags 0, the ids, the
// 24-bit message id (low byte first), the payload exactly as given (no trailing zeros
// cut), and the checksum with the message's CRC extra. No signature. Empty when `msgid`
// is outside the message set or the payload is longer than the message.
FrameBytes serializeV2(const FrameIds &ids, uint32_t msgid, std::span<const uint8_t> payload);

// The MAVLink 2 frame of a typed record, its whole payload included.
template <typename Record>
FrameBytes serializeV2(const Record &record, const FrameIds &ids)
{
    std::array<uint8_t, Record::msglen> payload{};
    record.encode(payload);
    return serializeV2(ids, Record::msgid, payload);
}

} // namespace nimbrel::mavlink
