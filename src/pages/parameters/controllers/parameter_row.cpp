/*
 * Turns a parameter and its documentation into display fields. A documented choice or bitmask with
 * a whole value gets its own kind and text. Everything else is a plain number with its unit, the
 * edit mark when there is no unit, and any range.
 */
#include "parameter_row.h"

#include "number_text.h"
#include "parameter_metadata.h"
#include "parameter_range.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

using nimbrel::NumberText::fixed;
using nimbrel::NumberText::shortestReal32;

// A whole value without decimals; 0 without its sign.
QString wholeText(double value)
{
    // Also catches -0.0, which compares equal to 0.
    if (value == 0)
        return QStringLiteral("0");
    // Below 2^62 the whole value converts to qint64 exactly; larger ones are formatted by fixed
    // with no decimals.
    if (std::fabs(value) < 0x1p62)
        return QString::number(qint64(value));
    return fixed(value, 0);
}

// Two decimals, unless they read back as another float than the one the aircraft holds
// (0.0001 is not "0.00"): then the shortest text that reads back as the same float.
QString fractionText(double value)
{
    const QString twoDecimals = fixed(value, 2);
    // The comparison is done as floats. For example, 0.0001 gives "0.00", which reads back as 0
    // and not 0.0001f, so the shortest form is used instead.
    if (float(twoDecimals.toDouble()) == float(value))
        return twoDecimals;
    return shortestReal32(value);
}

std::optional<QString> labelOf(std::span<const ParameterMetadataEntry::Label> labels, double value)
{
    // Converting a double outside int32 to int is not valid, so such values get no label.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    const int key = int(value);
    for (const auto &label : labels)
        if (label.key() == key)
            return label.text();
    return std::nullopt;
}

} // namespace

bool ParameterRow::isWhole(double value)
{
    return std::isfinite(value) && value == std::trunc(value);
}

ParameterRow ParameterRow::of(const Parameter &parameter)
{
    return of(parameter, ParameterMetadata::getMetadata(parameter.name));
}

ParameterRow ParameterRow::of(const Parameter &parameter, const ParameterMetadataEntry *entry)
{
    ParameterRow row;
    const double value = parameter.value;
    const bool whole = isWhole(value);
    if (entry && whole) {
        if (const auto values = entry->values()) {
            row.kind = Kind::Enumerated;
            row.markIcon = QStringLiteral("list");
            // A key without a label shows the value's shortest form instead.
            row.valueText = labelOf(*values, value).value_or(shortestReal32(value));
            return row;
        }
        // Beyond 64 bits a value is no bitmask any more.
        if (entry->bitmask() && std::fabs(value) < 0x1p63) {
            row.kind = Kind::Bitmask;
            row.markIcon = QStringLiteral("checklist");
            row.valueText = value == 0 ? QStringLiteral("0 (None)") : wholeText(value);
            return row;
        }
    }
    if (entry)
        row.unitText = entry->units().value_or(QString());
    // The edit mark appears only for a number with no unit.
    if (row.unitText.isEmpty())
        row.markIcon = QStringLiteral("edit");
    if (whole)
        row.valueText = wholeText(value);
    else
        row.valueText = std::isfinite(value) ? fractionText(value) : shortestReal32(value);
    // The range comes from ParameterRange::of the parameter, separately from the entry used above.
    if (const std::optional<ParameterRange> range = ParameterRange::of(parameter))
        row.rangeText = range->boundsText();
    return row;
}
