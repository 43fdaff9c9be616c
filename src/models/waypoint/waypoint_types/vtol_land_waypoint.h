/*
 * Describes a vertical landing item. The constructor hands the base four values in order,
 * landBehavior, a fixed 0, approachAltitude and yawAngle. The accessors and copies address those
 * values as fields 1, 3 and 4, so the second stays 0.
 */
#pragma once

#include "mavlink_enums.h"
#include "waypoint_kind.h"

// Lands vertically at the point.
class VTOLLandWaypoint : public WaypointKind<VTOLLandWaypoint, nimbrel::mavlink::MAV_CMD_NAV_VTOL_LAND>
{
public:
    using WaypointKind::WaypointKind;
    // Field 2 gets no accessor or copy, so only this constructor sets it, always to 0.
    VTOLLandWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue,
                     double landBehavior, double approachAltitude, double yawAngle)
        : WaypointKind(seq, position, altitude, current, autocontinue, {landBehavior, 0, approachAltitude, yawAngle})
    {
    }

    // 0 the aircraft's default, 1 fixed-wing descent, 2 hover descent.
    double landBehavior() const { return field(1); }
    // Metres.
    double approachAltitude() const { return field(3); }
    // Degrees.
    double yawAngle() const { return field(4); }

    // Each copy changes one field and returns a new item, leaving this one as it was.
    std::shared_ptr<const VTOLLandWaypoint> copyWithLandBehavior(double behavior) const { return with(1, behavior); }
    std::shared_ptr<const VTOLLandWaypoint> copyWithApproachAltitude(double metres) const { return with(3, metres); }
    std::shared_ptr<const VTOLLandWaypoint> copyWithYawAngle(double yaw) const { return with(4, yaw); }
};
