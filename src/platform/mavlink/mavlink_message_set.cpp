/*
 * Answers message lookups against kMessageTable, which the static_assert below requires to be
 * sorted by id. Ids below 256 go through a compile-time array of table positions, so a lookup
 * costs one index. Larger ids are found by binary search, and names by a linear scan. Every result
 * points into the constant table.
 */
#include "mavlink_message_set.h"

#include "mavlink_message_table.h"

#include <algorithm>

namespace nimbrel::mavlink {

namespace {

// Telemetry ids are small: they are found through a direct index, the rest by bisection.
constexpr uint32_t kIndexed = 256;
// Marks an id with no message; table positions are stored as uint16_t, so the table must stay
// shorter than 0xFFFF entries for no real position to equal this.
constexpr uint16_t kNone = 0xFFFF;

constexpr std::array<uint16_t, kIndexed> makeIndex()
{
    std::array<uint16_t, kIndexed> index{};
    index.fill(kNone);
    // Where two entries share an id, the later one overwrites the earlier.
    for (std::size_t i = 0; i < kMessageTable.size(); ++i)
        if (kMessageTable[i].id < kIndexed)
            index[kMessageTable[i].id] = static_cast<uint16_t>(i);
    return index;
}

constexpr std::array<uint16_t, kIndexed> kSmallIds = makeIndex();

static_assert(std::is_sorted(kMessageTable.begin(), kMessageTable.end(),
                             [](const MessageInfo &a, const MessageInfo &b) { return a.id < b.id; }));

} // namespace

const MessageInfo *MessageSet::find(uint32_t id)
{
    if (id < kIndexed)
        return kSmallIds[id] == kNone ? nullptr : &kMessageTable[kSmallIds[id]];
    // lower_bound stops at the first entry whose id is not below `id`; it is a hit only when that
    // id is equal.
    const auto it = std::lower_bound(kMessageTable.begin(), kMessageTable.end(), id,
                                     [](const MessageInfo &info, uint32_t value) { return info.id < value; });
    return it != kMessageTable.end() && it->id == id ? &*it : nullptr;
}

const MessageInfo *MessageSet::findByName(std::string_view name)
{
    // Scans the whole table in id order, so the first entry with that name wins.
    const auto it = std::find_if(kMessageTable.begin(), kMessageTable.end(),
                                 [name](const MessageInfo &info) { return info.name == name; });
    return it != kMessageTable.end() ? &*it : nullptr;
}

std::span<const MessageInfo> MessageSet::all()
{
    return kMessageTable;
}

} // namespace nimbrel::mavlink
