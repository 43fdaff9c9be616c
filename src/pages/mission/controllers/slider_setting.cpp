/*
 * A slider card over one numeric field. refreshControl shows the read value clamped into the
 * range. Slide, the step buttons and typed entry all write through the writer at once rather than
 * setting the shown value, so the display follows the stored field.
 */
#include "slider_setting.h"

#include "number_input.h"
#include "number_text.h"

#include <cmath>

SliderSetting::SliderSetting(QString titleKey, QString descriptionKey, Range range, QString unit, Reader read,
                             Writer write, QObject *parent)
    : WaypointSettingCard(std::move(titleKey), std::move(descriptionKey), parent),
      m_range(range),
      m_unit(std::move(unit)),
      m_read(std::move(read)),
      m_write(std::move(write))
{
}

double SliderSetting::clampIntoRange(double value, double min, double max)
{
    // NaN is shown as max. With a range of 0 to 500, NaN shows 500.
    if (std::isnan(value) || value > max)
        return max;
    // With min 0, -0 satisfies <= 0, so min (+0) is returned and the chip never reads "-0.0".
    return value <= min ? min : value; // and -0 shows as 0
}

void SliderSetting::refreshControl(const BaseWaypoint &waypoint)
{
    setValue(clampIntoRange(m_read(waypoint), m_range.min, m_range.max));
}

QString SliderSetting::valueText() const
{
    return inputText() + QLatin1Char(' ') + m_unit;
}

QString SliderSetting::inputText() const
{
    return nimbrel::NumberText::fixed(value(), 1);
}

void SliderSetting::slide(double value)
{
    m_write(value);
}

void SliderSetting::decrease()
{
    // Steps from the shown, clamped value. For a range of 0 to 100 with 20 divisions, the step is
    // 5, and a shown 100 writes 95.
    if (canDecrease())
        m_write(value() - stepSize());
}

void SliderSetting::increase()
{
    if (canIncrease())
        m_write(value() + stepSize());
}

bool SliderSetting::enter(const QString &text)
{
    const std::optional<double> number = nimbrel::NumberInput::read(text, nimbrel::NumberInput::Magnitude::real32);
    // The bounds are inclusive, so typing exactly min or max is written. The text is read with
    // 32-bit float magnitude.
    if (!number || *number < m_range.min || *number > m_range.max)
        return false;
    m_write(*number);
    return true;
}
