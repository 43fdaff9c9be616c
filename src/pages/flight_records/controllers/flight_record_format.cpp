/*
 * Turns a flight's statistics into the short texts of the record list. Durations use the
 * translator's unit words; lengths and speeds use fixed-decimal numbers with metric suffixes. Each
 * function stands alone and keeps no state.
 */
#include "flight_record_format.h"

#include "number_text.h"
#include "translator.h"

#include <algorithm>

using nimbrel::NumberText::fixed;

namespace {

// Puts the number first and the translated unit straight after it, with no space between them.
QString amount(int value, const char *unitKey)
{
    return QString::number(value) + nimbrel::tr(unitKey);
}

} // namespace

QString FlightRecordFormat::duration(int seconds)
{
    // A negative input is clamped, so -5 reads the same as 0, which is 0 plus the second unit.
    seconds = std::max(seconds, 0);
    const int minutes = seconds / 60;
    // Seconds left over are dropped from an hour on. For example, 3725 s gives 62 minutes, which
    // is 1 hour plus 2 minutes, and the 5 seconds vanish.
    if (minutes >= 60) {
        const int rest = minutes % 60;
        return amount(minutes / 60, "display.unit.hour") + (rest > 0 ? amount(rest, "display.unit.minute") : QString());
    }
    if (minutes >= 1) {
        // For example, 61 s gives 1 minute with a rest of 1, so the text is the minute part plus 1
        // second; 120 s gives 2 minutes and no second part.
        const int rest = seconds % 60;
        return amount(minutes, "display.unit.minute") + (rest > 0 ? amount(rest, "display.unit.second") : QString());
    }
    return amount(seconds, "display.unit.second");
}

QString FlightRecordFormat::distance(double metres)
{
    // For example, 1500 m gives 1.5, printed with two decimals and the km suffix.
    if (metres >= 1000)
        return fixed(metres / 1000, 2) + QStringLiteral("km");
    return fixed(metres, 1) + QStringLiteral("m");
}

QString FlightRecordFormat::altitude(double metres)
{
    return fixed(metres, 1) + QStringLiteral("m");
}

QString FlightRecordFormat::speed(double kilometresPerHour)
{
    return fixed(kilometresPerHour, 1) + QStringLiteral("km/h");
}
