/*
 * Backs the number panel for one parameter. The constructor fixes the starting text and the suffix
 * shown beside the field, and value() reads the current text into a double, or into an error the
 * panel can show.
 */
#include "numeric_edit.h"

#include "number_text.h"

#include <QLocale>
#include <cmath>
#include <limits>

using nimbrel::NumberText::shortestReal32;

NumericEdit::NumericEdit(const Parameter &parameter, const QString &units, QObject *parent)
    : QObject(parent), m_parameter(parameter), m_initialText(shortestReal32(parameter.value)),
      m_suffix(units), m_text(m_initialText)
{
    // With a range, the range replaces the bare units; e.g. min 0, max 100 and units "m" give "(0
    // - 100) m".
    if (parameter.hasRange()) {
        m_suffix = QLatin1Char('(') + shortestReal32(parameter.min) + QStringLiteral(" - ")
            + shortestReal32(parameter.max) + QLatin1Char(')');
        if (!units.isEmpty())
            m_suffix += QLatin1Char(' ') + units;
    }
}

nimbrel::Result<double> NumericEdit::value() const
{
    // A comma is never a thousands separator here: "12,5" is refused, not read as 125.
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    // Qt reads "inf" and "nan" as numbers: the autopilot would ignore them.
    const double number = locale.toDouble(m_text.trimmed(), &ok);
    // The float limit keeps only values a 32-bit parameter can hold: "1e39" is a finite double but
    // is refused.
    if (!ok || !std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return nimbrel::Error{QStringLiteral("not a number: ") + m_text, QStringLiteral("invalid")};
    if (m_parameter.hasRange() && (number < m_parameter.min || number > m_parameter.max))
        return nimbrel::Error{QStringLiteral("outside the range: ") + m_text, QStringLiteral("out_of_range")};
    return number;
}
