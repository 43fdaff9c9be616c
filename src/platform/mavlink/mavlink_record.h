#pragma once

#include "mavlink_frame.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// The shared machinery of the typed records (mavlink_messages.h): each record lists its
// fields once, in wire order with their byte offsets, and these templates read and write
// the little-endian payload from that list. A record's fields(), decode() and encode() are
// templates over the record itself, so that a translation unit builds the layout of only
// the records it uses: the whole message set's would cost seconds in every one.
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

// A record's fields, one base each (every field is a type of its own). Lighter to build
// than a std::tuple, which matters over some three hundred records.
template <typename... Fields>
struct FieldList : Fields...
{
};
template <typename... Fields>
FieldList(Fields...) -> FieldList<Fields...>;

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

// Each over all fields in one fold, not a function per field: that is what keeps the
// whole message set quick to build where every record is used.
template <typename Record, typename... Fields>
void readFields(Record &record, const uint8_t *payload, const FieldList<Fields...> &fields)
{
    (std::memcpy(&(record.*Fields::member), payload + static_cast<const Fields &>(fields).offset,
                 sizeof(record.*Fields::member)),
     ...);
}

template <typename Record, typename... Fields>
void writeFields(const Record &record, uint8_t *payload, const FieldList<Fields...> &fields)
{
    (store(payload + static_cast<const Fields &>(fields).offset, record.*Fields::member), ...);
}

template <typename Record, typename... Fields>
void describeFields(std::string &out, const Record &record, const FieldList<Fields...> &fields)
{
    bool first = true;
    ((out += first ? "" : ", ", first = false, out += static_cast<const Fields &>(fields).name, out += ": ",
      appendValue(out, record.*Fields::member)),
     ...);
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
    detail::readFields(record, payload.data(), Record::fields());
    return record;
}

// Writes the whole payload (Record::msglen bytes) and gives its length; writes nothing and
// gives 0 when `payload` is too short.
template <typename Record>
std::size_t encodeRecord(const Record &record, std::span<uint8_t> payload)
{
    if (payload.size() < Record::msglen)
        return 0;
    detail::writeFields(record, payload.data(), Record::fields());
    return Record::msglen;
}

// "HEARTBEAT {custom_mode: 3, type: 1, ...}", fields in wire order.
template <typename Record>
std::string describe(const Record &record)
{
    std::string out(Record::msgname);
    out += " {";
    detail::describeFields(out, record, Record::fields());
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

// A list of record types, to handle every typed record alike. Tables of one function per
// record rather than folds over the list: a fold over the whole message set is deeper than
// compilers nest.
template <typename... Record>
struct RecordList
{
    static constexpr std::size_t size = sizeof...(Record);

    // Calls `visitor` with the decoded record when `frame` has a typed record; false otherwise.
    template <typename Visitor>
    static bool visit(const Frame &frame, Visitor &&visitor)
    {
        static constexpr uint32_t ids[] = {Record::msgid...};
        const auto found = std::find(std::begin(ids), std::end(ids), frame.msgid);
        if (found == std::end(ids))
            return false;
        using Call = void (*)(const Frame &, std::remove_reference_t<Visitor> &);
        static constexpr Call calls[] = {&decodeFor<Record, std::remove_reference_t<Visitor>>...};
        calls[found - std::begin(ids)](frame, visitor);
        return true;
    }

    // Calls `visitor.template operator()<R>()` with R the record at `index` of the list.
    template <typename Visitor>
    static void at(std::size_t index, Visitor &&visitor)
    {
        using Call = void (*)(std::remove_reference_t<Visitor> &);
        static constexpr Call calls[] = {&callFor<Record, std::remove_reference_t<Visitor>>...};
        if (index < size)
            calls[index](visitor);
    }

    // `visitor.template operator()<R>()` for every record R of the list, in order.
    template <typename Visitor>
    static void forEach(Visitor &&visitor)
    {
        for (std::size_t index = 0; index < size; ++index)
            at(index, visitor);
    }

private:
    template <typename R, typename Visitor>
    static void decodeFor(const Frame &frame, Visitor &visitor)
    {
        visitor(R::decode(frame.payload));
    }
    template <typename R, typename Visitor>
    static void callFor(Visitor &visitor)
    {
        visitor.template operator()<R>();
    }
};

} // namespace nimbrel::mavlink
