/*
 * Builds one kind's cards once and keeps them in step with the controller. build asks the subclass
 * for its cards, shows the held item on them, and then listens for waypointChanged. The helpers
 * create cards parented to this panel, which is itself parented to the controller.
 */
#include "base_waypoint_settings.h"

BaseWaypointSettings::BaseWaypointSettings(BaseWaypointEditController *controller)
    : QObject(controller), m_controller(controller)
{
}

void BaseWaypointSettings::build()
{
    // m_cards holds the same cards as QObject pointers, for the cards property.
    m_typedCards = buildSettingsWidgets();
    for (WaypointSettingCard *card : m_typedCards)
        m_cards << card;
    // Refresh comes before the connect, so the cards show the current item at once instead of
    // waiting for its first change.
    refresh();
    connect(m_controller, &BaseWaypointEditController::waypointChanged, this, &BaseWaypointSettings::refresh);
}

void BaseWaypointSettings::refresh()
{
    for (WaypointSettingCard *card : m_typedCards)
        card->refresh(*m_controller->waypoint());
}

AltitudeSettings *BaseWaypointSettings::buildAltitudeSettings()
{
    return new AltitudeSettings(m_controller, this);
}

SliderSetting *BaseWaypointSettings::buildSliderWithControls(const QString &titleKey, SliderSetting::Range range,
                                                             const QString &unit, WaypointSettingCard::Reader reader,
                                                             WaypointSettingCard::Writer writer,
                                                             const QString &descriptionKey)
{
    return new SliderSetting(titleKey, descriptionKey, range, unit, std::move(reader), std::move(writer), this);
}

OptionSetting *BaseWaypointSettings::buildOptionSelector(const QString &key, std::initializer_list<const char *> choices,
                                                         WaypointSettingCard::Reader reader,
                                                         WaypointSettingCard::Writer writer)
{
    QList<OptionSetting::Option> options;
    for (const char *choice : choices)
        options.append({int(options.size()), key + QLatin1Char('.') + QLatin1String(choice)});
    return new OptionSetting(key, key + QStringLiteral(".desc"), std::move(options), std::move(reader),
                             std::move(writer), this);
}
