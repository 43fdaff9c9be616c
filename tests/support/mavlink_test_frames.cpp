/*
 * Encodes one MAVLink frame in the form a WireForm picks: a version 1 or 2 header, trailing
 * payload zeros cut, a signature trailer, or a broken checksum. The header's template fills the
 * payload from a typed record and passes it here.
 */
#include "mavlink_test_frames.h"

#include "mavlink_crc.h"

namespace nimbrel::mavlink::test {

std::vector<uint8_t> buildFrame(uint32_t msgid, std::span<const uint8_t> payload, const FrameIds &ids,
                                const WireForm &form)
{
    // Trimming keeps at least one byte, so an all-zero payload goes out as a single zero.
    if (form.version == 2 && form.trimmed)
        while (payload.size() > 1 && payload.back() == 0)
            payload = payload.first(payload.size() - 1);
    const auto length = static_cast<uint8_t>(payload.size());
    std::vector<uint8_t> frame;
    // Version 1 carries only the low byte of msgid; version 2 carries 24 bits, low byte first,
    // with compat flags 0.
    if (form.version == 1)
        frame = {kStartV1, length, ids.seq, ids.sysid, ids.compid, static_cast<uint8_t>(msgid)};
    else
        frame = {kStartV2, length, form.incompatFlags, 0, ids.seq, ids.sysid, ids.compid,
                 static_cast<uint8_t>(msgid), static_cast<uint8_t>(msgid >> 8), static_cast<uint8_t>(msgid >> 16)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    const MessageInfo *info = MessageSet::find(msgid);
    // The checksum covers everything after the start byte plus the message's extra CRC byte, or 0
    // for a msgid not in the set.
    uint16_t crc = Crc::ofFrame(std::span(frame).subspan(1), info ? info->crc_extra : 0);
    // One flipped bit in the high byte leaves a checksum that cannot match.
    if (form.badChecksum)
        crc ^= 0x0100;
    frame.push_back(static_cast<uint8_t>(crc));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    // Start markers in the signature, so a parser that looks inside it trips.
    if (form.version == 2 && (form.incompatFlags & kIncompatSigned))
        for (std::size_t i = 0; i < kSignatureLength; ++i)
            frame.push_back(i % 2 ? kStartV1 : kStartV2);
    return frame;
}

} // namespace nimbrel::mavlink::test
