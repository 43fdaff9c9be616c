#pragma once

#include "waypoint_kind.h"

// Circles the point until the altitude is reached.
class LoiterToAltWaypoint : public WaypointKind<LoiterToAltWaypoint, 31> // MAV_CMD_NAV_LOITER_TO_ALT
{
public:
    LoiterToAltWaypoint(int seq, const QGeoCoordinate &position, double altitude, bool current, bool autocontinue,
                        double headingRequired, double radius, double xtrackLocation = 0);

    // 1: the circle is left only when heading for the next item; 0: at once.
    double headingRequired() const { return m_headingRequired; }
    // Metres; clockwise when positive, counter-clockwise when negative.
    double radius() const { return m_radius; }
    // The way out: 0 towards the line to the next item, 1 straight to the next item.
    double xtrackLocation() const { return m_xtrackLocation; }

    std::shared_ptr<const LoiterToAltWaypoint> copyWithHeadingRequired(double headingRequired) const;
    std::shared_ptr<const LoiterToAltWaypoint> copyWithRadius(double radius) const;
    std::shared_ptr<const LoiterToAltWaypoint> copyWithXtrackLocation(double xtrackLocation) const;

    double getParam1() const override { return m_headingRequired; }
    double getParam2() const override { return m_radius; }
    double getParam3() const override { return 0; }
    double getParam4() const override { return m_xtrackLocation; }
    QString getDescription() const override;

private:
    double m_headingRequired;
    double m_radius;
    double m_xtrackLocation;
};
