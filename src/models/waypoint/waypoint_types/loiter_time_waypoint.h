#pragma once

#include "waypoint_kind.h"

// Circles the point for a time.
class LoiterTimeWaypoint : public WaypointKind<LoiterTimeWaypoint, 19> // MAV_CMD_NAV_LOITER_TIME
{
public:
    LoiterTimeWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue,
                       double loiterTime, double headingRequired, double radius, double xtrackLocation);

    // Seconds of circling.
    double loiterTime() const { return m_loiterTime; }
    // 1: the circle is left only when heading for the next item; 0: at once.
    double headingRequired() const { return m_headingRequired; }
    // Metres; clockwise when positive, counter-clockwise when negative.
    double radius() const { return m_radius; }
    // The way out: 0 towards the line to the next item, 1 straight to the next item.
    double xtrackLocation() const { return m_xtrackLocation; }

    std::shared_ptr<const LoiterTimeWaypoint> copyWithLoiterTime(double loiterTime) const;
    std::shared_ptr<const LoiterTimeWaypoint> copyWithHeadingRequired(double headingRequired) const;
    std::shared_ptr<const LoiterTimeWaypoint> copyWithRadius(double radius) const;
    std::shared_ptr<const LoiterTimeWaypoint> copyWithXtrackLocation(double xtrackLocation) const;

    double getParam1() const override { return m_loiterTime; }
    double getParam2() const override { return m_headingRequired; }
    double getParam3() const override { return m_radius; }
    double getParam4() const override { return m_xtrackLocation; }
    QString getDescription() const override;

private:
    double m_loiterTime;
    double m_headingRequired;
    double m_radius;
    double m_xtrackLocation;
};
