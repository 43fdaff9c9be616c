/*
 * Static helpers that turn the plan's waypoints into what the map draws: which items have a
 * position, the route points, the summed length and its text, loiter radii, and landing corridor
 * lines built from a flat metres-to-degrees offset. One shared instance is handed to QML, and the
 * helpers keep no state.
 */
#include "mission_map_geometry.h"

#include "location_util.h"
#include "number_text.h"
#include "waypoint_adapter.h"
#include "waypoint_kinds.h"
#include "translator.h"

#include <QJSEngine>
#include <cmath>
#include <numbers>

namespace {

constexpr double degrees = std::numbers::pi / 180;

// The point `metres` away from `from` towards `bearing` (radians), in the flat
// approximation of 111 111 m to a degree.
QGeoCoordinate offset(const QGeoCoordinate &from, double bearing, double metres)
{
    // A degree of longitude shrinks with cos(latitude). Moving 300 m north at latitude 0 adds 300
    // / 111111 ≈ 0.0027°, while 300 m east at latitude 60 adds twice that in longitude.
    const double k = MissionMapGeometry::metresPerDegree;
    return {from.latitude() + std::cos(bearing) * metres / k,
            from.longitude() + std::sin(bearing) * metres / (std::cos(from.latitude() * degrees) * k)};
}

QVariantList line(const QGeoCoordinate &from, const QGeoCoordinate &to)
{
    return {QVariant::fromValue(from), QVariant::fromValue(to)};
}

} // namespace

MissionMapGeometry *MissionMapGeometry::create(QQmlEngine *, QJSEngine *)
{
    // Built on the first call and reused; C++ ownership keeps the QML engine from deleting the
    // shared instance.
    static MissionMapGeometry *geometry = new MissionMapGeometry;
    QJSEngine::setObjectOwnership(geometry, QJSEngine::CppOwnership);
    return geometry;
}

bool MissionMapGeometry::hasPosition(const QGeoCoordinate &position)
{
    return position.isValid() && !(position.latitude() == 0 && position.longitude() == 0);
}

bool MissionMapGeometry::isDrawn(const Waypoint &waypoint)
{
    const WaypointKindRow *kind = WaypointKinds::find(waypoint.command());
    // A command missing from the kinds table counts as positioned, so it is drawn whenever its
    // coordinate is placed.
    return (!kind || kind->hasPosition) && hasPosition(waypoint.position());
}

QVariantList MissionMapGeometry::routePath(const QList<Waypoint> &plan)
{
    QVariantList path;
    for (const Waypoint &item : plan)
        if (isDrawn(item))
            path.append(QVariant::fromValue(item.position()));
    return path;
}

double MissionMapGeometry::totalDistance(const QList<Waypoint> &plan)
{
    double metres = 0;
    const QGeoCoordinate *previous = nullptr;
    for (const Waypoint &item : plan) {
        // Unlike routePath, this checks only the coordinate and not the kind, so a placed item
        // that the route skips still adds length. previous points into the plan's own list, which
        // the loop does not change.
        if (!hasPosition(item.position()))
            continue;
        if (previous)
            metres += LocationUtil::calculateDistance(*previous, item.position());
        previous = &item.position();
    }
    return metres;
}

QString MissionMapGeometry::totalDistanceText(double metres)
{
    // 1500 m gives "1.50" under the km text; 850 m gives "850.0" under the m text.
    const bool kilometres = metres >= 1000;
    const QString number = nimbrel::NumberText::fixed(kilometres ? metres / 1000 : metres, kilometres ? 2 : 1);
    return nimbrel::fill(nimbrel::tr(kilometres ? QStringLiteral("mission.total.distance.km")
                                                : QStringLiteral("mission.total.distance.m")),
                         {{QStringLiteral("distance"), number}});
}

double MissionMapGeometry::loiterRadius(const Waypoint &waypoint)
{
    const WaypointKindRow *kind = WaypointKinds::find(waypoint.command());
    const bool circled = kind && kind->mark == WaypointKindRow::MapMark::LoiterCircle;
    // The parameter slot comes from the kind's row; kind is non-null whenever circled is true.
    return circled ? WaypointAdapter::param(waypoint, kind->markSlot) : 0;
}

QVariantList MissionMapGeometry::landingApproachLines(const QGeoCoordinate &landing, double heading)
{
    // The corridor runs opposite the heading: a heading of 90 gives a bearing of -90°, so the
    // centre line runs 300 m west of the landing.
    const double reverse = (heading - 180) * degrees;
    const QGeoCoordinate far = offset(landing, reverse, approachLength);
    QVariantList lines{line(landing, far)};
    for (const double side : {reverse - std::numbers::pi / 2, reverse + std::numbers::pi / 2})
        lines.append(QVariant(line(offset(landing, side, approachHalfWidth), offset(far, side, approachHalfWidth))));
    return lines;
}

double MissionMapGeometry::aircraftRotation(double heading)
{
    // h x 3.14159 / 180 radians, the planner's marker turn of old (a hair short of h degrees).
    return heading * 3.14159 / std::numbers::pi;
}
