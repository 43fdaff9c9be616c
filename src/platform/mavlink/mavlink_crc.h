#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace nimbrel::mavlink {

namespace detail {

constexpr std::array<uint16_t, 256> makeCrcTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned value = 0; value < 256; ++value) {
        unsigned crc = value;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0x8408 : crc >> 1;
        table[value] = static_cast<uint16_t>(crc);
    }
    return table;
}

inline constexpr std::array<uint16_t, 256> kCrcTable = makeCrcTable();

} // namespace detail

// The MAVLink checksum: CRC-16/MCRF4XX (X.25), reflected polynomial 0x8408, seeded 0xFFFF.
class Crc
{
public:
    static constexpr uint16_t kSeed = 0xFFFF;

    static constexpr uint16_t add(uint16_t crc, uint8_t byte)
    {
        return static_cast<uint16_t>((crc >> 8) ^ detail::kCrcTable[(crc ^ byte) & 0xFF]);
    }

    static constexpr uint16_t add(uint16_t crc, std::span<const uint8_t> bytes)
    {
        for (const uint8_t byte : bytes)
            crc = add(crc, byte);
        return crc;
    }

    // The checksum of a frame: every byte after the start marker up to the payload's end,
    // then the message's CRC extra.
    static constexpr uint16_t ofFrame(std::span<const uint8_t> headerAndPayload, uint8_t crcExtra)
    {
        return add(add(kSeed, headerAndPayload), crcExtra);
    }
};

} // namespace nimbrel::mavlink
