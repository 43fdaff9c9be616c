#pragma once

#include "mavlink_frame.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

// The shared machinery of the typed records (mavlink_messages.h): each record lists its
// fields once, in wire order with their byte offsets, and these templates read and write
// the little-endian payload from that list.
namespace nimbrel::mavlink {

static_assert(std::endian::native == std::endian::little, "payloads are copied as they lie in memory");

// One field of a record: the member it fills and where it lies in the payload.
template <auto Member>
struct Field
{
    static constexpr auto member = Member;
    std::size_t offset;
    std::string_view name;
};

template <auto Member>
constexpr Field<Member> field(std::size_t offset, std::string_view name)
{
    return {offset, name};
}

namespace detail {

template <typename T>
struct IsArray : std::false_type
{
};
template <typename T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type
{
};
template <typename T>
struct IsText : std::false_type
{
};
template <std::size_t N>
struct IsText<std::array<char, N>> : std::true_type
{
};

// NaN is sent as the one canonical quiet NaN, whatever bits it carried.
template <typename T>
T canonical(T value)
{
    if constexpr (std::is_same_v<T, float>)
        return std::isnan(value) ? std::bit_cast<float>(0x7FC00000u) : value;
    else if constexpr (std::is_same_v<T, double>)
        return std::isnan(value) ? std::bit_cast<double>(0x7FF8000000000000ull) : value;
    else
        return value;
}

template <typename T>
void store(uint8_t *at, const T &value)
{
    if constexpr (IsArray<T>::value) {
        for (std::size_t i = 0; i < value.size(); ++i)
            store(at + i * sizeof(value[0]), value[i]);
    } else {
        const T wire = canonical(value);
        std::memcpy(at, &wire, sizeof wire);
    }
}

template <typename T>
void appendValue(std::string &out, const T &value)
{
    if constexpr (IsText<T>::value) {
        out += '"';
        out += std::string_view(value.data(), std::find(value.begin(), value.end(), '\0') - value.begin());
        out += '"';
    } else if constexpr (IsArray<T>::value) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i)
                out += ", ";
            appendValue(out, value[i]);
        }
        out += ']';
    } else {
        char text[32];
        std::to_chars_result result;
        if constexpr (sizeof(T) == 1)
            result = std::to_chars(text, text + sizeof text, int(value)); // bytes as numbers, not characters
        else
            result = std::to_chars(text, text + sizeof text, value);
        out.append(text, result.ptr);
    }
}

} // namespace detail

// The record of a payload. A payload shorter than the record is read as if zero-filled.
template <typename Record>
Record decodeRecord(std::span<const uint8_t> payload)
{
    if (payload.size() < Record::msglen) {
        std::array<uint8_t, Record::msglen> padded{};
        std::copy(payload.begin(), payload.end(), padded.begin());
        return decodeRecord<Record>(padded);
    }
    Record record;
    std::apply([&](auto... fields) { (std::memcpy(&(record.*decltype(fields)::member), payload.data() + fields.offset,
                                                  sizeof(record.*decltype(fields)::member)), ...); },
               Record::fields());
    return record;
}

// Writes the whole payload (Record::msglen bytes) and gives its length; writes nothing and
// gives 0 when `payload` is too short.
template <typename Record>
std::size_t encodeRecord(const Record &record, std::span<uint8_t> payload)
{
    if (payload.size() < Record::msglen)
        return 0;
    std::apply([&](auto... fields) { (detail::store(payload.data() + fields.offset, record.*decltype(fields)::member), ...); },
               Record::fields());
    return Record::msglen;
}

// "HEARTBEAT {custom_mode: 3, type: 1, ...}", fields in wire order.
template <typename Record>
std::string describe(const Record &record)
{
    std::string out(Record::msgname);
    out += " {";
    bool first = true;
    std::apply([&](auto... fields) {
        ((out += first ? "" : ", ", first = false, out += fields.name, out += ": ",
          detail::appendValue(out, record.*decltype(fields)::member)), ...);
    }, Record::fields());
    out += '}';
    return out;
}

// The text of a char array field: up to its first NUL, or all of it.
template <std::size_t N>
std::string_view textOf(const std::array<char, N> &field)
{
    return {field.data(), static_cast<std::size_t>(std::find(field.begin(), field.end(), '\0') - field.begin())};
}

// Puts `text` into a char array field, cut to N characters and padded with NUL.
template <std::size_t N>
void setText(std::array<char, N> &field, std::string_view text)
{
    field.fill('\0');
    std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

// A list of record types, to handle every typed record alike.
template <typename... Record>
struct RecordList
{
    // Calls `visitor` with the decoded record when `frame` has a typed record; false otherwise.
    template <typename Visitor>
    static bool visit(const Frame &frame, Visitor &&visitor)
    {
        return ((frame.msgid == Record::msgid && (visitor(Record::decode(frame.payload)), true)) || ...);
    }
};

} // namespace nimbrel::mavlink
