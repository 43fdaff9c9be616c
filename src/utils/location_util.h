#pragma once

#include "result.h"

#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <functional>

class LocationStream;
class QGeoPositionInfoSource;
class QObject;

// The thin layer over the platform's location service (Qt Positioning).
class LocationUtil
{
public:
    LocationUtil() = delete;

    using SourceFactory = std::function<QGeoPositionInfoSource *(QObject *parent)>;

    static constexpr double distanceFilterMetres = 10;

    // Where position sources come from: the platform's default source unless a test or a
    // tool hands in its own (an NMEA source, for one); an empty factory restores the default.
    static void setSourceFactory(SourceFactory factory);

    // A stream of high-accuracy positions, one per 10 m moved. Fails when the platform
    // offers no location source at all.
    static nimbrel::Result<LocationStream *> getLocationStream(QObject *parent);
    // A fix's latitude and longitude as they are.
    static QGeoCoordinate positionToLatLng(const QGeoPositionInfo &info);
    // The great circle on a sphere of 6 378 137 m, in metres.
    static double calculateDistance(const QGeoCoordinate &a, const QGeoCoordinate &b);

private:
    static SourceFactory &sourceFactory();
};
