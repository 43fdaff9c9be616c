#pragma once

#include "waypoint_kinds.h"

#include <QGeoCoordinate>
#include <QString>
#include <array>
#include <memory>

// The typed model of a mission item: one of the planner's kinds, each with its MAV_CMD number
// and the fields its row of WaypointKinds names. Immutable and held shared, so that an item
// handed round can be recognised as the very same one; a change makes a new item of the
// same kind.
class BaseWaypoint
{
public:
    // The four parameters by slot, param1 first.
    using Fields = std::array<double, 4>;

    virtual ~BaseWaypoint() = default;
    BaseWaypoint &operator=(const BaseWaypoint &) = delete;

    // An item of `kind`, for a row that no named type serves.
    static std::shared_ptr<const BaseWaypoint> ofKind(const WaypointKindRow &kind, int seq,
                                                      const QGeoCoordinate &position, double altitude, bool current,
                                                      bool autocontinue, const Fields &fields);

    const WaypointKindRow &kind() const { return *m_kind; }
    int seq() const { return m_seq; }
    const QGeoCoordinate &position() const { return m_position; }
    double altitude() const { return m_altitude; } // m above home
    int cmd() const { return m_kind->command; }
    bool current() const { return m_current; }
    bool autocontinue() const { return m_autocontinue; }

    // The field as held in `slot` (1 to 4), whatever the kind sends of it.
    double field(int slot) const { return m_fields[slot - 1]; }
    // What goes to the aircraft: 0 for a parameter the kind does not carry, clamped where
    // the kind limits it.
    double sent(int slot) const;
    double getParam1() const { return sent(1); }
    double getParam2() const { return sent(2); }
    double getParam3() const { return sent(3); }
    double getParam4() const { return sent(4); }
    // The kind's description in the interface language.
    QString getDescription() const;

    std::shared_ptr<const BaseWaypoint> copyWithAltitude(double altitude) const;
    // A copy in which only the field in `slot` holds `value`.
    std::shared_ptr<const BaseWaypoint> copyWithField(int slot, double value) const;

    // For diagnostic printing: the common fields and the command.
    QString toString() const;

protected:
    BaseWaypoint(const WaypointKindRow &kind, int seq, const QGeoCoordinate &position, double altitude, bool current,
                 bool autocontinue, const Fields &fields);
    BaseWaypoint(const BaseWaypoint &) = default;

private:
    virtual std::shared_ptr<BaseWaypoint> clone() const;

    const WaypointKindRow *m_kind;
    int m_seq;
    QGeoCoordinate m_position;
    double m_altitude;
    bool m_current;
    bool m_autocontinue;
    Fields m_fields;
};
