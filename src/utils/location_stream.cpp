/*
 * Filters the source's fixes down to those worth showing and maps its errors to Failure values.
 * The constructor takes over the source and wires both signals, and start() begins delivery. The
 * destructor stops updates before Qt deletes the source as a child.
 */
#include "location_stream.h"

#include "location_util.h"

LocationStream::LocationStream(QGeoPositionInfoSource *source, double distanceFilterMetres, QObject *parent)
    : QObject(parent), m_source(source), m_distanceFilterMetres(distanceFilterMetres)
{
    // Making the stream the parent means the source is deleted together with the stream.
    m_source->setParent(this);
    m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::SatellitePositioningMethods);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, &LocationStream::_onPosition);
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this, &LocationStream::_onError);
}

void LocationStream::start()
{
    m_source->startUpdates();
}

LocationStream::~LocationStream()
{
    m_source->stopUpdates();
}

void LocationStream::_onPosition(const QGeoPositionInfo &info)
{
    const QGeoCoordinate coordinate = LocationUtil::positionToLatLng(info);
    if (!coordinate.isValid())
        return;
    // Distance is measured from the last emitted fix, not the last received one: with a 10 m
    // filter, fixes at 0, 6 and 12 m along a line emit 0 and 12.
    if (m_last.isValid() && LocationUtil::calculateDistance(m_last, coordinate) < m_distanceFilterMetres)
        return;
    m_last = coordinate;
    emit position(coordinate);
}

void LocationStream::_onError(QGeoPositionInfoSource::Error error)
{
    // The parameter hides the signal's name, hence this->error; UnknownSourceError breaks out of
    // the switch to the general message below.
    switch (error) {
    case QGeoPositionInfoSource::NoError:
        return;
    case QGeoPositionInfoSource::AccessError:
        emit this->error(Failure::permissionDenied, QStringLiteral("access denied"));
        return;
    case QGeoPositionInfoSource::UpdateTimeoutError:
        emit this->error(Failure::timeout, QStringLiteral("no position within the update interval"));
        return;
    case QGeoPositionInfoSource::ClosedError:
        emit this->error(Failure::unavailable, QStringLiteral("the position source closed"));
        return;
    case QGeoPositionInfoSource::UnknownSourceError:
        break;
    }
    emit this->error(Failure::unavailable, QStringLiteral("the position source failed"));
}
