// Feeds the input to the MAVLink parser whole and in pseudo-random chunks (the first byte
// seeds the chunk sizes) and checks what must hold for any input:
// - the chunking changes nothing;
// - every frame's payload has the message's full length, zero past the received bytes;
// - a frame written again from its header and payload parses back to the same frame;
// - a typed record decodes from any bytes, and encoding is stable once decoded.

#include "mavlink_message_set.h"
#include "mavlink_messages.h"
#include "mavlink_parser.h"
#include "mavlink_serializer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace nimbrel::mavlink;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameFrame(const Frame &a, const Frame &b)
{
    return a.version == b.version && a.seq == b.seq && a.sysid == b.sysid && a.compid == b.compid
        && a.msgid == b.msgid && a.length == b.length && std::ranges::equal(a.payload, b.payload);
}

std::vector<StoredFrame> parseInChunks(std::span<const uint8_t> data, uint32_t seed)
{
    Parser parser;
    std::vector<StoredFrame> frames;
    while (!data.empty()) {
        seed = seed * 1103515245u + 12345u;
        // Mostly small chunks, sometimes large ones past the parser's buffer.
        const std::size_t size = std::min<std::size_t>(data.size(), (seed >> 16) % 8 == 0 ? (seed >> 8) % 6000 + 1
                                                                                          : (seed >> 16) % 40 + 1);
        parser.feed(data.first(size), [&](const Frame &frame) { frames.emplace_back(frame); });
        data = data.subspan(size);
    }
    return frames;
}

void checkFrame(const Frame &frame)
{
    const MessageInfo *info = MessageSet::find(frame.msgid);
    require(info && frame.payload.size() == info->max_length && frame.length <= info->max_length);
    require(std::all_of(frame.payload.begin() + frame.length, frame.payload.end(), [](uint8_t b) { return b == 0; }));

    const FrameBytes again = serializeV2({frame.seq, frame.sysid, frame.compid}, frame.msgid,
                                         frame.payload.first(frame.length));
    int count = 0;
    Parser parser;
    parser.feed(again.span(), [&](const Frame &reparsed) {
        ++count;
        Frame expected = frame;
        expected.version = 2;
        require(sameFrame(reparsed, expected));
    });
    require(count == 1);
}

template <typename Record>
void checkRecord(std::span<const uint8_t> bytes)
{
    const Record record = Record::decode(bytes);
    std::array<uint8_t, Record::msglen> once{}, twice{};
    require(record.encode(once) == Record::msglen);
    Record::decode(once).encode(twice);
    require(once == twice);
    require(!describe(record).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const uint8_t> stream(data + 1, size - 1);

    Parser whole;
    std::vector<StoredFrame> expected;
    whole.feed(stream, [&](const Frame &frame) {
        checkFrame(frame);
        expected.emplace_back(frame);
    });
    const std::vector<StoredFrame> chunked = parseInChunks(stream, data[0]);
    require(chunked.size() == expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        require(sameFrame(chunked[i].view(), expected[i].view()));
    require(whole.stats().frames == expected.size());

    // The typed records whose place in the list matches the first byte (modulo 256: one
    // or two per input) keep the runs fast and reach every record.
    for (std::size_t index = data[0]; index < Records::size; index += 256)
        Records::at(index, [&]<typename Record>() { checkRecord<Record>(stream); });
    return 0;
}
