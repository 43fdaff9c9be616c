#pragma once

#include "waypoint.h"

#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// What the planning page draws of the plan: which items stand on the map, the route
// through them, the plan's length, the loiter circles and the landing corridors.
class MissionMapGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double metresPerDegree = 111111;
    static constexpr double approachLength = 300;   // m, from the landing item outwards
    static constexpr double approachHalfWidth = 20; // m either side of the centre line

    static MissionMapGeometry *create(QQmlEngine *, QJSEngine *);

    // ArduPilot keeps a command without a location (a return to launch among them) at
    // latitude 0, longitude 0: such an item has no place on the map.
    Q_INVOKABLE static bool hasPosition(const QGeoCoordinate &position);
    // An item drawn as a marker and joined by the route: placed, and not a return to launch.
    Q_INVOKABLE static bool isDrawn(const Waypoint &waypoint);
    // The route line's points, in plan order.
    static QVariantList routePath(const QList<Waypoint> &plan);
    // The great circle (6 378 137 m sphere) between consecutive placed items, summed.
    static double totalDistance(const QList<Waypoint> &plan);
    // "1.50km" from 1000 m on, else "999.9m", in the interface language.
    static QString totalDistanceText(double metres);
    // The loiter circle's radius in metres: param3 of a timed loiter, param2 of a loiter to
    // altitude; 0 (no circle) for other kinds.
    Q_INVOKABLE static double loiterRadius(const Waypoint &waypoint);
    // A landing's corridor, pointing away from the aircraft's heading (degrees): the centre
    // line first, then the two sides, each a list of two positions.
    Q_INVOKABLE static QVariantList landingApproachLines(const QGeoCoordinate &landing, double heading);
    // The aircraft marker's turn in degrees for a heading in degrees.
    Q_INVOKABLE static double aircraftRotation(double heading);

private:
    using QObject::QObject;
};
