#include "bitmask_selection.h"

#include "mavlink_enums.h"

#include <bit>
#include <cmath>

namespace {

namespace mavlink = nimbrel::mavlink;

// Bit numbers of 64 and above are never set.
uint64_t bitOf(int bit)
{
    return bit >= 0 && bit < 64 ? uint64_t(1) << bit : 0;
}

// A float holds a whole number exactly when its significant bits, from the highest set
// one to the lowest, are at most 24.
bool fitsReal32(uint64_t magnitude)
{
    return magnitude == 0 || (magnitude >> std::countr_zero(magnitude)) < (uint64_t(1) << 24);
}

} // namespace

BitmaskSelection::Width BitmaskSelection::Width::of(int paramType)
{
    switch (paramType) {
    case mavlink::MAV_PARAM_TYPE_UINT8:
        return {8, false};
    case mavlink::MAV_PARAM_TYPE_INT8:
        return {8, true};
    case mavlink::MAV_PARAM_TYPE_UINT16:
        return {16, false};
    case mavlink::MAV_PARAM_TYPE_INT16:
        return {16, true};
    case mavlink::MAV_PARAM_TYPE_UINT32:
        return {32, false};
    case mavlink::MAV_PARAM_TYPE_INT32:
        return {32, true};
    case mavlink::MAV_PARAM_TYPE_UINT64:
        return {64, false};
    default:
        return {64, true};
    }
}

BitmaskSelection::BitmaskSelection(const Parameter &parameter, std::span<const ParameterMetadataEntry::Label> bits,
                                   QObject *parent)
    : QObject(parent), m_name(parameter.name), m_width(Width::of(parameter.type))
{
    // Whole values only reach here; one beyond 64 bits starts with no bit set.
    const double whole = std::trunc(parameter.value);
    if (std::isfinite(whole) && std::fabs(whole) < 0x1p63)
        m_start = uint64_t(int64_t(whole));
    if (m_width.bits < 64)
        m_start &= (uint64_t(1) << m_width.bits) - 1;
    for (const auto &label : bits) {
        m_bits << label.key();
        m_listed |= bitOf(label.key());
        m_states << ((m_start & bitOf(label.key())) != 0);
        m_cells << QVariantMap{{QStringLiteral("bit"), label.key()},
                               {QStringLiteral("text"), QString::number(label.key()) + QStringLiteral(": ") + label.text()}};
    }
}

nimbrel::Result<double> BitmaskSelection::_calculateBitmaskValue() const
{
    uint64_t bits = m_start & ~m_listed;
    for (qsizetype i = 0; i < m_bits.size(); ++i)
        if (m_states.at(i))
            bits |= bitOf(m_bits.at(i));
    if (m_width.bits < 64 && (bits >> m_width.bits) != 0)
        return nimbrel::Error{QStringLiteral("a bit beyond the parameter's integer width"), QStringLiteral("out_of_range")};
    // The top bit of a signed integer is its sign: the value goes out negative, as the
    // aircraft reports it.
    const bool negative = m_width.isSigned && ((bits >> (m_width.bits - 1)) & 1) != 0;
    const uint64_t signBits = m_width.bits < 64 ? ~((uint64_t(1) << m_width.bits) - 1) : 0;
    const uint64_t magnitude = negative ? 0 - (bits | signBits) : bits;
    if (!fitsReal32(magnitude))
        return nimbrel::Error{QStringLiteral("a 32-bit real cannot carry the value exactly"), QStringLiteral("unrepresentable")};
    return negative ? -double(magnitude) : double(magnitude);
}

nimbrel::Result<double> BitmaskSelection::toggle(int index)
{
    if (index < 0 || index >= m_states.size())
        return nimbrel::Error{QStringLiteral("no such bit"), QStringLiteral("no_bit")};
    m_states[index] = !m_states.at(index);
    auto value = _calculateBitmaskValue();
    if (!value)
        m_states[index] = !m_states.at(index);
    else
        emit statesChanged();
    return value;
}
