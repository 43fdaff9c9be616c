/*
 * Creates location streams from a replaceable source factory, and converts and measures the
 * coordinates they carry.
 */
#include "location_util.h"

#include "geodesy.h"
#include "location_stream.h"

#include <QGeoPositionInfoSource>

LocationUtil::SourceFactory &LocationUtil::sourceFactory()
{
    // Built on first use; while this factory is empty, getLocationStream falls back to the
    // platform's default source.
    static SourceFactory factory;
    return factory;
}

void LocationUtil::setSourceFactory(SourceFactory factory)
{
    sourceFactory() = std::move(factory);
}

nimbrel::Result<LocationStream *> LocationUtil::getLocationStream(QObject *parent)
{
    const SourceFactory &factory = sourceFactory();
    QGeoPositionInfoSource *source =
        factory ? factory(nullptr) : QGeoPositionInfoSource::createDefaultSource(nullptr);
    if (!source)
        return nimbrel::Error{QStringLiteral("no location source on this system"), QStringLiteral("unavailable")};
    // The source was made without a parent; the stream takes ownership of it.
    return new LocationStream(source, distanceFilterMetres, parent);
}

QGeoCoordinate LocationUtil::positionToLatLng(const QGeoPositionInfo &info)
{
    const QGeoCoordinate fix = info.coordinate();
    // Rebuilding from latitude and longitude drops any altitude, so distances and validity are
    // judged in two dimensions.
    return QGeoCoordinate(fix.latitude(), fix.longitude());
}

double LocationUtil::calculateDistance(const QGeoCoordinate &a, const QGeoCoordinate &b)
{
    return nimbrel::geo::haversineMetres(a, b, 6378137.0);
}
