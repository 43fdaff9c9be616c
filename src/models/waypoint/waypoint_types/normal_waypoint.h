#pragma once

#include "waypoint_kind.h"

#include <QtNumeric>

// Flies to the point, or past it at a radius.
class NormalWaypoint : public WaypointKind<NormalWaypoint, 16> // MAV_CMD_NAV_WAYPOINT
{
public:
    NormalWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue,
                   double holdTime = 0, double acceptRadius = 0, double passRadius = 0, double yawAngle = qQNaN());

    // Seconds held at the point.
    double holdTime() const { return m_holdTime; }
    // Metres from the point at which it counts as reached.
    double acceptRadius() const { return m_acceptRadius; }
    // Metres: 0 flies through the point; above 0 passes it clockwise at that distance, below 0 counter-clockwise.
    double passRadius() const { return m_passRadius; }
    // Degrees.
    double yawAngle() const { return m_yawAngle; }

    std::shared_ptr<const NormalWaypoint> copyWithHoldTime(double holdTime) const;
    std::shared_ptr<const NormalWaypoint> copyWithAcceptRadius(double acceptRadius) const;
    std::shared_ptr<const NormalWaypoint> copyWithPassRadius(double passRadius) const;

    double getParam1() const override { return m_holdTime; }
    double getParam2() const override { return m_acceptRadius; }
    double getParam3() const override { return m_passRadius; }
    double getParam4() const override { return m_yawAngle; }
    QString getDescription() const override;

private:
    double m_holdTime;
    double m_acceptRadius;
    double m_passRadius;
    double m_yawAngle;
};
