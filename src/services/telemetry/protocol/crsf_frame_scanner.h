#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

// Finds CRSF frames in a byte stream: address, length L (4 to 62), then L bytes of type,
// payload and a CRC-8/DVB-S2 over type and payload. Plain C++, so the fuzz target builds
// it alone. No allocation; one scanner per stream.
namespace nimbrel::crsf {

constexpr uint8_t kMinLength = 4;
constexpr uint8_t kMaxLength = 62;
constexpr std::size_t kBufferSize = 128;

// CRC-8/DVB-S2: polynomial 0xD5, initial value 0, no reflection, no final XOR.
uint8_t crc8(std::span<const uint8_t> bytes);

// Flight controller, handset, receiver, transmitter module.
constexpr bool isAddress(uint8_t byte)
{
    return byte == 0xC8 || byte == 0xEA || byte == 0xEC || byte == 0xEE;
}

class FrameScanner
{
public:
    // Calls `onFrame(std::span<const uint8_t> frame)` (the type byte, then the payload)
    // for every complete frame whose CRC holds, in stream order, before returning.
    // Bytes that cannot start a frame are dropped at once; a frame still arriving waits
    // for the next chunk, so no complete frame is ever lost to the buffer's bound.
    template <typename OnFrame>
    void feed(std::span<const uint8_t> bytes, OnFrame &&onFrame)
    {
        while (!bytes.empty()) {
            const std::size_t taken = std::min(bytes.size(), m_buffer.size() - m_size);
            std::memcpy(m_buffer.data() + m_size, bytes.data(), taken);
            m_size += taken;
            bytes = bytes.subspan(taken);
            scan(onFrame);
        }
    }

    // Bytes held back: the start of a frame still arriving (fewer than a whole frame).
    std::size_t buffered() const { return m_size; }

private:
    template <typename OnFrame>
    void scan(OnFrame &onFrame)
    {
        std::size_t i = 0;
        while (i < m_size) {
            if (!isAddress(m_buffer[i])) {
                ++i;
                continue;
            }
            if (i + 1 >= m_size)
                break;
            const uint8_t length = m_buffer[i + 1];
            if (length < kMinLength || length > kMaxLength) {
                ++i;
                continue;
            }
            const std::size_t crcAt = i + 1 + length;
            if (crcAt >= m_size)
                break;
            const std::span<const uint8_t> frame(m_buffer.data() + i + 2, length - 1u);
            if (crc8(frame) != m_buffer[crcAt]) {
                ++i;
                continue;
            }
            onFrame(frame);
            i = crcAt + 1;
        }
        // What is left starts a frame that is shorter than its length says: always fewer
        // than kMaxLength + 2 bytes, so the buffer has room for the next chunk's bytes.
        m_size -= i;
        std::memmove(m_buffer.data(), m_buffer.data() + i, m_size);
    }

    std::array<uint8_t, kBufferSize> m_buffer{};
    std::size_t m_size = 0;
};

} // namespace nimbrel::crsf
