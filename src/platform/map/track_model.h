#pragma once

#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <vector>

// A growing list of positions (a flight track) that tells its readers what was appended,
// so that a line through it is extended rather than rebuilt. Its length is kept as it
// grows: the WGS-84 geodesic of each segment, rounded to whole metres, summed.
class TrackModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(double lengthMetres READ lengthMetres NOTIFY lengthMetresChanged)

public:
    struct Point
    {
        double latitude;
        double longitude;
    };

    explicit TrackModel(QObject *parent = nullptr);

    int count() const { return int(m_points.size()); }
    double lengthMetres() const { return m_lengthMetres; }
    Q_INVOKABLE QGeoCoordinate at(int index) const;
    // The points in order, without a coordinate object each (a line through an hour's
    // track reads 36 000 of them at once).
    const std::vector<Point> &points() const { return m_points; }
    QList<QGeoCoordinate> toList() const;

    Q_INVOKABLE void append(const QGeoCoordinate &point);
    void setPoints(const QList<QGeoCoordinate> &points);
    // The same for points whose length lengthOf() has given already (measured off the GUI
    // thread: a geodesic per segment costs a microsecond or two).
    void setPoints(const QList<QGeoCoordinate> &points, double lengthMetres);
    static double lengthOf(const QList<QGeoCoordinate> &points);
    Q_INVOKABLE void clear();

    // One segment as the track counts it; a length that is not a number counts 0.
    static double segmentMetres(const QGeoCoordinate &a, const QGeoCoordinate &b);

signals:
    void appended(int first, int count);
    void reset();
    void countChanged();
    void lengthMetresChanged();

private:
    std::vector<Point> m_points;
    double m_lengthMetres = 0;
};
