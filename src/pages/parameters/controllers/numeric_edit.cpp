/*
 * Holds one parameter's number editor. The suffix joins the range bounds with the unit, and
 * value() parses the edited text and checks it against the range.
 */
#include "numeric_edit.h"

#include "number_input.h"
#include "number_text.h"

NumericEdit::NumericEdit(const Parameter &parameter, const QString &units, QObject *parent)
    : QObject(parent), m_parameter(parameter), m_range(ParameterRange::of(parameter)),
      m_initialText(nimbrel::NumberText::shortestReal32(parameter.value)), m_suffix(units), m_text(m_initialText)
{
    // With a range, the suffix is the bounds text followed by a space and the unit; without one,
    // it is the unit alone.
    if (m_range) {
        m_suffix = m_range->boundsText();
        if (!units.isEmpty())
            m_suffix += QLatin1Char(' ') + units;
    }
}

nimbrel::Result<double> NumericEdit::value() const
{
    const std::optional<double> number = nimbrel::NumberInput::read(m_text, nimbrel::NumberInput::Magnitude::real32);
    if (!number)
        return nimbrel::Error{QStringLiteral("not a number: ") + m_text, QStringLiteral("invalid")};
    if (m_range && !m_range->contains(*number))
        return nimbrel::Error{m_range->refusal(m_parameter.name), QStringLiteral("out_of_range")};
    return *number;
}
