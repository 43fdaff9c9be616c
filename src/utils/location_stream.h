#pragma once

#include <QGeoCoordinate>
#include <QGeoPositionInfoSource>
#include <QObject>

// The ground station's own positions from one location source, at most one per
// `distanceFilterMetres` moved (the first always), and the source's errors. Updates run
// from start() until the stream is destroyed.
class LocationStream : public QObject
{
    Q_OBJECT

public:
    enum class Failure {
        permissionDenied, // the platform refuses this application its position
        unavailable,      // the source closed or does not exist
        timeout,          // no fix within the source's update interval
    };
    Q_ENUM(Failure)

    // Takes ownership of `source`.
    LocationStream(QGeoPositionInfoSource *source, double distanceFilterMetres, QObject *parent = nullptr);
    ~LocationStream() override;

    // Starts the updates; connect first, as a source may fail at once.
    void start();

signals:
    void position(const QGeoCoordinate &coordinate);
    void error(LocationStream::Failure failure, const QString &message);

private:
    void _onPosition(const QGeoPositionInfo &info);
    void _onError(QGeoPositionInfoSource::Error error);

    QGeoPositionInfoSource *const m_source;
    const double m_distanceFilterMetres;
    QGeoCoordinate m_last;
};
