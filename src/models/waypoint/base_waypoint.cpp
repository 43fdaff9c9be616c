/*
 * Implements the shared, immutable mission item. The factory and the copy methods build new
 * objects through the protected constructors. Every change goes through the virtual clone, so a
 * copy keeps the dynamic type of the item it came from. sent filters the held fields by what the
 * item's kind row carries and limits.
 */
#include "base_waypoint.h"

#include "number_text.h"
#include "translator.h"

#include <algorithm>

BaseWaypoint::BaseWaypoint(const WaypointKindRow &kind, int seq, const QGeoCoordinate &position, double altitude,
                           bool current, bool autocontinue, const Fields &fields)
    : m_kind(&kind),
      m_seq(seq),
      m_position(position),
      m_altitude(altitude),
      m_current(current),
      m_autocontinue(autocontinue),
      m_fields(fields)
{
}

std::shared_ptr<const BaseWaypoint> BaseWaypoint::ofKind(const WaypointKindRow &kind, int seq,
                                                         const QGeoCoordinate &position, double altitude,
                                                         bool current, bool autocontinue, const Fields &fields)
{
    // The constructor is protected, which std::make_shared cannot reach, so the object is created
    // with new.
    return std::shared_ptr<const BaseWaypoint>(
        new BaseWaypoint(kind, seq, position, altitude, current, autocontinue, fields));
}

std::shared_ptr<BaseWaypoint> BaseWaypoint::clone() const
{
    return std::shared_ptr<BaseWaypoint>(new BaseWaypoint(*this));
}

double BaseWaypoint::sent(int slot) const
{
    const WaypointKindField *carried = m_kind->field(slot);
    // A slot the kind does not carry sends 0, whatever the field holds.
    if (!carried)
        return 0;
    const double value = field(slot);
    // Example: with a sentMax of 10, a held 12 sends 10 and a held -3 sends 0. With no limit, the
    // value goes as held.
    return carried->sentMax ? std::clamp(value, 0.0, *carried->sentMax) : value; // NaN passes as it is
}

QString BaseWaypoint::getDescription() const
{
    return nimbrel::tr(m_kind->descriptionKey);
}

std::shared_ptr<const BaseWaypoint> BaseWaypoint::copyWithAltitude(double altitude) const
{
    // Only the altitude is overwritten on the clone; every other field comes from this item.
    std::shared_ptr<BaseWaypoint> copy = clone();
    copy->m_altitude = altitude;
    return copy;
}

std::shared_ptr<const BaseWaypoint> BaseWaypoint::copyWithField(int slot, double value) const
{
    std::shared_ptr<BaseWaypoint> copy = clone();
    // Slots are numbered from 1 as in field, so slot 1 writes index 0. The value is stored as
    // given, and sent applies the kind's limits later.
    copy->m_fields[slot - 1] = value;
    return copy;
}

QString BaseWaypoint::toString() const
{
    using nimbrel::NumberText::shortest;
    return QStringLiteral("BaseWaypoint{seq: %1, lat: %2, lon: %3, alt: %4, cmd: %5}")
        .arg(QString::number(m_seq), shortest(m_position.latitude()), shortest(m_position.longitude()),
             shortest(m_altitude), QString::number(cmd()));
}
