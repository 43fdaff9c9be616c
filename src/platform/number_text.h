#pragma once

#include <QString>

namespace nimbrel::NumberText {

// The shortest text that reads back as the same double, with ".0" on whole numbers:
// 120 -> "120.0", 0.1 -> "0.1", 1e-7 -> "1e-7", 1e21 -> "1e+21", NaN -> "NaN".
QString shortest(double value);

// Fixed decimals: 1.25 -> "1.3" for one decimal is decided by the exact binary value.
QString fixed(double value, int decimals);

} // namespace nimbrel::NumberText
