#pragma once

#include "base_waypoint.h"

#include <memory>

// A kind that older code and tests name as a type of its own: a thin type over its row of
// WaypointKinds, whose named fields are the row's slots.
template <typename Kind, int Command>
class WaypointKind : public BaseWaypoint
{
public:
    static constexpr int command = Command;

    WaypointKind(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue,
                 const Fields &fields)
        : BaseWaypoint(*WaypointKinds::find(Command), seq, position, altitude, current, autocontinue, fields)
    {
    }

protected:
    // A copy of this item in which only the field in `slot` holds `value`.
    std::shared_ptr<const Kind> with(int slot, double value) const
    {
        return std::static_pointer_cast<const Kind>(copyWithField(slot, value));
    }

private:
    std::shared_ptr<BaseWaypoint> clone() const final
    {
        return std::make_shared<Kind>(static_cast<const Kind &>(*this));
    }
};
