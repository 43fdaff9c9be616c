/*
 * Stores a growing track as latitude and longitude pairs and keeps its running WGS-84 length.
 * append measures the step from the last stored point before it pushes the new one, so the length
 * is a sum of segments. clear resets the points and the length together.
 */
#include "track_points.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <limits>

namespace {

double geodesicMetres(const TrackPoints::Point &from, const QGeoCoordinate &to)
{
    // The distance starts as NaN, so the result stays NaN unless Inverse writes a distance.
    double metres = std::numeric_limits<double>::quiet_NaN();
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude(), to.longitude(), metres);
    return metres;
}

} // namespace

TrackPoints::TrackPoints(QObject *parent) : QObject(parent) {}

QGeoCoordinate TrackPoints::at(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return {m_points[index].latitude, m_points[index].longitude};
}

double TrackPoints::distanceFromLast(const QGeoCoordinate &point) const
{
    return m_points.empty() ? std::numeric_limits<double>::quiet_NaN() : geodesicMetres(m_points.back(), point);
}

void TrackPoints::append(const QGeoCoordinate &point)
{
    const double step = distanceFromLast(point);
    // A NaN step adds nothing, so the length stays finite and the point is still stored. This
    // happens for the first point or for bad coordinates.
    if (std::isfinite(step))
        m_lengthMetres += step;
    m_points.push_back({point.latitude(), point.longitude()});
    emit appended(point.latitude(), point.longitude());
    emit countChanged();
}

void TrackPoints::clear()
{
    // Clearing an empty track emits no signals.
    if (m_points.empty())
        return;
    m_points.clear();
    m_lengthMetres = 0;
    emit cleared();
    emit countChanged();
}
