#pragma once

#include <QString>
#include <optional>

namespace nimbrel::NumberInput {

// How large a typed number may be: a double's range, or a 32-bit real's (a parameter).
enum class Magnitude { real64, real32 };

// The number an operator typed: a plain decimal with an optional sign, fraction and
// exponent ("-12.5", ".5", "1e-3"), white space around it allowed. Group separators
// ("1,500"), hex, "inf", "nan", an empty text and a number beyond `magnitude` are no
// number: a typo must never become a value sent to an aircraft. A typed minus zero reads 0.
std::optional<double> read(const QString &text, Magnitude magnitude = Magnitude::real64);

} // namespace nimbrel::NumberInput
