/*
 * Buffers received bytes and cuts them into checked frames. append copies a chunk into m_buffer,
 * moving the unread tail to the front when the chunk would not fit. next scans from m_begin for a
 * start marker and lets examine judge the candidate. It then hands out m_frame, drops a signed
 * frame whole, waits for more bytes, or counts the failure and steps one byte past the marker.
 * m_frame and m_payload are overwritten by each accepted frame.
 */
#include "mavlink_parser.h"

#include "mavlink_crc.h"
#include "mavlink_message_set.h"

#include <algorithm>
#include <cstring>

namespace nimbrel::mavlink {

void Parser::reset()
{
    m_begin = m_end = 0;
    m_stats = {};
}

std::size_t Parser::append(std::span<const uint8_t> bytes)
{
    // Everything received has been looked at, so rewinding to the front frees the whole buffer at
    // no cost.
    if (m_begin == m_end) {
        m_begin = m_end = 0;
    } else if (m_buffer.size() - m_end < bytes.size() && m_begin > 0) {
        // The bytes not yet looked at are fewer than one frame: moving them is cheap.
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    // When the buffer is full even after the move, only part of the chunk is taken; feed passes
    // the rest again after next() has consumed frames.
    const std::size_t count = std::min(bytes.size(), m_buffer.size() - m_end);
    std::memcpy(m_buffer.data() + m_end, bytes.data(), count);
    m_end += count;
    return count;
}

const Frame *Parser::next()
{
    for (;;) {
        const uint8_t *begin = m_buffer.data() + m_begin;
        const uint8_t *end = m_buffer.data() + m_end;
        // Bytes before the first marker can never start a frame; they are counted and consumed.
        const uint8_t *start = std::find_if(begin, end, [](uint8_t byte) { return byte == kStartV2 || byte == kStartV1; });
        m_stats.skippedBytes += static_cast<uint64_t>(start - begin);
        m_begin = static_cast<std::size_t>(start - m_buffer.data());

        std::size_t frameLength = 0;
        // When no marker was found, start equals end, available is 0 and examine answers NeedMore.
        const Verdict verdict = examine(start, m_end - m_begin, frameLength);
        switch (verdict) {
        case Verdict::NeedMore:
            return nullptr;
        case Verdict::Signed:
            ++m_stats.signedFrames;
            m_begin += frameLength;
            continue;
        case Verdict::Frame:
            ++m_stats.frames;
            m_begin += frameLength;
            return &m_frame;
        default:
            reject(verdict);
            // Only the marker byte is given up, so the next scan starts one byte later, inside the
            // rejected candidate.
            ++m_begin;
        }
    }
}

// Looks at the candidate frame at `start`; on Frame fills m_frame, and on Frame and Signed
// gives the bytes it takes in `frameLength`.
Parser::Verdict Parser::examine(const uint8_t *start, std::size_t available, std::size_t &frameLength)
{
    if (available == 0)
        return Verdict::NeedMore;
    const bool v2 = start[0] == kStartV2;
    const std::size_t headerLength = v2 ? kHeaderV2 : kHeaderV1;
    if (available < headerLength)
        return Verdict::NeedMore;

    const uint8_t length = start[1];
    const uint8_t incompat = v2 ? start[2] : 0;
    if (incompat & ~kIncompatSigned)
        return Verdict::UnknownFlags;
    // The MAVLink 2 id is 24 bits, low byte first: bytes 0x21 0x01 0x00 give 0x121 = 289.
    const uint32_t msgid = v2 ? start[7] | start[8] << 8 | uint32_t(start[9]) << 16 : start[5];
    const MessageInfo *info = MessageSet::find(msgid);
    if (!info)
        return Verdict::UnknownId;
    // MAVLink 2 senders may cut trailing zero bytes from a payload, so only MAVLink 1 is held to
    // min_length.
    if (length > info->max_length || (!v2 && length < info->min_length))
        return Verdict::BadLength;

    const bool isSigned = incompat & kIncompatSigned;
    // Example: an unsigned MAVLink 2 frame with a 9-byte payload takes 10 + 9 + 2 = 21 bytes.
    frameLength = headerLength + length + kChecksumLength + (isSigned ? kSignatureLength : 0);
    if (available < frameLength)
        return Verdict::NeedMore;

    const uint8_t *checksum = start + headerLength + length;
    // The checksum covers everything after the start marker through the payload, then the
    // message's CRC extra.
    const uint16_t expected = Crc::ofFrame({start + 1, headerLength - 1 + length}, info->crc_extra);
    if ((checksum[0] | checksum[1] << 8) != expected)
        return Verdict::BadChecksum;
    // A signed frame passes the checksum but is never handed out; its signature is not examined.
    if (isSigned)
        return Verdict::Signed;

    std::memcpy(m_payload.data(), start + headerLength, length);
    // Zero-filling up to max_length restores trimmed bytes, so decoders always see the full
    // payload length.
    std::memset(m_payload.data() + length, 0, info->max_length - length);
    m_frame.version = v2 ? 2 : 1;
    m_frame.seq = start[v2 ? 4 : 2];
    m_frame.sysid = start[v2 ? 5 : 3];
    m_frame.compid = start[v2 ? 6 : 4];
    m_frame.msgid = msgid;
    m_frame.length = length;
    m_frame.payload = {m_payload.data(), info->max_length};
    return Verdict::Frame;
}

void Parser::reject(Verdict verdict)
{
    switch (verdict) {
    case Verdict::BadChecksum: ++m_stats.badChecksum; break;
    case Verdict::UnknownId: ++m_stats.unknownId; break;
    case Verdict::BadLength: ++m_stats.badLength; break;
    case Verdict::UnknownFlags: ++m_stats.unknownFlags; break;
    default: break;
    }
}

} // namespace nimbrel::mavlink
