#include "threshold_text.h"

#include "number_text.h"

#include <cmath>

ThresholdText::ThresholdText(QObject *parent) : QObject(parent) {}

QString ThresholdText::format(double value)
{
    return nimbrel::NumberText::shortest(value);
}

// Infinity would pass "not NaN, not negative", but the settings file cannot hold it: the
// value would fall back to its default at the next start.
std::optional<double> ThresholdText::parse(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value == 0 ? 0.0 : value;
}

QVariant ThresholdText::read(const QString &text) const
{
    const auto value = parse(text);
    return value ? QVariant(*value) : QVariant();
}
