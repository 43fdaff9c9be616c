/*
 * Builds the named-value dialog's cells from the documented labels and marks the cell whose key
 * equals the parameter's truncated value; keyAt maps a tapped cell back to its key.
 */
#include "enum_selection.h"

#include <cmath>
#include <limits>

namespace {

// The value's integer part, truncated toward zero, when a documented key can be it.
std::optional<int> integerPart(double value)
{
    // NaN and infinities have no integer part, so no cell is marked.
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    // Outside int32, int(whole) would not be a valid conversion; a value of 3e9, for example,
    // marks nothing.
    if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int(whole);
}

} // namespace

EnumSelection::EnumSelection(const Parameter &parameter, std::span<const ParameterMetadataEntry::Label> values,
                             QObject *parent)
    : QObject(parent), m_name(parameter.name)
{
    const std::optional<int> current = integerPart(parameter.value);
    for (const auto &label : values) {
        // When the documentation lists a key twice, only the first label with it is marked; a
        // value of 2.7 truncates to 2 and marks the first label keyed 2.
        const bool marked = current == label.key() && m_markedIndex < 0;
        if (marked)
            m_markedIndex = int(m_keys.size());
        m_keys << label.key();
        m_cells << QVariantMap{{QStringLiteral("key"), label.key()},
                               {QStringLiteral("text"), QString::number(label.key()) + QStringLiteral(": ") + label.text()},
                               {QStringLiteral("marked"), marked}};
    }
}

std::optional<int> EnumSelection::keyAt(int index) const
{
    // An index outside the cells gives no key, and chooseValue then writes nothing.
    if (index < 0 || index >= m_keys.size())
        return std::nullopt;
    return m_keys.at(index);
}
