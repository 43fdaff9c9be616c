/*
 * Formats alert thresholds for display with the shortest number text, and parses typed text with
 * NumberInput. read hands QML the parsed number, or undefined when parse refuses the text.
 */
#include "threshold_text.h"

#include "number_input.h"
#include "number_text.h"

ThresholdText::ThresholdText(QObject *parent) : QObject(parent) {}

QString ThresholdText::format(double value)
{
    return nimbrel::NumberText::shortest(value);
}

std::optional<double> ThresholdText::parse(const QString &text)
{
    const std::optional<double> value = nimbrel::NumberInput::read(text);
    // Both ends count as valid: exactly 0 and exactly AppState::kLargestThreshold are accepted,
    // and anything NumberInput cannot read is refused.
    if (!value || *value < 0 || *value > AppState::kLargestThreshold)
        return std::nullopt;
    return value;
}

QVariant ThresholdText::read(const QString &text) const
{
    const auto value = parse(text);
    return value ? QVariant(*value) : QVariant();
}
