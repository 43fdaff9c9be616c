#include "number_input.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace nimbrel::NumberInput {

std::optional<double> read(const QString &text, Magnitude magnitude)
{
    static const QRegularExpression plainDecimal(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    if (!plainDecimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    // With real32, "1e39" parses as a finite double but exceeds the float maximum (about 3.4e38),
    // so it reads as no number.
    const double largest = magnitude == Magnitude::real32 ? double(std::numeric_limits<float>::max())
                                                          : std::numeric_limits<double>::max();
    if (!ok || !std::isfinite(number) || std::fabs(number) > largest)
        return std::nullopt;
    // -0.0 compares equal to 0, so a typed "-0" returns +0.0.
    return number == 0 ? 0.0 : number;
}

} // namespace nimbrel::NumberInput
