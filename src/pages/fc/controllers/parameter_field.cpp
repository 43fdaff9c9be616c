/*
 * Implements how a field reads and shows values: the view's text is the value in shortest 32-bit
 * form or its integer part, submitted text passes number parsing, then the documented range, then
 * the field's accept rule, and aircraft reports set the value and the reported flag.
 */
#include "parameter_field.h"

#include "number_input.h"
#include "number_text.h"
#include "telemetry_data.h"
#include "translator.h"

#include <cmath>

ParameterField::Choices ParameterField::Choices::of(std::initializer_list<std::pair<int, const char *>> entries)
{
    Choices choices;
    for (const auto &[value, label] : entries) {
        choices.values << value;
        choices.labels << QString::fromUtf8(label);
    }
    return choices;
}

// The documented range is looked up once by name; m_value starts at the spec's initial value.
ParameterField::ParameterField(FieldShape spec, QObject *parent)
    : QObject(parent), m_spec(std::move(spec)), m_range(ParameterRange::documented(m_spec.name)),
      m_value(m_spec.initial)
{
}

namespace {

QString shownText(double value, ParameterField::Shown shown)
{
    if (shown == ParameterField::Shown::wholeNumber)
        return QString::number(std::trunc(value), 'f', 0);
    return nimbrel::NumberText::shortestReal32(value);
}

} // namespace

QString ParameterField::text() const
{
    return shownText(m_value, m_spec.shown);
}

QString ParameterField::widestText() const
{
    QString widest = text();
    // Compares text lengths only, e.g. value "5" against bounds "-32767.0" and "32767.0" gives
    // "-32767.0"; a tie keeps the earlier text.
    if (m_range)
        for (const double bound : {m_range->min, m_range->max})
            if (const QString boundText = shownText(bound, m_spec.shown); boundText.size() > widest.size())
                widest = boundText;
    return widest;
}

QStringList ParameterField::choiceLabels() const
{
    return m_spec.choices ? m_spec.choices->labels : QStringList();
}

int ParameterField::choiceIndex() const
{
    if (!m_spec.choices || !m_reported)
        return -1;
    // Matches on the integer part, so a reported 2.9 selects the entry whose value is 2.
    const double whole = std::trunc(m_value);
    const QList<int> &values = m_spec.choices->values;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (double(values[i]) == whole)
            return int(i);
    return -1;
}

nimbrel::Result<double> ParameterField::read(const QString &text) const
{
    const nimbrel::Error invalid{nimbrel::fill(nimbrel::tr(QStringLiteral("fc.error.invalid_value")),
                                               {{QStringLiteral("value"), text.trimmed()}}),
                                 QStringLiteral("invalid")};
    const std::optional<double> number = nimbrel::NumberInput::read(text, nimbrel::NumberInput::Magnitude::real32);
    if (!number)
        return invalid;
    // The documented range is the aircraft's own rule, said with its bounds; the field's
    // own check still holds inside it.
    if (m_range && !m_range->contains(*number))
        return nimbrel::Error{m_range->refusal(m_spec.name), QStringLiteral("out_of_range")};
    switch (m_spec.accepts) {
    case Accepts::positive:
        return *number > 0 ? nimbrel::Result<double>(*number) : invalid;
    case Accepts::zeroOrMore:
        return *number >= 0 ? nimbrel::Result<double>(*number) : invalid;
    case Accepts::anyNumber:
        return *number;
    }
    Q_UNREACHABLE();
}

void ParameterField::restore()
{
    // Nothing changes; the signal alone makes the view re-read text and drop the typed entry.
    emit valueChanged();
}

std::optional<double> ParameterField::choice(int index) const
{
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
    // The first report emits valueChanged even when the value equals the initial one, so
    // choiceIndex, which was -1 until now, updates.
    if (!m_reported) {
        m_reported = true;
        emit reportedChanged();
        emit valueChanged(); // the selected entry appears with the report
    }
}

bool ParameterField::takeFrom(const TelemetryData &record)
{
    const qsizetype index = record.parameterIndex(m_spec.name);
    // A negative index means the record lacks the parameter; both the value and the reported flag
    // stay as they were.
    if (index < 0)
        return false;
    take(record.parameters().at(index).value);
    return true;
}

void ParameterField::setLocal(double value)
{
    // Unlike take, emits even for an unchanged value and leaves the reported flag as it is.
    m_value = value;
    emit valueChanged();
}
