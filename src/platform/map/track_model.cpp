/*
 * Stores track points as plain latitude and longitude pairs and keeps their summed length.
 * append() adds one segment to it, and a replaced list is measured again by lengthOf().
 */
#include "track_model.h"

#include "geodesy.h"

#include <cmath>

TrackModel::TrackModel(QObject *parent) : QObject(parent) {}

QGeoCoordinate TrackModel::at(int index) const
{
    // An index out of range gives an invalid coordinate.
    if (index < 0 || index >= count())
        return {};
    const Point &point = m_points[std::size_t(index)];
    return QGeoCoordinate(point.latitude, point.longitude);
}

QList<QGeoCoordinate> TrackModel::toList() const
{
    QList<QGeoCoordinate> list;
    list.reserve(count());
    for (const Point &point : m_points)
        list.append(QGeoCoordinate(point.latitude, point.longitude));
    return list;
}

double TrackModel::segmentMetres(const QGeoCoordinate &a, const QGeoCoordinate &b)
{
    const double metres = std::round(nimbrel::geo::distanceMetres(a, b));
    // Each segment is rounded before it is summed, so two segments of 12.4 m add up to 24, not 25.
    return std::isfinite(metres) ? metres : 0.0;
}

void TrackModel::append(const QGeoCoordinate &point)
{
    if (!point.isValid())
        return;
    // The first point adds no segment, so the length signal is not emitted for it.
    if (!m_points.empty()) {
        m_lengthMetres += segmentMetres(at(count() - 1), point);
        emit lengthMetresChanged();
    }
    m_points.push_back({point.latitude(), point.longitude()});
    emit appended(count() - 1, 1);
    emit countChanged();
}

void TrackModel::setPoints(const QList<QGeoCoordinate> &points)
{
    setPoints(points, lengthOf(points));
}

void TrackModel::setPoints(const QList<QGeoCoordinate> &points, double lengthMetres)
{
    m_points.clear();
    m_points.reserve(std::size_t(points.size()));
    // Invalid coordinates are dropped, the same ones lengthOf() skips, so a length from lengthOf()
    // matches the points kept.
    for (const QGeoCoordinate &point : points)
        if (point.isValid())
            m_points.push_back({point.latitude(), point.longitude()});
    m_lengthMetres = lengthMetres;
    emit reset();
    emit countChanged();
    emit lengthMetresChanged();
}

double TrackModel::lengthOf(const QList<QGeoCoordinate> &points)
{
    double metres = 0;
    const QGeoCoordinate *last = nullptr;
    for (const QGeoCoordinate &point : points) {
        if (!point.isValid())
            continue;
        // Skipping invalid points joins their neighbours: A, invalid, B is measured from A to B.
        if (last)
            metres += segmentMetres(*last, point);
        last = &point;
    }
    return metres;
}

void TrackModel::clear()
{
    setPoints({});
}
