#include "base_waypoint_settings.h"

BaseWaypointSettings::BaseWaypointSettings(BaseWaypointEditController *controller)
    : QObject(controller), m_controller(controller)
{
}

void BaseWaypointSettings::build()
{
    m_typedCards = buildSettingsWidgets();
    for (WaypointSettingCard *card : m_typedCards)
        m_cards << card;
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

OptionSetting *BaseWaypointSettings::buildOptionSelector(const QString &titleKey, QList<OptionSetting::Option> options,
                                                         WaypointSettingCard::Reader reader,
                                                         WaypointSettingCard::Writer writer,
                                                         const QString &descriptionKey)
{
    return new OptionSetting(titleKey, descriptionKey, std::move(options), std::move(reader), std::move(writer), this);
}
