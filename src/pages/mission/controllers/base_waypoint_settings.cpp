/*
 * Builds the editor's cards once, at construction, from the held item's kind row. The altitude
 * card comes first for kinds with a position, then one card per field whose control is not None.
 * Each card reads its value from the current item through a reader and writes through the
 * controller. The controller's waypointChanged then refreshes every card. Aircraft notes are
 * worked out from telemetry parameters and rebuilt when those parameters change.
 */
#include "base_waypoint_settings.h"

#include "telemetry_data.h"
#include "translator.h"

#include <QtNumeric>
#include <cmath>

namespace {

using Control = WaypointKindField::Control;

WaypointSettingCard::Reader fieldReader(const WaypointKindField &field)
{
    // Slot and the NaN substitute are captured by value, so the reader holds no reference to the
    // field row.
    return [slot = field.slot, nanAs = field.nanShownAs](const BaseWaypoint &waypoint) {
        // A slot the current kind lacks reads as NaN. When nanShownAs is set, any NaN is shown as
        // that value instead; for example, a substitute of 0 shows 0.
        const double value = waypoint.kind().field(slot) ? waypoint.field(slot) : qQNaN();
        return nanAs && std::isnan(value) ? *nanAs : value;
    };
}

} // namespace

BaseWaypointSettings::BaseWaypointSettings(BaseWaypointEditController *controller)
    : QObject(controller), m_controller(controller)
{
    const WaypointKindRow &kind = controller->waypoint()->kind();
    // The altitude card is paired with a null field, so refreshNotes skips it.
    if (kind.hasPosition)
        m_typedCards.append({buildAltitudeCard(), nullptr});
    // Fields whose control is None yield no card and no entry.
    for (const WaypointKindField &field : kind.fields)
        if (WaypointSettingCard *card = buildCard(field))
            m_typedCards.append({card, &field});
    // m_cards keeps the same order for the view: altitude first, then the fields in row order.
    for (const auto &[card, field] : m_typedCards)
        m_cards << card;
    // Both refreshes run before the signals are connected, so the cards show the item and notes at
    // once.
    refresh();
    refreshNotes();
    connect(m_controller, &BaseWaypointEditController::waypointChanged, this, &BaseWaypointSettings::refresh);
    if (TelemetryData *telemetry = m_controller->telemetry())
        connect(telemetry, &TelemetryData::parametersChanged, this, &BaseWaypointSettings::refreshNotes);
}

WaypointSettingCard *BaseWaypointSettings::buildCard(const WaypointKindField &field)
{
    const QString title = QString::fromLatin1(field.labelKey);
    // Writes go through updateField, which ignores a slot the held kind does not carry.
    const auto write = [controller = m_controller, slot = field.slot](double value) {
        controller->updateField(slot, value);
    };
    WaypointSettingCard *card = nullptr;
    switch (field.control) {
    case Control::None:
        return nullptr;
    case Control::Info:
        // An info card has no reader or writer and returns before the visibility rule below is
        // applied.
        return new WaypointSettingCard(title, QString::fromLatin1(field.descriptionKey), this);
    case Control::Slider:
        card = new SliderSetting(title, QString::fromLatin1(field.descriptionKey),
                                 {field.min, field.max, field.divisions}, QString::fromUtf8(field.unit),
                                 fieldReader(field), write, this);
        break;
    case Control::Options: {
        QList<OptionSetting::Option> options;
        // Each option's value is its index among the choices. Its label key is the field's label
        // key, a dot, and the choice.
        for (const char *choice : field.choices)
            options.append({int(options.size()), title + QLatin1Char('.') + QLatin1String(choice)});
        card = new OptionSetting(title, title + QStringLiteral(".desc"), std::move(options), fieldReader(field),
                                 write, this);
        break;
    }
    }
    // When shownWithSlot is above 0, the card is shown only while that slot's value, taken as a
    // whole number, equals shownWithValue.
    if (field.shownWithSlot > 0)
        card->showWhen([slot = field.shownWithSlot, value = field.shownWithValue](const BaseWaypoint &waypoint) {
            return OptionSetting::wholeNumber(waypoint.field(slot)) == value;
        });
    return card;
}

SliderSetting *BaseWaypointSettings::buildAltitudeCard()
{
    // The range splits 20000 m into 40000 steps, so the slider moves in 0.5 m.
    return new SliderSetting(
        QStringLiteral("mission.waypoint.altitude"), QString(), altitudeRange, QStringLiteral("m"),
        [](const BaseWaypoint &waypoint) { return waypoint.altitude(); },
        [controller = m_controller](double altitude) { controller->updateAltitude(altitude); }, this);
}

QString BaseWaypointSettings::aircraftNote(const WaypointKindField &field) const
{
    // No note key gives an empty note, and a key without a parameter gives its plain translation.
    // With a parameter, a known value is filled into the note; an unknown one switches to the key
    // with ".unknown".
    if (!field.aircraftNoteKey)
        return {};
    const QString key = QString::fromLatin1(field.aircraftNoteKey);
    if (!field.aircraftParameter)
        return nimbrel::tr(key);
    const std::optional<double> value = m_controller->parameter(QString::fromLatin1(field.aircraftParameter));
    return value ? nimbrel::fill(nimbrel::tr(key), {{QStringLiteral("value"), QString::number(*value)}})
                 : nimbrel::tr(key + QStringLiteral(".unknown"));
}

void BaseWaypointSettings::refresh()
{
    for (const auto &[card, field] : m_typedCards)
        card->refresh(*m_controller->waypoint());
}

void BaseWaypointSettings::refreshNotes()
{
    for (const auto &[card, field] : m_typedCards)
        if (field)
            card->setAircraftNote(aircraftNote(*field));
}
