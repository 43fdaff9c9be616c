/*
 * Keeps the edited item as an immutable shared waypoint. Every edit builds a changed copy and
 * stores it through setWaypoint, which notifies even when the copy is equal. A change of kind puts
 * a new controller in this one's registry slot. Parameters are read through a QPointer, so a
 * deleted telemetry source reads as absent.
 */
#include "base_waypoint_edit_controller.h"

#include "registry.h"
#include "telemetry_data.h"
#include "translator.h"

BaseWaypointEditController::BaseWaypointEditController(WaypointPtr waypoint, TelemetryData *telemetry,
                                                       QObject *parent)
    : QObject(parent), m_telemetry(telemetry)
{
    setWaypoint(std::move(waypoint));
}

QString BaseWaypointEditController::positionNote() const
{
    // Kinds without a note have a null key and show an empty string.
    const char *key = waypoint()->kind().positionNoteKey;
    return key ? nimbrel::tr(key) : QString();
}

TelemetryData *BaseWaypointEditController::telemetry() const
{
    return m_telemetry;
}

std::optional<double> BaseWaypointEditController::parameter(const QString &name) const
{
    // With no telemetry, or with a name the aircraft has not sent (an index below zero), the
    // result is empty rather than a default value.
    if (!m_telemetry)
        return std::nullopt;
    const qsizetype index = m_telemetry->parameterIndex(name);
    if (index < 0)
        return std::nullopt;
    return m_telemetry->parameters().at(index).value;
}

void BaseWaypointEditController::updateAltitude(double altitude)
{
    setWaypoint(waypoint()->copyWithAltitude(altitude));
}

void BaseWaypointEditController::updateField(int slot, double value)
{
    // An unknown slot leaves the item untouched and emits no change.
    if (waypoint()->kind().field(slot))
        setWaypoint(waypoint()->copyWithField(slot, value));
}

BaseWaypointEditController *BaseWaypointEditController::updateWaypointType(WaypointPtr waypoint)
{
    setWaypoint(std::move(waypoint));
    return _registerControllerForNewType();
}

// The new controller takes this one's registration, and with it the editor page's: it
// closes with the page. This one is deleted on the event loop, after the view has moved on.
BaseWaypointEditController *BaseWaypointEditController::_registerControllerForNewType()
{
    // The new controller is built on the item just stored, so it starts from the new kind.
    return nimbrel::Registry::replace<BaseWaypointEditController>(
        new BaseWaypointEditController(waypoint(), m_telemetry));
}
