#pragma once

#include "mavlink_message_set.h"
#include "mavlink_serializer.h"

#include <cstdint>
#include <span>
#include <vector>

// Frames as other senders write them, which the station itself never sends: MAVLink 1,
// MAVLink 2 with trailing zeros cut, signed, with foreign flags or a broken checksum.
// Qt-free, so the benchmark uses it too.
namespace nimbrel::mavlink::test {

struct WireForm
{
    int version = 2;
    bool trimmed = false;       // MAVLink 2: cut trailing zero bytes of the payload, keeping one
    uint8_t incompatFlags = 0;  // MAVLink 2; with 0x01 a 13-byte signature follows the checksum
    bool badChecksum = false;
};

std::vector<uint8_t> buildFrame(uint32_t msgid, std::span<const uint8_t> payload, const FrameIds &ids,
                                const WireForm &form = {});

template <typename Record>
std::vector<uint8_t> buildFrame(const Record &record, const FrameIds &ids = {}, const WireForm &form = {})
{
    std::array<uint8_t, Record::msglen> payload{};
    record.encode(payload);
    // A MAVLink 1 sender leaves the extension fields out.
    const std::size_t length = form.version == 1 ? MessageSet::find(Record::msgid)->min_length : payload.size();
    return buildFrame(Record::msgid, std::span(payload).first(length), ids, form);
}

} // namespace nimbrel::mavlink::test
