/*
 * Builds a parameter's allowed range, from the parameter's own bounds when it has them or else
 * from the built-in documentation, and writes that range as text for a bounds label and for the
 * refusal of an out-of-range value.
 */
#include "parameter_range.h"

#include "number_text.h"
#include "parameter_metadata.h"
#include "translator.h"

#include <variant>

namespace {

using nimbrel::NumberText::shortestReal32;

// A bound as a sentence says it: "100", "3.142".
QString boundWord(double value)
{
    QString text = shortestReal32(value);
    // A result such as "100.0" becomes "100"; "3.142" is left as it is.
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

QString unitsOf(const ParameterMetadataEntry *entry)
{
    return entry ? entry->units().value_or(QString()) : QString();
}

} // namespace

std::optional<ParameterRange> ParameterRange::documented(QStringView name)
{
    const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(name);
    // Real bounds are the documented range; whole ones come from the named values or
    // stand for no range at all.
    if (!entry || entry->values() || !std::holds_alternative<double>(entry->min()))
        return std::nullopt;
    return ParameterRange{std::get<double>(entry->min()), std::get<double>(entry->max()), unitsOf(entry)};
}

std::optional<ParameterRange> ParameterRange::of(const Parameter &parameter)
{
    // The parameter's own bounds take precedence; the documentation then supplies only the units,
    // empty when it has no entry.
    if (parameter.hasRange())
        return ParameterRange{parameter.min, parameter.max, unitsOf(ParameterMetadata::getMetadata(parameter.name))};
    return documented(parameter.name);
}

QString ParameterRange::boundsText() const
{
    return QLatin1Char('(') + shortestReal32(min) + QStringLiteral(" - ") + shortestReal32(max) + QLatin1Char(')');
}

QString ParameterRange::refusal(const QString &name) const
{
    // The unit gets its leading space only when there is one, so an empty unit adds nothing to the
    // message.
    return nimbrel::fill(nimbrel::tr(QStringLiteral("parameters.error.outside_range")),
                         {{QStringLiteral("name"), name},
                          {QStringLiteral("min"), boundWord(min)},
                          {QStringLiteral("max"), boundWord(max)},
                          {QStringLiteral("unit"), units.isEmpty() ? QString() : QLatin1Char(' ') + units}});
}
