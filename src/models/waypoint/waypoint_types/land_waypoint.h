#pragma once

#include "mavlink_enums.h"
#include "waypoint_kind.h"

// Lands at the point.
class LandWaypoint : public WaypointKind<LandWaypoint, nimbrel::mavlink::MAV_CMD_NAV_LAND>
{
public:
    using WaypointKind::WaypointKind;
    LandWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue,
                 double abortAltitude, double precisionLandMode, double yawAngle)
        : WaypointKind(seq, position, altitude, current, autocontinue, {abortAltitude, precisionLandMode, 0, yawAngle})
    {
    }

    // Metres to climb to when the landing is aborted; 0 for the aircraft's default.
    double abortAltitude() const { return field(1); }
    // 0 normal, 1 precise when a beacon is seen, 2 precise only.
    double precisionLandMode() const { return field(2); }
    // Degrees.
    double yawAngle() const { return field(4); }

    std::shared_ptr<const LandWaypoint> copyWithAbortAltitude(double altitude) const { return with(1, altitude); }
    std::shared_ptr<const LandWaypoint> copyWithPrecisionLandMode(double mode) const { return with(2, mode); }
    std::shared_ptr<const LandWaypoint> copyWithYawAngle(double yaw) const { return with(4, yaw); }
};
