#pragma once

#include "waypoint_setting_card.h"

// A card with a slider control: the value as text on a chip (a tap opens the typed
// input), a slider in steps of (max - min) / divisions, and minus and plus buttons that
// move one step. The value is the stored one clamped into the range; showing it changes
// nothing stored. Every change is written at once.
class SliderSetting : public WaypointSettingCard
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a settings panel makes its cards")
    NIMBREL_OBSERVABLE_RO_P(OnChange, double, value, setValue, 0.0)
    Q_PROPERTY(double min READ min CONSTANT)
    Q_PROPERTY(double max READ max CONSTANT)
    Q_PROPERTY(double stepSize READ stepSize CONSTANT)
    Q_PROPERTY(QString unit READ unit CONSTANT)
    // "25.0 m": one decimal, a space and the unit.
    Q_PROPERTY(QString valueText READ valueText NOTIFY valueChanged)
    // "25.0": what the typed input starts from.
    Q_PROPERTY(QString inputText READ inputText NOTIFY valueChanged)
    Q_PROPERTY(bool canDecrease READ canDecrease NOTIFY valueChanged)
    Q_PROPERTY(bool canIncrease READ canIncrease NOTIFY valueChanged)

public:
    struct Range
    {
        double min;
        double max;
        int divisions;
    };

    // `read` gives the stored field, a substitute already put in for NaN where the panel has one.
    SliderSetting(QString titleKey, QString descriptionKey, Range range, QString unit, Reader read, Writer write,
                  QObject *parent = nullptr);

    Kind kind() const override { return Kind::Slider; }
    double min() const { return m_range.min; }
    double max() const { return m_range.max; }
    double stepSize() const { return (m_range.max - m_range.min) / m_range.divisions; }
    const QString &unit() const { return m_unit; }
    QString valueText() const;
    QString inputText() const;
    bool canDecrease() const { return value() > m_range.min; }
    bool canIncrease() const { return value() < m_range.max; }

    // The slider moved to `value`.
    Q_INVOKABLE void slide(double value);
    // One step down or up from the shown value; nothing at the bound.
    Q_INVOKABLE void decrease();
    Q_INVOKABLE void increase();
    // The typed input's text after an edit: a number in the range is written, anything
    // else (not a number, NaN, outside the range) is ignored. True when written.
    Q_INVOKABLE bool enter(const QString &text);

    // `value` brought into [min, max]; NaN counts as above every number.
    static double clampIntoRange(double value, double min, double max);

protected:
    void refreshControl(const BaseWaypoint &waypoint) override;

private:
    Range m_range;
    QString m_unit;
    Reader m_read;
    Writer m_write;
};
