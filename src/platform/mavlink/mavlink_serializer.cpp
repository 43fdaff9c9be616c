/*
 * Builds a MAVLink 2 frame inside FrameBytes' fixed array: header, the payload copied as given,
 * then the checksum over the bytes after the start marker with the message's CRC extra folded in.
 */
#include "mavlink_serializer.h"

#include "mavlink_crc.h"
#include "mavlink_message_set.h"

#include <algorithm>

namespace nimbrel::mavlink {

FrameBytes serializeV2(const FrameIds &ids, uint32_t msgid, std::span<const uint8_t> payload)
{
    const MessageInfo *info = MessageSet::find(msgid);
    // An unknown id or an overlong payload returns a default FrameBytes whose size is 0, which
    // empty() reports.
    if (!info || payload.size() > info->max_length)
        return {};
    FrameBytes frame;
    uint8_t *out = frame.m_bytes.data();
    // Both flag bytes stay 0, so the frame is neither signed nor flagged; msgid 0x012345 goes out
    // as 0x45, 0x23, 0x01.
    const uint8_t header[kHeaderV2] = {kStartV2, static_cast<uint8_t>(payload.size()), 0, 0, ids.seq, ids.sysid,
                                       ids.compid, static_cast<uint8_t>(msgid), static_cast<uint8_t>(msgid >> 8),
                                       static_cast<uint8_t>(msgid >> 16)};
    out = std::copy(std::begin(header), std::end(header), out);
    out = std::copy(payload.begin(), payload.end(), out);
    const uint16_t crc = Crc::ofFrame({frame.m_bytes.data() + 1, kHeaderV2 - 1 + payload.size()}, info->crc_extra);
    *out++ = static_cast<uint8_t>(crc);
    *out++ = static_cast<uint8_t>(crc >> 8);
    // Example: a 9-byte payload gives 10 + 9 + 2 = 21 bytes.
    frame.m_size = static_cast<std::size_t>(out - frame.m_bytes.data());
    return frame;
}

} // namespace nimbrel::mavlink
