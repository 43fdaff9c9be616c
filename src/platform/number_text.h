#pragma once

#include <QString>

namespace nimbrel::NumberText {

// The shortest text that reads back as the same double, with ".0" on whole numbers:
// 120 -> "120.0", 0.1 -> "0.1", 1e-7 -> "1e-7", 1e21 -> "1e+21", NaN -> "NaN".
QString shortest(double value);

// The same form for a value that travelled as a 32-bit real (a parameter): a fraction is
// the shortest text that reads back as the same float, so 0.1f reads "0.1" rather than
// "0.10000000149011612"; a whole number keeps every digit (4294967296.0). A value no
// float holds exactly keeps its double form.
QString shortestReal32(double value);

// Fixed decimals: 1.25 -> "1.3" for one decimal is decided by the exact binary value.
QString fixed(double value, int decimals);

// What a read-out shows when it has no value (no live link, nothing known): "--".
const QString &noValue();

// A reading with fixed decimals, or the no-value form for a value that is not known (NaN)
// or no reading at all (an infinity).
QString reading(double value, int decimals);
// The same followed by `unit`; the no-value form stands alone.
QString reading(double value, int decimals, const QString &unit);

} // namespace nimbrel::NumberText
