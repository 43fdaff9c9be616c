/*
 * A settings card works out whether it is shown and refreshes its control from the held item.
 */
#include "waypoint_setting_card.h"

WaypointSettingCard::WaypointSettingCard(QString titleKey, QString descriptionKey, QObject *parent)
    : QObject(parent), m_titleKey(std::move(titleKey)), m_descriptionKey(std::move(descriptionKey))
{
}

void WaypointSettingCard::refresh(const BaseWaypoint &waypoint)
{
    // A card without a condition is always shown.
    setShown(!m_condition || m_condition(waypoint));
    refreshControl(waypoint);
}
