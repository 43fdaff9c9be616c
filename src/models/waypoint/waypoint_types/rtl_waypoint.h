#pragma once

#include "waypoint_kind.h"

// Returns to the launch point; carries no parameter.
class RTLWaypoint : public WaypointKind<RTLWaypoint, 20> // MAV_CMD_NAV_RETURN_TO_LAUNCH
{
public:
    RTLWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue);

    double getParam1() const override { return 0; }
    double getParam2() const override { return 0; }
    double getParam3() const override { return 0; }
    double getParam4() const override { return 0; }
    QString getDescription() const override;
};
