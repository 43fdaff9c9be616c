/*
 * Turns a command and its raw parameters, or a command alone, into a shared item of its kind. Both
 * entry points look the command up in WaypointKinds and fall back to a default NormalWaypoint when
 * there is no row. Otherwise they fill four slot values from the row, and make builds the item
 * from them.
 */
#include "waypoint_factory.h"

#include "named_waypoint_kinds.h"

namespace {

using Fields = BaseWaypoint::Fields;
using Made = std::shared_ptr<const BaseWaypoint>;

// visit gets two callbacks: a templated one that builds the command's named type, and one that
// builds a plain BaseWaypoint from the row.
Made make(const WaypointKindRow &kind, int seq, const QGeoCoordinate &position, double altitude, bool current,
          bool autocontinue, const Fields &fields)
{
    return NamedWaypointKinds::visit(
        kind.command,
        [&]<typename Kind>() -> Made {
            return std::make_shared<Kind>(seq, position, altitude, current, autocontinue, fields);
        },
        [&] { return BaseWaypoint::ofKind(kind, seq, position, altitude, current, autocontinue, fields); });
}

} // namespace

Made WaypointFactory::createWaypoint(int command, int seq, const QGeoCoordinate &position, double altitude,
                                     bool current, bool autocontinue, double param1, double param2, double param3,
                                     double param4)
{
    const WaypointKindRow *kind = WaypointKinds::find(command);
    if (!kind)
        return std::make_shared<NormalWaypoint>(seq, position, altitude, current, autocontinue);
    const Fields given{param1, param2, param3, param4};
    Fields carried{};
    // A parameter is kept only where the row has a field in its slot. LOITER_TO_ALT has fields in
    // slots 1, 2 and 4, so a param3 of 5 becomes 0.
    for (int slot = 1; slot <= 4; ++slot)
        carried[slot - 1] = kind->field(slot) ? given[slot - 1] : 0;
    return make(*kind, seq, position, altitude, current, autocontinue, carried);
}

Made WaypointFactory::createDefault(int command, int seq, const QGeoCoordinate &position, double altitude,
                                    bool current, bool autocontinue)
{
    const WaypointKindRow *kind = WaypointKinds::find(command);
    if (!kind)
        return std::make_shared<NormalWaypoint>(seq, position, altitude, current, autocontinue);
    Fields defaults{};
    // Slot-0 fields such as the RTL info card carry no parameter and are skipped. For LOITER_TIME
    // the defaults come out as {0, 0, 10, 0}.
    for (const WaypointKindField &field : kind->fields)
        if (field.slot > 0)
            defaults[field.slot - 1] = field.defaultValue;
    return make(*kind, seq, position, altitude, current, autocontinue, defaults);
}
