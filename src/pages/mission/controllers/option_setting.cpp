/*
 * A card of fixed choices over one numeric field. refreshControl reads the field, cuts it towards
 * zero and selects an option only when one has exactly that value. choose writes the option's
 * value straight through the writer and sets nothing itself.
 */
#include "option_setting.h"

#include <cmath>
#include <limits>

OptionSetting::OptionSetting(QString titleKey, QString descriptionKey, QList<Option> options, Reader read,
                             Writer write, QObject *parent)
    : WaypointSettingCard(std::move(titleKey), std::move(descriptionKey), parent),
      m_options(std::move(options)),
      m_read(std::move(read)),
      m_write(std::move(write))
{
}

QVariantList OptionSetting::options() const
{
    QVariantList list;
    for (const Option &option : m_options)
        list << QVariantMap{{QStringLiteral("value"), option.value}, {QStringLiteral("titleKey"), option.titleKey}};
    return list;
}

std::optional<int> OptionSetting::wholeNumber(double value)
{
    const double whole = std::trunc(value);
    // A downloaded item may hold any real: only what an int holds converts.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(whole);
}

void OptionSetting::refreshControl(const BaseWaypoint &waypoint)
{
    const std::optional<int> whole = wholeNumber(m_read(waypoint));
    const bool offered = whole && std::any_of(m_options.begin(), m_options.end(),
                                              [&](const Option &option) { return option.value == *whole; });
    // No match selects a null QVariant, so the page highlights no option.
    setSelected(offered ? QVariant(*whole) : QVariant());
}

void OptionSetting::choose(int value)
{
    m_write(value);
}
