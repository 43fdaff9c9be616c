#pragma once

#include "base_waypoint.h"

#include <memory>

// What every kind of BaseWaypoint shares: its fixed command number and the copies in
// which one field differs.
template <typename Kind, int Command>
class WaypointKind : public BaseWaypoint
{
public:
    static constexpr int command = Command;
    int cmd() const final { return Command; }

protected:
    using BaseWaypoint::BaseWaypoint;

    // A copy of this item in which only `Field` (a member of Kind) holds `value`.
    template <auto Field>
    std::shared_ptr<const Kind> with(double value) const
    {
        auto copy = std::make_shared<Kind>(static_cast<const Kind &>(*this));
        (*copy).*Field = value;
        return copy;
    }

private:
    std::shared_ptr<BaseWaypoint> clone() const final
    {
        return std::make_shared<Kind>(static_cast<const Kind &>(*this));
    }
};
