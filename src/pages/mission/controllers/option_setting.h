#pragma once

#include "waypoint_setting_card.h"

#include <QList>
#include <QVariant>
#include <QVariantList>
#include <optional>

// A card with a group of choices. The chosen one is the option whose whole number is the
// stored field cut towards zero; none when no option has it (NaN and numbers no int holds
// included). A choice is stored as its whole number.
class OptionSetting : public WaypointSettingCard
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a settings panel makes its cards")
    // In order: "value" (the whole number) and "titleKey".
    Q_PROPERTY(QVariantList options READ options CONSTANT)
    // The chosen option's value; null when none is.
    NIMBREL_OBSERVABLE_RO_P(OnChange, QVariant, selected, setSelected)

public:
    struct Option
    {
        int value;
        QString titleKey;
    };

    OptionSetting(QString titleKey, QString descriptionKey, QList<Option> options, Reader read, Writer write,
                  QObject *parent = nullptr);

    Kind kind() const override { return Kind::Options; }
    QVariantList options() const;

    Q_INVOKABLE void choose(int value);

    // The stored field as a whole number, cut towards zero; none for NaN or beyond an int.
    static std::optional<int> wholeNumber(double value);

protected:
    void refreshControl(const BaseWaypoint &waypoint) override;

private:
    QList<Option> m_options;
    Reader m_read;
    Writer m_write;
};
