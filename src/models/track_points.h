#pragma once

#include <QGeoCoordinate>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <vector>

// A flight track that only grows, until it is cleared. Each appended point is announced
// on its own, so a line drawn through the track is extended in constant time rather than
// rebuilt; the geodesic length (WGS-84) of the whole track is kept as it grows.
class TrackPoints : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the telemetry record")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(double lengthMetres READ lengthMetres NOTIFY countChanged)

public:
    struct Point
    {
        double latitude;  // degrees
        double longitude; // degrees
    };

    explicit TrackPoints(QObject *parent = nullptr);

    int count() const { return int(m_points.size()); }
    bool isEmpty() const { return m_points.empty(); }
    // Oldest first.
    const std::vector<Point> &points() const { return m_points; }
    Q_INVOKABLE QGeoCoordinate at(int index) const;
    // Sum of the geodesic lengths of the segments, metres.
    double lengthMetres() const { return m_lengthMetres; }

    // The geodesic distance from the last point to `point`, metres; NaN when the track is
    // empty or the distance cannot be computed (a coordinate out of range, NaN).
    double distanceFromLast(const QGeoCoordinate &point) const;

    void append(const QGeoCoordinate &point);
    void clear();

signals:
    void appended(double latitude, double longitude);
    void cleared();
    void countChanged();

private:
    std::vector<Point> m_points;
    double m_lengthMetres = 0;
};
