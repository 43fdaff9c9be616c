/*
 * Turns submitted text into a value the field accepts, turns a reported value into the field's
 * text and selected choice, and notes the parameter's first report.
 */
#include "parameter_field.h"

#include "number_text.h"
#include "telemetry_data.h"

#include <QLocale>
#include <cmath>
#include <limits>

// Values and labels keep the entries' order, so choiceIndex's position i names labels[i].
ParameterField::Choices ParameterField::Choices::of(std::initializer_list<std::pair<int, const char *>> entries)
{
    Choices choices;
    for (const auto &[value, label] : entries) {
        choices.values << value;
        choices.labels << QString::fromUtf8(label);
    }
    return choices;
}

ParameterField::ParameterField(Spec spec, QObject *parent)
    : QObject(parent), m_spec(std::move(spec)), m_value(m_spec.initial)
{
}

QString ParameterField::text() const
{
    // Whole-number fields drop the fraction rather than round it: 2.9 shows as "2".
    if (m_spec.shown == Shown::wholeNumber)
        return QString::number(std::trunc(m_value), 'f', 0);
    return nimbrel::NumberText::shortestReal32(m_value);
}

QStringList ParameterField::choiceLabels() const
{
    return m_spec.choices ? m_spec.choices->labels : QStringList();
}

int ParameterField::choiceIndex() const
{
    // No entry is selected before the first report or for a value matching none; the value is
    // truncated first, so 3.7 selects the entry 3.
    if (!m_spec.choices || !m_reported)
        return -1;
    const double whole = std::trunc(m_value);
    const QList<int> &values = m_spec.choices->values;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (double(values[i]) == whole)
            return int(i);
    return -1;
}

std::optional<double> ParameterField::read(const QString &text) const
{
    bool ok = false;
    // The C locale reads "1.5" whatever the operator's locale, after the surrounding spaces are
    // trimmed.
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    // The aircraft stores a 32-bit real: "inf", "nan" and numbers beyond its range are no value.
    if (!ok || !std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        return std::nullopt;
    // Zero is refused by positive and taken by zeroOrMore: "0" writes nothing to a positive field.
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

std::optional<double> ParameterField::choice(int index) const
{
    // An index outside the list, -1 included, gives no value.
    if (!m_spec.choices || index < 0 || index >= m_spec.choices->values.size())
        return std::nullopt;
    return double(m_spec.choices->values[index]);
}

void ParameterField::take(double value)
{
    if (value != m_value) {
        m_value = value;
        emit valueChanged();
    }
    // The first report flips reported once; later reports emit only on a changed value.
    if (!m_reported) {
        m_reported = true;
        emit reportedChanged();
        emit valueChanged(); // the selected entry appears with the report
    }
}

bool ParameterField::takeFrom(const TelemetryData &record)
{
    const qsizetype index = record.parameterIndex(m_spec.name);
    if (index < 0)
        return false;
    take(record.parameters().at(index).value);
    return true;
}

void ParameterField::setLocal(double value)
{
    m_value = value;
    emit valueChanged();
}
