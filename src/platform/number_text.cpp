/*
 * Turns numbers into display text. shortest and shortestReal32 take the shortest digits that read
 * back to the same value, then place the decimal point themselves. Values of magnitude 1e21 or
 * more, or below 1e-6, use exponent form; the rest are written plainly, with whole numbers ending
 * in ".0". fixed and reading give a set number of decimals, and reading shows "--" for values that
 * are not finite.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace nimbrel::NumberText {

namespace {

// Splits the shortest round-trip digits of |value| (as a double, or as a float for the
// 32-bit form) into digits and a decimal exponent such that value = 0.d1d2d3... x 10^exponent.
template <typename Real>
void shortestDigits(Real value, std::string &digits, int &exponent)
{
    char buffer[64];
    // Scientific format without a precision yields the shortest round-trip digits; fabs keeps the
    // sign out of the text.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific);
    Q_UNUSED(ec);
    const std::string text(buffer, end);
    const auto ePos = text.find('e');
    const std::string mantissa = text.substr(0, ePos);
    // to_chars writes d.ddde±X; shifting to the 0.ddd form adds one, so "1.25e+02" gives digits
    // "125" and exponent 3.
    exponent = std::stoi(text.substr(ePos + 1)) + 1;
    digits.clear();
    for (char c : mantissa)
        if (c != '.')
            digits += c;
    // Trailing zeros go, but at least one digit always stays.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

template <typename Real>
QString shortestOf(Real value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    std::string digits;
    int exponent = 0;
    shortestDigits(value, digits, exponent);
    std::string out = std::signbit(value) ? "-" : "";
    const int count = int(digits.size());
    // Example: digits "15" with exponent 23 give "1.5e+22".
    if (exponent > 21 || exponent <= -6) {
        out += digits.substr(0, 1);
        if (count > 1)
            out += "." + digits.substr(1);
        const int e = exponent - 1;
        out += e < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(e));
    } else if (exponent <= 0) {
        // Example: 0.00125 has digits "125" and exponent -2, giving "0.00125".
        out += "0." + std::string(size_t(-exponent), '0') + digits;
    } else if (exponent >= count) {
        // Example: 1500 has digits "15" and exponent 4, giving "1500.0".
        out += digits + std::string(size_t(exponent - count), '0') + ".0";
    } else {
        // Example: 12.5 has digits "125" and exponent 2, giving "12.5".
        out += digits.substr(0, size_t(exponent)) + "." + digits.substr(size_t(exponent));
    }
    return QString::fromStdString(out);
}

} // namespace

QString shortest(double value)
{
    return shortestOf(value);
}

QString shortestReal32(double value)
{
    const auto single = float(value);
    // Whole numbers keep every digit; only a fraction or an exponent form would show the
    // widening.
    const bool exactDigits = value == std::trunc(value) && std::fabs(value) < 1e21;
    // A value that is exactly a float shows the float's digits: 0.1f widened to a double prints
    // "0.1", not "0.10000000149011612".
    return double(single) == value && !exactDigits ? shortestOf(single) : shortestOf(value);
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

const QString &noValue()
{
    static const QString text = QStringLiteral("--");
    return text;
}

QString reading(double value, int decimals)
{
    // NaN and infinities show as "--" instead of fixed-decimal text.
    return std::isfinite(value) ? fixed(value, decimals) : noValue();
}

QString reading(double value, int decimals, const QString &unit)
{
    // The unit follows finite readings only; "--" stands alone.
    return std::isfinite(value) ? fixed(value, decimals) + unit : noValue();
}

} // namespace nimbrel::NumberText
