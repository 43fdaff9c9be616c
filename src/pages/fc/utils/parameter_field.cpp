#include "parameter_field.h"

#include "number_text.h"
#include "telemetry_data.h"

#include <QLocale>
#include <cmath>
#include <limits>

ParameterField::ParameterField(Spec spec, QObject *parent)
    : QObject(parent), m_spec(std::move(spec)), m_value(m_spec.initial)
{
}

QString ParameterField::text() const
{
    return nimbrel::NumberText::shortestReal32(m_value);
}

std::optional<double> ParameterField::read(const QString &text) const
{
    bool ok = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    // The aircraft stores a 32-bit real: "inf", "nan" and numbers beyond its range are no value.
    if (!ok || !std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        return std::nullopt;
    switch (m_spec.accepts) {
    case Accepts::positive:
        return number > 0 ? std::optional(number) : std::nullopt;
    case Accepts::zeroOrMore:
        return number >= 0 ? std::optional(number) : std::nullopt;
    case Accepts::anyNumber:
        return number;
    }
    Q_UNREACHABLE();
}

bool ParameterField::takeFrom(const TelemetryData &record)
{
    const qsizetype index = record.parameterIndex(m_spec.name);
    if (index < 0)
        return false;
    const double value = record.parameters().at(index).value;
    if (value != m_value) {
        m_value = value;
        emit valueChanged();
    }
    if (!m_reported) {
        m_reported = true;
        emit reportedChanged();
    }
    return true;
}

void ParameterField::setLocal(double value)
{
    m_value = value;
    emit valueChanged();
}
