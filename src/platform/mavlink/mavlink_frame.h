#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace nimbrel::mavlink {

constexpr uint8_t kStartV1 = 0xFE;
constexpr uint8_t kStartV2 = 0xFD;
constexpr uint8_t kIncompatSigned = 0x01;
constexpr std::size_t kHeaderV1 = 6;  // start, len, seq, sysid, compid, msgid
constexpr std::size_t kHeaderV2 = 10; // start, len, incompat, compat, seq, sysid, compid, msgid x3
constexpr std::size_t kChecksumLength = 2;
constexpr std::size_t kSignatureLength = 13;
constexpr std::size_t kMaxPayload = 255;
constexpr std::size_t kMaxFrame = kHeaderV2 + kMaxPayload + kChecksumLength + kSignatureLength;

// The header fields of a received frame.
struct FrameHeader
{
    uint8_t version = 2; // 1 or 2
    uint8_t seq = 0;
    uint8_t sysid = 0;
    uint8_t compid = 0;
    uint32_t msgid = 0;
    uint8_t length = 0; // payload bytes on the wire; fewer than the full length when trimmed
};

// A received frame whose checksum held. The payload is zero-filled to the message's full
// length and points into the parser: it is valid only while the parser's callback runs.
struct Frame : FrameHeader
{
    std::span<const uint8_t> payload;
};

// A frame that owns its payload, for keeping beyond the parser's callback.
class StoredFrame
{
public:
    explicit StoredFrame(const Frame &frame) : m_header(frame), m_size(frame.payload.size())
    {
        std::copy(frame.payload.begin(), frame.payload.end(), m_payload.begin());
    }

    const FrameHeader &header() const { return m_header; }
    uint32_t msgid() const { return m_header.msgid; }
    std::span<const uint8_t> payload() const { return {m_payload.data(), m_size}; }
    Frame view() const { return {m_header, payload()}; }

    template <typename Record>
    Record decode() const
    {
        return Record::decode(payload());
    }

private:
    FrameHeader m_header;
    std::size_t m_size;
    std::array<uint8_t, kMaxPayload> m_payload{};
};

} // namespace nimbrel::mavlink
