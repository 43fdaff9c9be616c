#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace nimbrel::mavlink {

namespace detail {

// kCrcTables[k][x]: what byte x followed by k zero bytes adds to the checksum, so that
// eight bytes are folded in at once ("slicing by eight").
constexpr std::array<std::array<uint16_t, 256>, 8> makeCrcTables()
{
    std::array<std::array<uint16_t, 256>, 8> tables{};
    for (unsigned value = 0; value < 256; ++value) {
        unsigned crc = value;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
        tables[0][value] = static_cast<uint16_t>(crc);
    }
    for (std::size_t k = 1; k < tables.size(); ++k)
        for (unsigned value = 0; value < 256; ++value) {
            const uint16_t previous = tables[k - 1][value];
            tables[k][value] = static_cast<uint16_t>((previous >> 8) ^ tables[0][previous & 0xFF]);
        }
    return tables;
}

inline constexpr auto kCrcTables = makeCrcTables();

} // namespace detail

// The MAVLink checksum: CRC-16/MCRF4XX (X.25), reflected polynomial 0x8408, seeded 0xFFFF.
class Crc
{
public:
    static constexpr uint16_t kSeed = 0xFFFF;

    static constexpr uint16_t add(uint16_t crc, uint8_t byte)
    {
        return static_cast<uint16_t>((crc >> 8) ^ detail::kCrcTables[0][(crc ^ byte) & 0xFF]);
    }

    static constexpr uint16_t add(uint16_t crc, std::span<const uint8_t> bytes)
    {
        const auto &t = detail::kCrcTables;
        const uint8_t *p = bytes.data();
        std::size_t left = bytes.size();
        for (; left >= 8; left -= 8, p += 8)
            crc = static_cast<uint16_t>(t[7][(crc ^ p[0]) & 0xFF] ^ t[6][((crc >> 8) ^ p[1]) & 0xFF] ^ t[5][p[2]]
                                        ^ t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]]);
        for (; left > 0; --left)
            crc = add(crc, *p++);
        return crc;
    }

    // The checksum of a frame: every byte after the start marker up to the payload's end,
    // then the message's CRC extra.
    static constexpr uint16_t ofFrame(std::span<const uint8_t> headerAndPayload, uint8_t crcExtra)
    {
        return add(add(kSeed, headerAndPayload), crcExtra);
    }
};

static_assert([] {
    constexpr std::string_view check = "123456789";
    std::array<uint8_t, check.size()> bytes{};
    for (std::size_t i = 0; i < check.size(); ++i)
        bytes[i] = static_cast<uint8_t>(check[i]);
    return Crc::add(Crc::kSeed, bytes) == 0x6F91;
}(), "CRC-16/MCRF4XX check value");

} // namespace nimbrel::mavlink
