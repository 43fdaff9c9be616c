/*
 * Computes the CRC-8 that the scanner checks: a 256-entry table built at compile time, then one
 * lookup per byte.
 */
#include "crsf_frame_scanner.h"

namespace nimbrel::crsf {

namespace {

constexpr std::array<uint8_t, 256> makeTable()
{
    std::array<uint8_t, 256> table{};
    for (int value = 0; value < 256; ++value) {
        uint8_t crc = uint8_t(value);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? uint8_t((crc << 1) ^ 0xD5) : uint8_t(crc << 1);
        table[value] = crc;
    }
    return table;
}

constexpr std::array<uint8_t, 256> kTable = makeTable();

} // namespace

uint8_t crc8(std::span<const uint8_t> bytes)
{
    uint8_t crc = 0;
    for (const uint8_t byte : bytes)
        crc = kTable[crc ^ byte];
    return crc;
}

} // namespace nimbrel::crsf
