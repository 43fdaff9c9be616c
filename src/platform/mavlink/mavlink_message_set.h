#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace nimbrel::mavlink {

// What the codec needs to know of one message of the set.
struct MessageInfo
{
    uint32_t id;
    uint8_t crc_extra;
    uint8_t min_length; // payload bytes without the extension fields
    uint8_t max_length; // with them; the length a received payload is zero-filled to
    std::string_view name;
};

// The ardupilotmega message set (with everything it includes).
class MessageSet
{
public:
    // The message of `id`, or null when the set has none.
    static const MessageInfo *find(uint32_t id);
    static const MessageInfo *findByName(std::string_view name);
    // Every message, ascending by id.
    static std::span<const MessageInfo> all();
};

} // namespace nimbrel::mavlink
